/*
 * Tests what the game gives away or asks outside the shop: the limit on ticket grants, the consent
 * question, the gift window and the invitation reward. The limiter is called directly with made-up
 * times, so hours pass without frames. The others go through their windows, with the clicks called
 * as methods, and are judged by tickets, events and stored values. Several tests start the game
 * twice to show that the state is stored and not held by the manager.
 */
#include "framework/events/EventSubscriber.h"
#include "framework/events/Messages.h"
#include "game/meta/GDPRConsent.h"
#include "game/meta/rewards/TicketItemLimiter.h"
#include "game/meta/windows/ConsentWindows.h"
#include "game/meta/windows/WindowDiscord.h"
#include "game/meta/windows/WindowGift.h"
#include "tests/game/meta/MetaFixture.h"

namespace metatest {
namespace {

using Key = ProfileControllerWrapper::Key;
using Limiter = TicketItemLimiter;

class RewardsTest : public MetaTest {};

TEST_F(RewardsTest, ThreeGrantsThenTwelveHoursAcrossARestart) {
    StartGame();
    // Any fixed time will do; the limiter takes the time as an argument, so all checks are offsets
    // from this one.
    const int64_t t0 = 1'800'000'000;
    EXPECT_EQ(Limiter::Refresh(Profile(), t0).Left, 3);
    Limiter::Grant(Profile(), t0);
    auto s = Limiter::Grant(Profile(), t0 + 10);
    // Two grants, then days of waiting: one is still left; only the third starts the pause.
    s = Limiter::Refresh(Profile(), t0 + 5 * 86400);
    EXPECT_TRUE(s.Enabled);
    EXPECT_EQ(s.Left, 1);
    s = Limiter::Grant(Profile(), t0 + 5 * 86400);
    EXPECT_FALSE(s.Enabled);
    EXPECT_EQ(s.Left, 0);
    // The pause is counted from the third grant, not the first: its end minus that moment is 43200
    // s.
    EXPECT_EQ(Limiter::TimeLeft(s.PauseEnd - (t0 + 5 * 86400)), "12:00:00");

    // A new launch reads the same pause.
    StartGame();
    const int64_t paused = t0 + 5 * 86400;
    // The pause's last second still belongs to it; the tile comes back one second later.
    EXPECT_FALSE(Limiter::Refresh(Profile(), paused + Limiter::PauseSeconds).Enabled);
    s = Limiter::Refresh(Profile(), paused + Limiter::PauseSeconds + 1);
    EXPECT_TRUE(s.Enabled);
    EXPECT_EQ(s.Left, 3);
    // The end of the pause also clears the stored time, so 0 means no pause.
    EXPECT_EQ(Profile().GetValue(Key::TicketTimer, int64_t{-1}), 0);
}

// Builds by hand the state between two writes: pause end stored, counter still 2. Once the pause
// is over, the full three grants must return.
TEST_F(RewardsTest, ACrashAfterTheThirdGrantsPauseIsWrittenCannotLockTheTileForGood) {
    StartGame();
    const int64_t t0 = 1'800'000'000;
    Limiter::Grant(Profile(), t0);
    Limiter::Grant(Profile(), t0);
    // The third grant stores its pause end first; a crash before the counter is stored leaves 2 counted.
    Profile().SetValue(Key::TicketTimer, t0 + Limiter::PauseSeconds);
    auto s = Limiter::Refresh(Profile(), t0 + Limiter::PauseSeconds + 1);
    EXPECT_TRUE(s.Enabled);
    EXPECT_EQ(s.Left, 3);
    // And in order, both are written.
    Limiter::Grant(Profile(), t0);
    Limiter::Grant(Profile(), t0);
    Limiter::Grant(Profile(), t0);
    EXPECT_EQ(Profile().GetValue(Key::TicketCounter, 0), 3);
    EXPECT_EQ(Profile().GetValue(Key::TicketTimer, int64_t{0}), t0 + Limiter::PauseSeconds);
}

TEST_F(RewardsTest, ConsentIsAskedOnceAndTheStartGoesOnAfterAccept) {
    Write("Game/Windows/WindowConsent.json", R"({"components": {"WindowConsent": {}}})");
    StartGame();
    int ends = 0;
    // Plays the consent step of one start. The listener counts how often the step ended, which
    // tells a skipped question from one still waiting.
    auto ask = [&] {
        auto& consent = world->CreateObject("Consent").AddComponent<GDPRConsent>();
        consent.OnEnd.AddListener([&] { ++ends; });
        Frames(2);
    };
    ask();
    auto* dialog = Windows().Get<WindowConsent>();
    ASSERT_NE(dialog, nullptr);
    // With the dialog open the start is held back.
    EXPECT_EQ(ends, 0);
    dialog->OnClickAccept();
    Frames(1);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(world->Preferences().HasKey(GDPRConsent::PreferenceKey));
    // The component removes itself after the answer, while its object stays in the world.
    EXPECT_EQ(world->Find("Consent")->GetComponent<GDPRConsent>(), nullptr);

    // The next start ends at once, with no dialog.
    StartGame();
    ask();
    EXPECT_EQ(ends, 2);
    EXPECT_FALSE(Windows().IsOpen<WindowConsent>());
}

TEST_F(RewardsTest, AGiftFreezesTimeOnceGivesOneTicketOnTakeAndNoneOnClose) {
    Write("Game/Windows/WindowGift.json", R"({"components": {"WindowGift": {}}})");
    StartGame();
    int appeared = 0;
    Vexmor::EventSubscriberLocal<Vexmor::GameEvent> sub(Manager().GameEvents());
    // Adds up the values announced, not the number of events.
    sub.Subscribe<Vexmor::GameEventCurrencyAppear>([&](Vexmor::GameEventCurrencyAppear& e) { appeared += e.Value; });
    // A speed other than 1 shows that the window restores what it found and not simply normal
    // speed.
    world->Time().SetTimeScale(0.1f);
    auto gift = std::make_shared<WindowGift::WindowRewardSettings>();
    Windows().Show<WindowGift>(gift);
    EXPECT_EQ(world->Time().TimeScale(), 0);
    // Shown again while open, it still gives back the speed it first found, not its own 0.
    Windows().Get<WindowGift>()->GetObject().SetActive(false);
    Windows().Show<WindowGift>(gift);
    Windows().Get<WindowGift>()->Spawn();
    EXPECT_FLOAT_EQ(world->Time().TimeScale(), 0.1f);
    EXPECT_EQ(Tickets(), 1);
    EXPECT_EQ(appeared, 1);

    Windows().Show<WindowGift>(gift);
    // Closing announces a ticket but pays none, so the total stays at 1 while the announced sum
    // rises to 2.
    Windows().Get<WindowGift>()->ClickClose();
    EXPECT_EQ(Tickets(), 1);
    EXPECT_EQ(appeared, 2);  // the flying label still plays
}

TEST_F(RewardsTest, TheInvitationPaysThirtyTicketsOnceAfterTheLinkWasOpened) {
    Write("Game/Windows/WindowDiscord.json", R"({"components": {"WindowDiscord": {}}})");
    StartGame();
    // Stands in for the system's browser. Returning true reports the link as opened, which the
    // reward depends on.
    world->Platform().SetLinkLauncher([](const std::string&) { return true; });
    auto& button = world->CreateObject("DiscordButton").AddComponent<LevelUiDiscordButton>();
    Frames(1);
    button.OnClick();
    auto* window = Windows().Get<WindowDiscord>();
    ASSERT_NE(window, nullptr);
    window->OnClickGet();  // not before the link was opened
    EXPECT_EQ(Tickets(), 0);
    window->OnClickLink();
    // Back after more than 3 s of device time.
    Manager().GetController<Vexmor::TimeController>()->AddExtraNowUnixSecondsTime(4);
    // Moving the clock is not enough: frames must run until the once-a-second reading notices the
    // new time.
    Frames(70);
    ASSERT_TRUE(window->Ready());
    window->OnClickGet();
    EXPECT_EQ(Tickets(), 30);
    // Once paid, the button hides itself and the claim is stored.
    EXPECT_FALSE(button.GetObject().ActiveSelf());
    EXPECT_TRUE(Profile().GetValue(ProfileControllerWrapper::Key::DiscordLink, false));
}

}  // namespace
}  // namespace metatest
