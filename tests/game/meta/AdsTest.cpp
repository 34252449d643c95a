#include <memory>

#include "engine/ui/Canvas.h"
#include "game/level/flow/WindowLoading.h"
#include "game/meta/windows/AdWindows.h"
#include "tests/game/meta/MetaFixture.h"

namespace metatest {
namespace {

using Data = AdsController::AdEventData;
const Data ShopTickets{"Reward", "Shop", "Tickets_5", "Currency", "Map"};

// A network that answers at once and can repeat a notice, as a faulty one would.
class EchoNetwork final : public IAdNetwork {
public:
    void Initialize(const std::string&, int, Notices n) override {
        notices = std::move(n);
        notices.Initialized();
    }
    bool IsLoaded(int) const override { return true; }
    void Show(int kind) override { shown = kind; }
    bool IsReachable() const override { return true; }
    void Tick(float) override {}
    Notices notices;
    int shown = 0;
};

class AdsTest : public MetaTest {
protected:
    // Asks for a rewarded ad that pays 5 tickets when watched; the answers are counted.
    void AskReward() {
        Ads().ShowReward(
            [this](bool watched) {
                ++answers;
                lastAnswer = watched;
                if (watched) Profile().AddAdsCurrency(5);
            },
            ShopTickets);
    }
    int answers = 0;
    bool lastAnswer = false;
};

TEST_F(AdsTest, TheInterstitialScheduleRunsOnGameTimeOnlyOnThePhone) {
    StartGame(engine::PlatformKind::Phone);
    double start = world->Time().Time();
    EXPECT_NEAR(Ads().NoInterTimer(), start + 300, 0.2);  // the first launch of a profile waits 300 s
    Seconds(150);
    // A pause does not run the delay down.
    world->Time().SetTimeScale(0);
    Seconds(400);
    EXPECT_FALSE(Ads().IsCanShowInter());
    world->Time().SetTimeScale(1);
    while (world->Time().Time() < Ads().NoInterTimer()) {
        EXPECT_FALSE(Ads().IsCanShowInter());
        Frames(1, 0.1f);
    }
    Frames(1, 0.1f);
    EXPECT_TRUE(Ads().IsCanShowInter());

    // A rewarded ad postpones the next interstitial by 120 s from its start.
    AskReward();
    EXPECT_NEAR(Ads().NoInterTimer(), world->Time().Time() + 120, 1e-6);
    EXPECT_FALSE(Ads().IsCanShowInter());

    // Later launches wait 180 s; the desktop player and the editor offer none at all.
    Profile().SetValue(ProfileControllerWrapper::Key::SecondEnter, true);
    StartGame(engine::PlatformKind::Phone);
    EXPECT_NEAR(Ads().NoInterTimer(), world->Time().Time() + 180, 0.2);
    for (auto kind : {engine::PlatformKind::Desktop, engine::PlatformKind::Editor}) {
        StartGame(kind);
        Seconds(200);
        EXPECT_FALSE(Ads().IsCanShowInter());
    }
}

TEST_F(AdsTest, AWatchedInterstitialCountsDownFrozenThenShowsTheCardAndAnswersOnALaterFrame) {
    StartGame();
    world->Time().SetTimeScale(0.1f);
    bool answered = false, watched = false;
    Ads().ShowInter([&](bool w) { answered = true, watched = w; }, Data{"Inter", "", "", "", "Map"}, 0);
    auto* countdown = Windows().Get<WindowAds>();
    ASSERT_NE(countdown, nullptr);
    EXPECT_EQ(world->Time().TimeScale(), 0);
    Seconds(2.9f);
    EXPECT_FALSE(Network().CurrentCard().Open);
    EXPECT_TRUE(EventNames().empty());
    Seconds(0.3f);
    EXPECT_FALSE(Windows().IsOpen<WindowAds>());
    ASSERT_TRUE(Network().CurrentCard().Open);
    EXPECT_EQ(world->Time().TimeScale(), 0);  // the card holds the game in its turn
    EXPECT_EQ(EventNames(), std::vector<std::string>{"AdInvoked"});
    Seconds(3.1f);
    Network().CloseCard();
    EXPECT_FALSE(answered);  // the notice comes on a later frame
    Frames(2);
    EXPECT_FLOAT_EQ(world->Time().TimeScale(), 0.1f);  // resumed at the speed it had
    EXPECT_TRUE(answered);
    EXPECT_TRUE(watched);
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"AdInvoked", "AdShown"}));
    EXPECT_NEAR(Ads().NoInterTimer(), world->Time().Time() + 120, 0.5);
}

// A pause that ends while the card shows: the card lets the game run on when it closes, not stay at the pause's 0.
TEST_F(AdsTest, APauseEndedBehindTheCardLeavesTheGameRunningWhenTheCardCloses) {
    StartGame();
    world->Time().SetTimeScale(0);
    AskReward();
    ASSERT_TRUE(Network().CurrentCard().Open);
    world->Time().SetTimeScale(1);
    EXPECT_EQ(world->Time().TimeScale(), 0) << "the card holds the game";
    Seconds(3.1f);
    Network().CloseCard();
    Frames(2);
    EXPECT_FALSE(Network().CurrentCard().Open);
    EXPECT_EQ(world->Time().TimeScale(), 1);
}

TEST_F(AdsTest, TheCountdownLabelShowsThreeTwoOneAndNeverZero) {
    struct Case {
        float timer;
        const char* label;
    };
    for (auto [timer, label] : {Case{3, "3..."}, Case{2.6f, "3..."}, Case{2.5f, "2..."}, Case{1.5f, "2..."},
                                Case{0.4f, "1..."}, Case{-0.2f, "1..."}, Case{9, "3..."}})
        EXPECT_EQ(WindowAds::TimerLabel(timer), label) << timer;
}

TEST_F(AdsTest, RewardedAdsWatchedDeclinedAndFailedWithTheirEventsAndBalance) {
    StartGame();
    Frames(2);
    // Watched: the card runs its 3 s and is closed.
    AskReward();
    ASSERT_TRUE(Network().CurrentCard().Open);
    Seconds(3.1f);
    Network().CloseCard();
    Frames(2);
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(lastAnswer);
    EXPECT_EQ(Tickets(), 5);
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"AdInvoked", "AdShown"}));
    auto invoked = Events().back();
    EXPECT_EQ(invoked["params"]["Placement"], "Shop");
    EXPECT_EQ(invoked["params"]["Reward"], "Tickets_5");

    // Declined: closed before the countdown ends.
    AskReward();
    Seconds(1);
    Network().CloseCard();
    Frames(2);
    EXPECT_EQ(answers, 2);
    EXPECT_FALSE(lastAnswer);
    EXPECT_EQ(Tickets(), 5);

    // Failed: the network cannot show it.
    Network().SetBehaviour(LocalAdNetwork::Behaviour::FailsToShow);
    AskReward();
    EXPECT_FALSE(Network().CurrentCard().Open);
    Frames(2);
    EXPECT_EQ(answers, 3);
    EXPECT_FALSE(lastAnswer);
    EXPECT_EQ(Tickets(), 5);
    EXPECT_EQ(EventNames(),
              (std::vector<std::string>{"AdInvoked", "AdShown", "AdInvoked", "AdFailed", "AdInvoked", "AdFailed"}));

    // Unloaded and offline: nothing to show; an offline interstitial is refused at once.
    Network().SetBehaviour(LocalAdNetwork::Behaviour::StaysUnloaded);
    EXPECT_FALSE(Ads().IsCanShowReward());
    Network().SetBehaviour(LocalAdNetwork::Behaviour::Works);
    Network().SetReachable(false);
    double schedule = Ads().NoInterTimer();
    bool offline = true;
    Ads().ShowInter([&](bool w) { offline = w; }, Data{"FakeReward", "EditMenu", "Crate", "Probs", "Map"}, 0);
    EXPECT_FALSE(offline);
    EXPECT_EQ(Ads().NoInterTimer(), schedule);
    EXPECT_FALSE(Windows().IsOpen<WindowAds>());
}

TEST_F(AdsTest, TestModeAsksTheFakeWindowSendsNoEventsAndStillPushesTheSchedule) {
    StartGame();
    Ads().SetFreeAds(!Ads().TestAds());
    ASSERT_TRUE(Ads().TestAds());
    bool watched = false;
    Ads().ShowInter([&](bool w) { watched = w; }, Data{"Inter", "", "", "", "Map"}, 0);
    EXPECT_NEAR(Ads().NoInterTimer(), world->Time().Time() + 120, 1e-6);
    auto* fake = Windows().Get<WindowRewInterFake>();
    ASSERT_NE(fake, nullptr);
    fake->OnClick(true);
    EXPECT_TRUE(watched);
    AskReward();
    Windows().Get<WindowRewInterFake>()->OnClick(false);
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(lastAnswer);
    EXPECT_TRUE(EventNames().empty());
}

TEST_F(AdsTest, ARepeatedNoticePaysOnceAndAnEarlyOrOrphanedRequestIsSettled) {
    // Before the network has initialised, a request is answered false rather than left waiting.
    StartGame();
    Network().SetBehaviour(LocalAdNetwork::Behaviour::Works);
    Ads().IsInitializedSDK = false;
    AskReward();
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(lastAnswer);

    auto echo = std::make_unique<EchoNetwork>();
    EchoNetwork& network = *echo;
    Ads().SetNetwork(std::move(echo));
    Ads().IsInitialized = false;
    Ads().Initialize();
    ASSERT_TRUE(Ads().IsInitializedSDK);
    AskReward();
    EXPECT_EQ(network.shown, IAdNetwork::Rewarded);
    network.notices.RewardedClosed(true);
    network.notices.RewardedClosed(true);
    EXPECT_EQ(answers, 2);
    EXPECT_EQ(Tickets(), 5);

    // The scene that asked is gone: its answer is dropped.
    ASSERT_TRUE(world->LoadSceneNow("Map"));
    AskReward();
    ASSERT_TRUE(world->LoadSceneNow("Map"));
    Frames(1);
    network.notices.RewardedClosed(true);
    EXPECT_EQ(answers, 2);
    EXPECT_EQ(Tickets(), 5);
}

TEST_F(AdsTest, TheNetworkNoticeFadesInWholeHoldsFadesOutAndClosesOnRealTime) {
    Write("Game/Windows/WindowNetworkNotReachable.json",
          R"({"components": {"WindowNetworkNotReachable": {"_group": "@Notice"}},
              "children": [{"name": "Notice", "components": {"CanvasGroup": {"_alpha": 0}}}]})");
    StartGame();
    world->Time().SetTimeScale(0);  // a frozen game does not hold the notice
    auto& notice = Windows().Show<WindowNetworkNotReachable>();
    auto& group = *notice.GetObject().Find("Notice")->GetComponent<engine::CanvasGroup>();
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(group.Alpha(), 1);
    EXPECT_TRUE(Windows().IsOpen<WindowNetworkNotReachable>());
    Seconds(1.8f);
    EXPECT_FLOAT_EQ(group.Alpha(), 0);
    EXPECT_FALSE(Windows().IsOpen<WindowNetworkNotReachable>());
}

}  // namespace
}  // namespace metatest
