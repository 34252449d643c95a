// The town's spawners, played: they fill the square, the park, the courtyards and the yard at the start, the
// factory courtyard's people about it; a player who walks from the square to that courtyard finds them all there,
// and those that go are replaced around him on the spawner's cool-down, no spawner ever holding more than its most.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlayFixture.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/ai/spawners/LevelSpawner.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "game/firstperson/health/HealthManager.h"

namespace {

using engine::Vec3;

class TownSpawnersPlayTest : public playtest::PlayTest {
protected:
    std::vector<LevelSpawner*> Spawners() {
        std::vector<LevelSpawner*> all;
        driver->World().FindAll(all, true);
        return all;
    }
    LevelSpawner* Named(const std::string& name) {
        for (LevelSpawner* s : Spawners())
            if (s->GetObject().Name() == name) return s;
        ADD_FAILURE() << "no spawner " << name;
        return nullptr;
    }
    std::vector<LevelItemCharacter*> Of(const LevelSpawner& spawner) {
        std::vector<LevelItemCharacter*> all, mine;
        driver->World().FindAll(all, true);
        for (LevelItemCharacter* c : all)
            if (spawner.HasItem(c) && !c->IsDestroyed()) mine.push_back(c);
        return mine;
    }
    Vec3 Feet() { return One<LevelItemPlayer>()->GetObject().Position(); }
    void WithinLimits() {
        for (LevelSpawner* s : Spawners())
            EXPECT_LE(static_cast<int>(Of(*s).size()), s->MaxCount()) << s->GetObject().Name();
    }
    // Walks with the forward key, turning towards the goal by the mouse between stretches. The key is let go while
    // the view turns, since turning by the mouse takes frames of its own, and a stretch is shorter near the goal,
    // so that the walk does not circle it.
    void WalkTo(Vec3 goal, double most) {
        for (double t = 0; t < most; t += 1) {
            const Vec3 at = Feet();
            const float left = glm::distance(Vec3(at.x, 0, at.z), Vec3(goal.x, 0, goal.z));
            if (left < 3) break;
            Ask({{"do", "aim"}, {"at", {goal.x, at.y + 0.2f, goal.z}}});
            Ask({{"do", "key"}, {"key", "W"}, {"state", "down"}});
            Wait(std::clamp(left / 8.0, 0.2, 1.0));
            Ask({{"do", "key"}, {"key", "W"}, {"state", "up"}});
            WithinLimits();
        }
        Wait(0.5);
    }
};

TEST_F(TownSpawnersPlayTest, ThePeopleOfTheSpawnersAreReplacedAroundAPlayerWhoWalksAcrossTheTown) {
    Launch("Tervansk");
    Wait(2);
    ASSERT_EQ(Spawners().size(), 7u);
    for (LevelSpawner* s : Spawners()) {
        EXPECT_EQ(static_cast<int>(Of(*s).size()), s->MaxCount()) << s->GetObject().Name() << " is full";
        for (LevelItemCharacter* c : Of(*s))
            EXPECT_LT(c->GetObject().Position().y, 1.5f) << s->GetObject().Name() << ": on the ground, not a roof";
    }
    // Where the courtyard's people are put; where they have walked to by the time the player comes reads the
    // town's one seeded sequence of draws, which every change of the people's ways shifts.
    LevelSpawner& courtyard = *Named("CourtyardFactory");
    for (LevelItemCharacter* c : Of(courtyard))
        EXPECT_LT(glm::distance(c->GetObject().Position(), courtyard.GetObject().Position()), 60)
            << "people about the courtyard";

    // From the square through its south gap, across the street, between the two blocks into the courtyard. The
    // town's toughs may set on a passer-by, and whether they kill him on the way turns on every draw of the town:
    // the walk is kept alive, as what it tells of is the spawners.
    One<LevelItemPlayer>()->healthManager->SetImmortal(true);
    WalkTo({0, 0, -62}, 20);
    WalkTo({0, 0, -120}, 30);
    ASSERT_LT(glm::distance(Feet(), Vec3(0, Feet().y, -120)), 6) << "walked to the courtyard";

    std::vector<LevelItemCharacter*> here = Of(courtyard);
    ASSERT_EQ(here.size(), 4u) << "the courtyard's people are all there when the player comes";

    // Two of them go; they come back one at a time, a cool-down of 20 s apart.
    here[0]->DestroyItem();
    here[1]->DestroyItem();
    std::vector<double> back;
    std::vector<LevelItemCharacter*> before = Of(courtyard);
    size_t count = 2;
    for (double t = 0; t < 45 && count < 4; t += 0.5) {
        Wait(0.5);
        WithinLimits();
        std::vector<LevelItemCharacter*> now = Of(courtyard);
        if (now.size() > count) back.push_back(t);
        // Where a newcomer appears, before it walks off about the town.
        for (LevelItemCharacter* c : now) {
            if (std::find(before.begin(), before.end(), c) != before.end()) continue;
            EXPECT_LT(glm::distance(c->GetObject().Position(), courtyard.GetObject().Position()), 60)
                << "replaced around the courtyard";
        }
        before = now;
        count = now.size();
    }
    ASSERT_EQ(count, 4u);
    ASSERT_EQ(back.size(), 2u) << "one at a time";
    EXPECT_GE(back[1] - back[0], 19) << "the cool-down lies between them";
}

}  // namespace
