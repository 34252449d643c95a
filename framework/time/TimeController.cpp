/*
 * Two classes drive the same kind of clock state once per frame: TimeController from Update,
 * publishing second ticks if its settings ask for them, and TimeManager from Step, without events.
 * Both record the clock's time scale and physics step at start-up, and pause and slow motion work
 * from those recorded values. Second counters and slow motion count down frame deltas, while
 * WallClock takes the date from the device. The web date is separate: GetNetTime asks a server
 * over a plain socket and returns the result without touching either clock.
 */
#include "framework/time/TimeController.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ctime>
#include <stdexcept>

#include <fmt/format.h>
#include <netdb.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "framework/time/TimeFormat.h"

namespace Vexmor {

// Both values come from one device reading, so they belong to the same moment. Only the seconds
// carry the extra: 5900 ms with an extra of 10 gives 15. A changed extra therefore shows at the
// next Read.
void WallClock::Read() {
    int64_t ms = engine::DeviceClock::UnixMilliseconds();
    Now = engine::DeviceClock::Utc(ms);
    NowUnixSeconds = ms / 1000 + NowUnixSecondsExtra;
}

void TimeController::OnInstall() {
    _timers.clear();
    _currentTimeScale = 1;
    if (Manager()) _eventSubscriberLocal = std::make_unique<EventSubscriberLocal<GameEvent>>(Manager()->GameEvents());
    engine::Clock& clock = GetWorld().Time();
    // These two are the baseline that SetPause, SetTimeScale and SlowMo build on, so they have to
    // be taken before any of those changes the clock.
    _startTimeScale = clock.TimeScale();
    _physicDelta = clock.FixedDeltaTime();
}

void TimeController::Update() {
    engine::Clock& clock = GetWorld().Time();
    // The frame after a focus or pause change can have a delta that covers the time away, so the
    // previous value is kept for that one frame.
    if (_skipFrame)
        _skipFrame = false;
    else
        _currentUnscaledDeltaTime = clock.UnscaledDeltaTime();
    // Now moves every frame; NowUnixSeconds moves only with Read, which in this method runs about
    // once a second and needs SendEventTick.
    _clock.Now = engine::DeviceClock::UtcNow();
    if (_slowMoTimer > 0) {
        _slowMoTimer -= clock.UnscaledDeltaTime();
        if (_slowMoTimer <= 0) {
            clock.SetTimeScale(1);
            clock.SetFixedDeltaTime(_physicDelta);
        }
    }
    if (!_settings.SendEventTick) return;
    // The counter starts at 0, so the first update ticks at once. It is set back to 1 without
    // carrying an overshoot: ticks are at least a second apart, and a frame of three seconds gives
    // one tick, not three.
    if (_unscaledSecondsTimerValue <= 0) {
        int64_t extra = _clock.NowUnixSecondsExtra;
        _clock.Read();
        _clock.NowUnixSecondsExtra = extra;
        if (_eventSubscriberLocal) _eventSubscriberLocal->Publish(UnscaledTimeSecondTickEvent{});
        _unscaledSecondsTimerValue = 1;
    } else {
        _unscaledSecondsTimerValue -= clock.UnscaledDeltaTime();
    }
    // This counter falls by game time, so it stands still while the time scale is 0.
    if (_secondsTimerValue <= 0) {
        if (_eventSubscriberLocal) _eventSubscriberLocal->Publish(TimeSecondTickEvent{});
        _secondsTimerValue = 1;
    } else {
        _secondsTimerValue -= clock.DeltaTime();
    }
}

void TimeController::OnApplicationFocus(bool focused) {
    if (focused) _skipFrame = true;
}
void TimeController::OnApplicationPause(bool) { _skipFrame = true; }

void TimeController::SetPause(bool pause) {
    engine::Clock& clock = GetWorld().Time();
    clock.SetTimeScale(pause ? 0 : _startTimeScale);
    clock.SetFixedDeltaTime(_physicDelta);
    _currentTimeScale = clock.TimeScale();
    // A slow motion still counting down would set the scale to 1 when it ends and so lift the
    // pause.
    _slowMoTimer = 0;
}

void TimeController::SetTimeScale(float timeScale) {
    engine::Clock& clock = GetWorld().Time();
    clock.SetTimeScale(timeScale);
    // The physics step shrinks with the scale, which keeps the number of steps per real second:
    // 0.02 at scale 0.5 becomes 0.01. It is worked out from the recorded step, so repeated calls
    // do not add up. Scale 0 leaves the step alone, as it would become 0.
    if (timeScale > 0) clock.SetFixedDeltaTime(_physicDelta * timeScale);
}

void TimeController::SlowMo(float time, float timeScale) {
    engine::Clock& clock = GetWorld().Time();
    // A scale of 0 on the clock means a pause, which slow motion must not end. The time is in real
    // seconds, because Update counts it down with the unscaled delta.
    if (timeScale <= 0 || clock.TimeScale() <= 0) return;
    _slowMoTimer = time;
    clock.SetTimeScale(timeScale);
    clock.SetFixedDeltaTime(_physicDelta * timeScale);
}

void TimeController::ScaledTweenDelay(float time, std::function<void()> action) {
    engine::tween::DelayedCall(*this, time, std::move(action)).SetUpdate(true);
}
void TimeController::UnscaledTweenDelay(float time, std::function<void()> action) {
    engine::tween::DelayedCall(*this, time, std::move(action));
}

// Days appear only together with hours. 93784 seconds give "01:02:03:04" with both and "03:04"
// with neither, the larger units being dropped and not folded into the minutes.
std::string TimeController::FormatTimeLeftNumber(int64_t timeLeft, bool showHour, bool showDays) {
    if (timeLeft <= 0) {
        std::string text = "00:00";
        if (showHour) text = "00:" + text;
        if (showHour && showDays) text = "00:" + text;
        return text;
    }
    CalendarTime t = CalendarAfterYearOne(timeLeft);
    std::string text = fmt::format("{:02}:{:02}", t.minute, t.second);
    if (showHour) {
        text = fmt::format("{:02}:", t.hour) + text;
        if (showDays) text = fmt::format("{:02}:", t.day - 1) + text;
    }
    return text;
}

namespace {
// Closes the descriptor on every way out of GetNetTime, including the throws. It must not be
// copied, or two objects would close the same descriptor.
struct Socket {
    int fd = -1;
    ~Socket() {
        if (fd >= 0) ::close(fd);
    }
};

int64_t ParseHttpDate(const std::string& value) {
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char wday[4] = {}, mon[4] = {}, zone[4] = {};
    int day = 0, year = 0, hour = 0, minute = 0, second = 0;
    // All eight fields must be read and the zone must be GMT. The widths of 3 leave room for the
    // terminator in the 4-byte arrays. "Thu, 01 Jan 1970 00:01:40 GMT" gives 100; the weekday is
    // read but not compared with the date.
    if (std::sscanf(value.c_str(), "%3s, %d %3s %d %d:%d:%d %3s", wday, &day, mon, &year, &hour, &minute, &second,
                    zone) != 8 ||
        std::strcmp(zone, "GMT") != 0)
        throw std::runtime_error("a date header of another format: " + value);
    int month = -1;
    for (int i = 0; i < 12; ++i)
        if (std::strcmp(mon, months[i]) == 0) month = i;
    if (month < 0 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60)
        throw std::runtime_error("a date header of another format: " + value);
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // timegm takes the fields as UTC, where mktime would apply the device's time zone.
    return static_cast<int64_t>(::timegm(&tm));
}
}  // namespace

// Blocks the caller through name lookup, connection and reply, so it does not belong in frame
// code.
int64_t TimeController::GetNetTime(const std::string& server) {
    if (server.empty()) throw std::runtime_error("no web clock server is set");
    std::string host = server, port = "80";
    // "host:8080" splits into "host" and "8080"; without a colon the port stays 80.
    if (auto colon = server.rfind(':'); colon != std::string::npos) {
        host = server.substr(0, colon);
        port = server.substr(colon + 1);
    }
    // The host is copied into the request text, so spaces and line breaks must not get through.
    // Colons are refused too, which rules out IPv6 literals.
    auto hostOk = !host.empty() && std::all_of(host.begin(), host.end(),
                                               [](unsigned char c) { return std::isalnum(c) || c == '.' || c == '-'; });
    auto portOk = !port.empty() && port.size() <= 5 && std::all_of(port.begin(), port.end(), ::isdigit);
    if (!hostOk || !portOk) throw std::runtime_error("the web clock server is not a host and port: " + server);

    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (int e = ::getaddrinfo(host.c_str(), port.c_str(), &hints, &found); e != 0)
        throw std::runtime_error("could not find " + host + ": " + ::gai_strerror(e));
    Socket s;
    // Tries the found addresses in turn and stops at the first that connects.
    for (addrinfo* a = found; a && s.fd < 0; a = a->ai_next) {
        s.fd = ::socket(a->ai_family, a->ai_socktype, a->ai_protocol);
        if (s.fd < 0) continue;
        timeval timeout{5, 0};
        ::setsockopt(s.fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        ::setsockopt(s.fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
        if (::connect(s.fd, a->ai_addr, a->ai_addrlen) != 0) {
            ::close(s.fd);
            // Lets the loop go on to the next address and keeps the destructor from closing the
            // descriptor a second time.
            s.fd = -1;
        }
    }
    ::freeaddrinfo(found);
    if (s.fd < 0) throw std::runtime_error("could not reach " + server);
    std::string request = "GET / HTTP/1.0\r\nHost: " + host + "\r\nConnection: close\r\n\r\n";
    // MSG_NOSIGNAL turns a connection closed by the server into an error result; otherwise SIGPIPE
    // could end the process. A partial send counts as a failure.
    if (::send(s.fd, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size()))
        throw std::runtime_error("could not ask " + server);
    std::string reply;
    char buffer[4096];
    // Only the headers are needed, so reading stops at the blank line. The size limit is checked
    // before each read and can be passed by up to one buffer. A close, timeout or error just ends
    // the loop, and what has arrived is still searched.
    while (reply.find("\r\n\r\n") == std::string::npos && reply.size() < 65536) {
        ssize_t n = ::recv(s.fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        reply.append(buffer, static_cast<size_t>(n));
    }
    // Header names may come in any case, so the search runs on a lowered copy. Its positions also
    // fit the reply, from which the value is cut because ParseHttpDate compares month names by
    // case. The leading line break keeps names that merely end in "date" from matching; 7 is the
    // length of the searched text.
    std::string lower = reply;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    size_t at = lower.find("\r\ndate:");
    if (at == std::string::npos) throw std::runtime_error(server + " sent no date header");
    size_t start = at + 7, end = reply.find("\r\n", start);
    std::string value = reply.substr(start, end == std::string::npos ? std::string::npos : end - start);
    value.erase(0, value.find_first_not_of(' '));
    return ParseHttpDate(value);
}

void TimeManager::OnAwaken() {
    _currentTimeScale = 1;
    // Step comes first because it writes scale 1 to the clock, which is then recorded as the start
    // scale, and takes the first wall clock reading.
    Step();
    _startTimeScale = GetWorld().Time().TimeScale();
    _physicDelta = GetWorld().Time().FixedDeltaTime();
}

void TimeManager::Step() {
    engine::Clock& clock = GetWorld().Time();
    if (_skipFrame)
        _skipFrame = false;
    else
        _currentUnscaledDeltaTime = clock.UnscaledDeltaTime();
    clock.SetTimeScale(_currentTimeScale);
    // Counted in real time, so the wall clock is still read about once a second during a pause.
    if (_unscaledSecondsTimerValue <= 0) {
        _clock.Read();
        _unscaledSecondsTimerValue = 1;
    } else {
        _unscaledSecondsTimerValue -= clock.UnscaledDeltaTime();
    }
    if (_secondsTimerValue <= 0)
        _secondsTimerValue = 1;
    else
        _secondsTimerValue -= clock.DeltaTime();
    if (_slowMoTimer > 0) {
        _slowMoTimer -= clock.UnscaledDeltaTime();
        if (_slowMoTimer <= 0) {
            clock.SetTimeScale(1);
            clock.SetFixedDeltaTime(_physicDelta);
        }
    }
}

void TimeManager::SetPause(bool pause) {
    engine::Clock& clock = GetWorld().Time();
    clock.SetTimeScale(pause ? 0 : _startTimeScale);
    clock.SetFixedDeltaTime(_physicDelta);
    // Step writes this value to the clock every frame, so without storing it here a pause would be
    // gone after one frame.
    _currentTimeScale = clock.TimeScale();
    _slowMoTimer = 0;
}

void TimeManager::SlowMo(float time, float timeScale) {
    engine::Clock& clock = GetWorld().Time();
    if (timeScale <= 0 || clock.TimeScale() <= 0) return;
    _slowMoTimer = time;
    clock.SetTimeScale(timeScale);
    clock.SetFixedDeltaTime(_physicDelta * timeScale);
}

void TimeManager::ScaledTweenDelay(float time, std::function<void()> action) {
    engine::tween::DelayedCall(*this, time, std::move(action)).SetUpdate(true);
}
void TimeManager::UnscaledTweenDelay(float time, std::function<void()> action) {
    engine::tween::DelayedCall(*this, time, std::move(action));
}

}  // namespace Vexmor
