// The town's scenarios, played: by the park the zone takes the park spawner's people onto its spots, and the
// laughing group of the Lenin courtyard, which outranks the zone, keeps its own people laughing. Pictures go to the
// folder that TERVANSK_SHOTS names.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlayFixture.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/ai/CharacterAi.h"
#include "game/ai/scenarios/LevelCharacterScenarionZone.h"
#include "game/ai/spawners/LevelSpawner.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/firstperson/LevelItemPlayer.h"

namespace {

using engine::Vec3;

class TownScenariosPlayTest : public playtest::PlayTest {
protected:
    // Placed items are numbered after their names when the level starts.
    template <class T>
    T* Named(const std::string& name) {
        std::vector<T*> all;
        driver->World().FindAll(all, true);
        for (T* t : all)
            if (t->GetObject().Name().rfind(name, 0) == 0) return t;
        ADD_FAILURE() << "no " << name;
        return nullptr;
    }
    static CharacterAi* Ai(LevelItemCharacter& c) { return dynamic_cast<CharacterAi*>(c.AiHost()); }
};

TEST_F(TownScenariosPlayTest, TheParkZoneTakesThePeopleOfItsSpawnerAndAHigherScenarioKeepsItsOwn) {
    Launch("Tervansk");
    Wait(1.5);
    // To the corner of the park and the Lenin courtyard, where both wake.
    auto* player = One<LevelItemPlayer>();
    ASSERT_NE(player, nullptr);
    Ask({{"do", "place"}, {"id", playtest::PlayDriver::IdOf(player->GetObject())}, {"at", {-62, 1.2, 64}}});
    Ask({{"do", "aim"}, {"at", {-110, 1.4, 120}}});
    Wait(12);

    auto* zone = Named<LevelCharacterScenarionZone>("ParkZone");
    auto* park = Named<LevelSpawner>("Park");
    auto* laughers = Named<CharacterBehaviourScenario>("LeninLaughers");
    ASSERT_TRUE(zone && park && laughers);
    std::vector<LevelItemCharacter*> all;
    driver->World().FindAll(all, true);
    int taken = 0, fromPark = 0;
    for (LevelItemCharacter* c : all) {
        if (!park->HasItem(c)) continue;
        ++fromPark;
        CharacterAi* ai = Ai(*c);
        taken += ai && ai->Scenario() == zone;
    }
    EXPECT_EQ(fromPark, park->MaxCount());
    EXPECT_GE(taken, 1) << "the zone steers some of the park's people";

    for (const char* name : {"LeninLaughA", "LeninLaughB", "LeninLaughC"}) {
        SCOPED_TRACE(name);
        LevelItemCharacter* c = Named<LevelItemCharacter>(name);
        ASSERT_NE(c, nullptr);
        CharacterAi* ai = Ai(*c);
        ASSERT_NE(ai, nullptr);
        ASSERT_TRUE(ai->IsActivate()) << "awake";
        EXPECT_EQ(ai->Scenario(), laughers);
        EXPECT_EQ(ai->Behaviour()->CurrentState(), "SpecificEmotion") << "laughs";
        EXPECT_FALSE(zone->IsCanSetScenario(ai)) << "the zone ranks lower";
    }
    if (const char* dir = std::getenv("TERVANSK_SHOTS"))
        Ask({{"do", "shot"}, {"file", std::string(dir) + "/park-zone.png"}});
}

}  // namespace
