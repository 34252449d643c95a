// The square's hunter zone, played: two people set down in it in Edit mode become immortal hunters; in Play
// mode, with others about, they roam, and the one the player shoots comes after him. Pictures go to the folder
// that TERVANSK_SHOTS names.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "TownFixture.h"
#include "game/ai/CharacterAi.h"
#include "game/ai/behaviours/CharacterAiBehaviourHunter.h"
#include "game/ai/police/PoliceController.h"
#include "game/ai/states/Attack.h"
#include "game/ai/zones/HunterZone.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "tools/playtest/QuietTown.h"

namespace {

using engine::Vec3;

using HunterZonePlayTest = playtest::TownPlayTest;

TEST_F(HunterZonePlayTest, ThePeopleInTheZoneHuntInPlayModeAndTheOneShotChasesThePlayer) {
    HunterZone* zone = One<HunterZone>();
    ASSERT_NE(zone, nullptr);
    // A stray shot that kills one of the prey would send the police, whose alarm scares the hunter away from the
    // sights: the fight here is the hunters' alone.
    One<PoliceController>()->IsDisabled = true;
    // Nobody wanders into the line of fire: the spawners' people go; the people the scene places stay as prey.
    playtest::QuietTown(driver->World());
    Key("Escape");
    Wait(1.0);
    ASSERT_EQ(Mode(), "Edit");
    // Two people set down from the catalogue inside the zone, and one beside it.
    auto spawn = [&](const char* id, engine::Vec3 at) {
        const Json made = Ask({{"do", "spawn"}, {"item", id}, {"at", {at.x, at.y, at.z}}});
        return driver->ObjectOf(made["id"].get<uint64_t>())->GetComponent<LevelItemCharacter>();
    };
    const Vec3 centre = zone->GetObject().Position();
    LevelItemCharacter* thin = spawn("ThinMan", centre + Vec3(-1.5f, -1.2f, 1));
    LevelItemCharacter* other = spawn("BystanderC", centre + Vec3(1.5f, -1.2f, -1));
    LevelItemCharacter* outside = spawn("BystanderB", centre + Vec3(8, -1.2f, 0));
    ASSERT_TRUE(thin && other && outside);
    Wait(1.0);
    EXPECT_TRUE(zone->IsHunter(*thin));
    EXPECT_TRUE(zone->IsHunter(*other));
    EXPECT_FALSE(zone->IsHunter(*outside));
    EXPECT_TRUE(thin->IsImmortal());
    Key("Escape");
    Wait(1.0);
    ASSERT_EQ(Mode(), "Play");
    ASSERT_NE(dynamic_cast<CharacterAiBehaviourHunter*>(AiOf(*thin).Behaviour()), nullptr);
    EXPECT_TRUE(zone->IsHuntStarted()) << "the square's other people are prey";

    ASSERT_TRUE(TakePistol());
    // Out in the open before the player, where no tree stands in the line of fire.
    const Vec3 p = Player().GetObject().Position();
    Ask({{"do", "place"},
         {"id", playtest::PlayDriver::IdOf(thin->GetObject())},
         {"at", {p.x - 0.5f, 0.3f, p.z + 3.5f}}});
    Wait(0.3);
    const uint64_t chest = playtest::PlayDriver::IdOf(*thin->GetObject().Find("Ragdoll/Chest"));
    int hits = 0;
    LevelEntity* hitter = nullptr;
    thin->OnHitEvent.AddCallback(*zone, [&](HitInformation& h) {
        ++hits;
        hitter = h.Owner.Get();
    });
    // It walks: aimed at again before each shot, until one lands.
    for (int i = 0; i < 6 && hits == 0; ++i) {
        ShootAt(chest);
        Wait(0.5);
    }
    ASSERT_GT(hits, 0);
    EXPECT_EQ(hitter, One<LevelItemPlayer>());
    ASSERT_TRUE(AiOf(*thin).Behaviour()->IsCurrentState<CharacterAiDefaultStates::Attack>())
        << AiOf(*thin).Behaviour()->CurrentState();
    EXPECT_EQ(AiOf(*thin).Target(), One<LevelItemPlayer>());
    EXPECT_FALSE(thin->IsDead) << "hunters are immortal";
    const float start = DistanceToPlayer(*thin);
    for (int i = 0; i < 60 && DistanceToPlayer(*thin) > 2; ++i) Wait(0.1);
    EXPECT_LT(DistanceToPlayer(*thin), 2.5f) << "from " << start;
    Shot("hunter-chases");
}

}  // namespace
