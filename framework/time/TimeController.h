#pragma once
// Game time: pause, slow motion and the time scale with its physics step, one-second ticks on game time and real
// time, the wall clock and delayed calls.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/DeviceClock.h"
#include "framework/events/EventSubscriber.h"
#include "framework/managers/GameManager.h"
#include "framework/time/Timers.h"

namespace Vexmor {

class TimeSecondTickEvent : public GameEvent {};
class UnscaledTimeSecondTickEvent : public GameEvent {};

// The shared clock state of the time controller and its singleton twin.
struct WallClock {
    engine::DateTime Now;
    int64_t NowUnixSeconds = 0;
    int64_t NowUnixSecondsExtra = 0;
    void Read();
};

class TimeController : public GameControllerMono, public Timers::Core::TimerList {
public:
    class TimeControllerSettings : public GameControllerSettings {
    public:
        bool SendEventTick = false;
        int CriticalFps = 15;
        // Where the web clock asks for the date: "host" or "host:port"; empty asks nobody.
        std::string NetTimeServer;
    };

    TimeController& SetSettings(const TimeControllerSettings& settings) {
        _settings = settings;
        return *this;
    }
    const TimeControllerSettings& Settings() const { return _settings; }

    void Update() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;

    const engine::DateTime& Now() const { return _clock.Now; }
    int64_t NowUnixSeconds() const { return _clock.NowUnixSeconds; }
    int64_t NowUnixSecondsExtra() const { return _clock.NowUnixSecondsExtra; }
    float CurrentUnscaledDeltaTime() const { return _currentUnscaledDeltaTime; }

    void SetPause(bool pause);
    void SetTimeScale(float timeScale);
    void SlowMo(float time, float timeScale);
    void AddExtraNowUnixSecondsTime(int64_t a) { _clock.NowUnixSecondsExtra += a; }
    // The names are swapped on purpose: the "scaled" delay runs on real time, the "unscaled" one on game time.
    void ScaledTweenDelay(float time, std::function<void()> action);
    void UnscaledTweenDelay(float time, std::function<void()> action);
    void Save() {}

    // The date header of a web server's root page, as Unix seconds. Throws std::runtime_error on any failure.
    static int64_t GetNetTime(const std::string& server);
    static std::string FormatTimeLeftNumber(int64_t timeLeft, bool showHour, bool showDays);

protected:
    void OnAwake() override { _clock.Read(); }
    void OnInstall() override;

private:
    WallClock _clock;
    float _currentUnscaledDeltaTime = 0;
    float _startTimeScale = 1;
    float _secondsTimerValue = 0;
    float _unscaledSecondsTimerValue = 0;
    float _slowMoTimer = 0;
    float _physicDelta = 0.02f;
    float _currentTimeScale = 0;
    bool _skipFrame = false;
    std::unique_ptr<EventSubscriberLocal<GameEvent>> _eventSubscriberLocal;
    TimeControllerSettings _settings;
};

// The singleton twin of the time controller.
class TimeManager : public SingletonMonoSimple<TimeManager>, public Timers::Core::TimerList {
public:
    static constexpr int CriticalFps = 10;
    static constexpr int DefaultTimer = 60;

    void Update() override { Step(); }
    void OnApplicationFocus(bool) override { _skipFrame = true; }
    void OnApplicationPause(bool) override { _skipFrame = true; }

    const engine::DateTime& Now() const { return _clock.Now; }
    int64_t NowUnixSeconds() const { return _clock.NowUnixSeconds; }
    float CurrentUnscaledDeltaTime() const { return _currentUnscaledDeltaTime; }

    void SetPause(bool pause);
    void SlowMo(float time, float timeScale);
    void AddExtraNowUnixSecondsTime(int64_t a) { _clock.NowUnixSecondsExtra += a; }
    void ScaledTweenDelay(float time, std::function<void()> action);
    void UnscaledTweenDelay(float time, std::function<void()> action);
    static std::string FormatTimeLeftNumber(int64_t t, bool h, bool d) {
        return TimeController::FormatTimeLeftNumber(t, h, d);
    }

    static int64_t GetNetTime(const std::string& server) { return TimeController::GetNetTime(server); }

protected:
    void OnAwaken() override;

private:
    void Step();
    WallClock _clock;
    float _currentUnscaledDeltaTime = 0;
    float _startTimeScale = 1;
    float _secondsTimerValue = 0;
    float _unscaledSecondsTimerValue = 0;
    float _slowMoTimer = 0;
    float _physicDelta = 0.02f;
    float _currentTimeScale = 1;
    bool _skipFrame = false;
};

}  // namespace Vexmor
