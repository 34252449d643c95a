/*
 * Runs the time controller in a small test world and checks pausing, slow motion, second ticks,
 * delays, countdown texts and the reading of a web server's date. The fixture installs one
 * controller on a manager and counts two kinds of tick event. World tests change the scale, run
 * frames of a chosen length and compare clock and counters; the text and web tests call static
 * functions without a world.
 */
#include <thread>

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "framework/managers/GameManager.h"
#include "framework/time/TimeController.h"
#include "framework/time/TimeFormat.h"
#include "tests/framework/FrameworkFixture.h"

using namespace Vexmor;

namespace {
class TimeTest : public fwtest::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        manager = &world->CreateObject("Manager").AddComponent<GameManager>();
        TimeController::TimeControllerSettings s;
        s.SendEventTick = true;
        time = &manager->AddController<TimeController>();
        time->SetSettings(s).Install();
        manager->GameEvents().Subscribe(EventHandler<TimeSecondTickEvent>([this](TimeSecondTickEvent&) { ++ticks; }));
        manager->GameEvents().Subscribe(
            EventHandler<UnscaledTimeSecondTickEvent>([this](UnscaledTimeSecondTickEvent&) { ++realTicks; }));
    }
    GameManager* manager = nullptr;
    TimeController* time = nullptr;
    int ticks = 0, realTicks = 0;
};
}  // namespace

TEST_F(TimeTest, ResumeReturnsToTheStartScaleAndTheBaseStepEvenAfterSlowMotion) {
    engine::Clock& clock = world->Time();
    float base = clock.FixedDeltaTime();
    // Slow motion shrinks the fixed step together with the scale. Pausing puts the base step back,
    // and resuming goes to scale 1, not to the 0.1 set before the pause.
    time->SetTimeScale(0.1f);
    EXPECT_FLOAT_EQ(clock.FixedDeltaTime(), base * 0.1f);
    time->SetPause(true);
    EXPECT_EQ(clock.TimeScale(), 0);
    EXPECT_FLOAT_EQ(clock.FixedDeltaTime(), base);
    time->SetPause(false);
    EXPECT_EQ(clock.TimeScale(), 1);
    EXPECT_FLOAT_EQ(clock.FixedDeltaTime(), base);

    time->SetPause(true);
    time->SlowMo(2, 0.5f);
    EXPECT_EQ(clock.TimeScale(), 0);
    time->SetPause(false);
    time->SlowMo(2, 0.5f);
    EXPECT_EQ(clock.TimeScale(), 0.5f);
    // 130 frames of 1/60 s are about 2.17 s, past the 2 s asked for. In game time at half speed
    // they would be about 1.08 s, so slow motion must last in real time.
    Frames(130, 1.0f / 60);
    EXPECT_EQ(clock.TimeScale(), 1);
}

TEST_F(TimeTest, GameTimeTicksStopInPauseAndRealTimeTicksGoOn) {
    Frames(1, 0.1f);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(realTicks, 1);
    time->SetPause(true);
    // 35 frames of 0.1 s are 3.5 real seconds, which add three real ticks to the one from the
    // first frame.
    Frames(35, 0.1f);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(realTicks, 4);
    int64_t before = time->NowUnixSeconds();
    // Added time does not show at once, but it does after another 1.1 s of frames, even in pause.
    time->AddExtraNowUnixSecondsTime(3600);
    EXPECT_EQ(time->NowUnixSeconds(), before);
    Frames(11, 0.1f);
    EXPECT_GE(time->NowUnixSeconds(), before + 3600);
}

TEST_F(TimeTest, ADelayOfTheScaledNameRunsOnRealTime) {
    int scaled = 0, unscaled = 0;
    time->SetPause(true);
    // At scale 0 a delay can run out only if it counts real time. Ten frames make 1 s, past the
    // 0.5 s of both delays.
    time->ScaledTweenDelay(0.5f, [&] { ++scaled; });
    time->UnscaledTweenDelay(0.5f, [&] { ++unscaled; });
    Frames(10, 0.1f);
    EXPECT_EQ(scaled, 1);
    EXPECT_EQ(unscaled, 0);
}

TEST(TimeFormat, CountdownTexts) {
    EXPECT_EQ(TimeController::FormatTimeLeftNumber(0, true, true), "00:00:00:00");
    EXPECT_EQ(TimeController::FormatTimeLeftNumber(59, false, false), "00:59");
    EXPECT_EQ(TimeController::FormatTimeLeftNumber(3600, true, false), "01:00:00");
    EXPECT_EQ(TimeController::FormatTimeLeftNumber(3725, false, false), "02:05");
    // Forty days print as 09, which is 40 less 31, so the day field is not a running total.
    EXPECT_EQ(TimeController::FormatTimeLeftNumber(40 * 86400, true, true), "09:00:00:00");
    EXPECT_EQ(TimeHelper::FormatTimeLeftNumberDHMS(3725, true, true, true, true), "00:01:02:05");
    EXPECT_EQ(TimeHelper::FormatTimeLeftNumberDHMS(3725, false, false, true, true), "02:05");
    EXPECT_EQ(TimeHelper::FormatTimeLeftNumberDHMS(0, true, false, true, true), "0:0");
    EXPECT_EQ(TimeHelper::FormatTimeLeftLabelAndValue(90061, true, true, true, true), "1d 1h 1m 1s");
    EXPECT_EQ(TimeHelper::FormatTimeLeftLabelAndValue(61, true, true, true, true), "0d 0h 1m 1s");
    EXPECT_EQ(TimeHelper::GetHoursCount(90061), 25);
    EXPECT_EQ(TimeHelper::MidnightTimeLeft(23, 59, 30), 30);
}

TEST(WebClock, ReadsTheDateHeaderOfALoopbackServer) {
    int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed port lets the system pick a free one, which getsockname reads back below.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    ::listen(listener, 1);
    std::thread server([listener] {
        int c = ::accept(listener, nullptr, nullptr);
        char buffer[1024];
        (void)::recv(c, buffer, sizeof buffer, 0);
        const char reply[] = "HTTP/1.0 200 OK\r\nServer: test\r\nDate: Tue, 29 Dec 2026 01:02:03 GMT\r\n\r\nhello";
        (void)::send(c, reply, sizeof reply - 1, 0);
        ::close(c);
    });
    int64_t t = 0;
    std::string error;
    // An exception must not skip the join, as destroying a std::thread that is still joinable ends
    // the process.
    try {
        t = TimeController::GetNetTime("127.0.0.1:" + std::to_string(ntohs(addr.sin_port)));
    } catch (const std::exception& e) {
        error = e.what();
    }
    server.join();
    EXPECT_EQ(error, "");
    ::close(listener);
    // That day starts at 1798502400, and 01:02:03 adds 3723 s.
    EXPECT_EQ(t, 1798506123);
    EXPECT_THROW(TimeController::GetNetTime(""), std::runtime_error);
    EXPECT_THROW(TimeController::GetNetTime("a b;rm:80"), std::runtime_error);
}
