// The small shared states: emotions played once or in a loop, watching someone before greeting them, sitting, and
// walking to a point with a call on arrival.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/ai/states/FallowTarget.h"
#include "game/ai/states/MoveTo.h"
#include "game/ai/states/RandomEmotion.h"
#include "game/ai/states/Sit.h"
#include "game/ai/states/SpecificEmotion.h"
#include "tests/engine/platform/LogCapture.h"
#include "tests/game/ai/StatesFixture.h"

using aitest::StatesTest;
using engine::Vec3;
using namespace CharacterAiDefaultStates;
using Strings = std::vector<std::string>;

// Each row forces one draw and names what must play. With Greetings in the list and a stranger
// near, a draw of 50 greets and a draw of 0 plays the other emotion. With nobody near, the first
// list plays nothing at all and does not fall back to Dance.
TEST_F(StatesTest, ARandomEmotionPlaysOneKeyOfItsListOnceByTheDrawThenEnds) {
    const struct {
        const char* name;
        Strings emotions;
        bool stranger;
        int draw;
        bool combat;
        std::string played;  // empty: nothing
    } cases[] = {
        {"a greeting to the stranger near", {"Greetings", "Dance"}, true, 50, false, "Greetings"},
        {"nobody to greet", {"Greetings", "Dance"}, false, 50, false, ""},
        {"the one draw in a hundred against greeting", {"Greetings", "Laugh"}, true, 0, false, "Laugh"},
        {"no greeting in the list", {"Tarrified", "Dance"}, true, 50, false, "Tarrified"},
        {"in combat", {"Laugh"}, true, 50, true, ""},
    };
    Vec3 at{-15, 0, -15};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        LevelItemCharacter& c = Walker(at);
        LevelItemCharacter* other = k.stranger ? &Spawn("Dummy", at + Vec3(3, 0, 0)) : nullptr;
        // The walkers are not destroyed between rows, so each row starts 12 units further along x,
        // well away from the characters before it.
        at.x += 12;
        if (k.combat) c.SetAnimationState(99);
        // The draw has to be in place before the state starts, as it decides what is played.
        Draws({k.draw});
        auto state = std::make_shared<RandomEmotion>(k.emotions, nullptr);
        Probes(c).StartState(state);
        Seconds(0.1f);
        if (k.played.empty())
            EXPECT_TRUE(c.IsAnimationIdle()) << Playing(c);
        else
            EXPECT_EQ(Playing(c), k.played);
        if (k.played == "Greetings") {
            // A row may expect Greetings only if it also has a stranger, because the other pointer
            // is null without one.
            const Vec3 look = glm::normalize(other->GetObject().Position() - c.GetObject().Position());
            Vec3 facing = c.GetObject().Forward();
            // Height is dropped so that only the turn is compared. A dot product above 0.95 means
            // within about 18 degrees.
            facing.y = 0;
            EXPECT_GT(glm::dot(glm::normalize(facing), look), 0.95f) << "turned to face whom it greets at once";
        }
        if (!k.played.empty()) {
            EXPECT_FALSE(state->IsEnded);
            // This outlasts the one-shot, so the state must have ended by the next check. Rows
            // that play nothing skip the wait and must end within the first 0.2 s.
            Seconds(1.2f);
        }
        Seconds(0.1f);
        EXPECT_TRUE(state->IsEnded) << "ends once the layer is idle again";
        if (other) world->Destroy(other->GetObject());
    }
}

// The checks fall at 3.8 s, still watching, and 4.2 s, handed over. The draw of 50 is forced
// before the watch begins so that the emotion taking over greets. By then the target set at the
// start has been cleared.
TEST_F(StatesTest, WatchingTurnsTowardsTheTargetForFourSecondsThenGreetsIt) {
    LevelItemCharacter& c = Walker();
    LevelItemCharacter& other = Spawn("Dummy", {-5, 0, 0});
    Draws({50});
    Probes(c).StartState(std::make_shared<FallowTarget>(&other));
    EXPECT_EQ(Ai(c).Target(), &other);
    Seconds(1);
    const Vec3 look = glm::normalize(other.GetObject().Position() - c.GetObject().Position());
    EXPECT_GT(glm::dot(c.GetObject().Forward(), look), 0.9f) << "turned towards the target meanwhile";
    Seconds(2.8f);
    EXPECT_NE(Current<FallowTarget>(c), nullptr);
    Seconds(0.4f);
    EXPECT_NE(Current<RandomEmotion>(c), nullptr) << "handed over after 4 s";
    Seconds(0.2f);
    EXPECT_EQ(Playing(c), "Greetings");
    EXPECT_EQ(Ai(c).Target(), nullptr);
}

TEST_F(StatesTest, ASpecificEmotionLoopsAndItsEndTimeCountsFromItsConstruction) {
    LevelItemCharacter& c = Walker();
    auto forEver = std::make_shared<SpecificEmotion>(*world, "Laugh", nullptr, SpecificEmotion::NoEnd);
    Probes(c).StartState(forEver);
    // No frame has run since the start, so the emotion is played by the start itself and not by a
    // later tick.
    EXPECT_EQ(Playing(c), "Laugh");
    Seconds(1.3f);
    EXPECT_EQ(Playing(c), "Laugh") << "played again once the one-shot was over";
    Seconds(40);
    EXPECT_FALSE(forEver->IsEnded);

    auto timed = std::make_shared<SpecificEmotion>(*world, "Laugh", nullptr, 30.0f);
    // The state exists but is not running during these ten seconds, and they still count. It is
    // started at 10 s, checked at 29.8 s and over by 30.2 s.
    Seconds(10);
    Probes(c).StartState(timed);
    EXPECT_EQ(Playing(c), "Laugh");
    Seconds(19.8f);
    EXPECT_FALSE(timed->IsEnded);
    Seconds(0.4f);
    EXPECT_TRUE(timed->IsEnded) << "30 s after it was made, 20 s after it started";
}

TEST_F(StatesTest, ASittingCharacterStopsSitsUntilReplacedAndStandsUpAgain) {
    LevelItemCharacter& c = Walker();
    // The character is set walking first, so that the stop made by sitting down can be seen.
    Movement(c).Move({5, 0, -5});
    Seconds(0.5f);
    ASSERT_TRUE(Movement(c).IsMoving());
    auto sit = std::make_shared<Sit>(&Ai(c));
    Probes(c).StartState(sit);
    EXPECT_FALSE(Movement(c).IsMoving());
    Seconds(5);
    EXPECT_EQ(Playing(c), "Sit");
    EXPECT_FALSE(sit->IsEnded);
    Probes(c).StartState(std::make_shared<aitest::Walk>("walk"));
    // No frame passes after the replacement, so standing up belongs to leaving the state.
    // Otherwise the next state would begin with the character still seated.
    EXPECT_EQ(Playing(c), "Idle");
}

TEST_F(StatesTest, AGuidedMoveCallsBackOnArrivalWaitsOutAStunAndKeepsSearchingForAPlaceOffTheMesh) {
    LevelItemCharacter& c = Walker({-5, 0, -5});
    int arrived = 0;
    auto move = std::make_shared<MoveTo>(Vec3(-5, 0, -12), Vec3(0, 0, 1), [&] { ++arrived; });
    c.AddStatus(LevelItemCharacter::Status::Stun);
    Probes(c).StartState(move);
    // Eight seconds is longer than the five that are enough for the walk once the stun is lifted,
    // so the missing call is due to the stun and not to the distance.
    Seconds(8);
    EXPECT_EQ(arrived, 0) << "no word of arrival while stunned";
    c.RemoveStatus(LevelItemCharacter::Status::Stun);
    Seconds(5);
    // Any number above zero will do, because the state stays current after arriving and nothing
    // here limits it to one call.
    EXPECT_GT(arrived, 0);
    EXPECT_LT(glm::distance(c.GetObject().Position(), Vec3(-5, 0, -12)), MoveTo::ArriveDistance + 0.2f);
    EXPECT_EQ(Current<MoveTo>(c), move.get()) << "stays current for its caller to replace";

    // Capturing starts only now, so the single warning expected below belongs to the search for
    // the unreachable place and not to the first walk.
    LogCapture capture;
    LevelItemCharacter& lost = Walker({10, 0, 10});
    auto nowhere = std::make_shared<MoveTo>(Vec3(0, 0, 100), Vec3(0, 0, 1), [&] { ++arrived; });
    Probes(lost).StartState(nowhere);
    Seconds(2);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "cant find interes point"));
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1) << "logged once, searched again at every tick";
    EXPECT_FALSE(Movement(lost).IsMoving());
    // Finding no place leaves the character where it stood, and it is not sent to some default
    // point.
    EXPECT_LT(glm::distance(lost.GetObject().Position(), Vec3(10, 0, 10)), 0.2f);
}
