// The pause key stops every AI tick in the populated town: no character's state is updated while the game is
// paused, and the ticks come back when the pause window's resume goes on.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "TownFixture.h"
#include "engine/scene/World.h"
#include "game/ai/CharacterAi.h"
#include "game/ai/CharacterAiBehaviour.h"
#include "game/characters/LevelItemCharacter.h"

namespace {

// Counts the ticks that reach it, in place of what the character was doing.
class CountedTicks : public CharacterAiBehaviour::CharacterAiBehaviourState {
public:
    explicit CountedTicks(int& ticks) : _ticks(ticks) {}

protected:
    void OnUpdate() override { ++_ticks; }

private:
    int& _ticks;
};

class AiPausePlayTest : public playtest::TownPlayTest {
protected:
    void Frames(int count) { Ask({{"do", "wait"}, {"frames", count}}); }
    double TimeScale() { return Ask({{"do", "status"}})["timeScale"].get<double>(); }
};

TEST_F(AiPausePlayTest, ThePauseKeyStopsEveryAiTickAndGoingOnBringsThemBack) {
    std::vector<LevelItemCharacter*> all;
    driver->World().FindAll(all, true);
    int ticks = 0, counted = 0;
    for (LevelItemCharacter* c : all) {
        auto* ai = dynamic_cast<CharacterAi*>(c->AiHost());
        CharacterAiBehaviour* b = ai && ai->IsActivate() ? ai->Behaviour() : nullptr;
        if (!b || c->IsDead) continue;
        b->StartState(std::make_shared<CountedTicks>(ticks));
        counted += b->IsCurrentState<CountedTicks>();
    }
    ASSERT_GE(counted, 10) << "the town's people go about with their AI on";
    Frames(30);
    ASSERT_GT(ticks, 0);

    Key("Backspace");
    Frames(2);
    ASSERT_EQ(TimeScale(), 0.0) << "paused";
    const int before = ticks;
    Frames(120);
    EXPECT_EQ(ticks, before) << "no AI tick in pause";

    Click("Resume  [Esc]");
    Frames(2);
    ASSERT_EQ(TimeScale(), 1.0) << "going on";
    Frames(30);
    EXPECT_GT(ticks, before + counted) << "every character ticks again, ten times a second";
}

}  // namespace
