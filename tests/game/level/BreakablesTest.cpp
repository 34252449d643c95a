// Boxes crack once into scattering pieces; fire lights self-health limbs, burns them and goes out.
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/characters/damage/LevelCharacterPartSelfHealth.h"
#include "game/level/props/Breakables.h"
#include "tests/game/level/LevelFixture.h"

using leveltest::LevelTest;

namespace {
// Each test starts in a loaded Yard scene with a box at x 0 that holds two inactive pieces, and at
// x 10 a fire and a person whose arm hangs one unit up. The ten units keep the box clear of the
// fire.
class BreakablesTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        world->AddSystem<engine::PhysicsSystem>();
        Write("Scenes/Yard.json",
              R"({"objects": [{"name": "Level", "components": {"LevelMasterWrapper": {}}, "children": [
            {"name": "Box", "position": [0, 1, 0], "components": {"Rigidbody": {"useGravity": false}, "BoxCollider": {},
                "LevelItemBox": {"_parts": ["@Piece A", "@Piece B"]}},
             "children": [{"name": "Piece A", "active": false, "components": {"Rigidbody": {"useGravity": false}, "BoxCollider": {}}},
                          {"name": "Piece B", "active": false, "components": {"Rigidbody": {"useGravity": false}, "BoxCollider": {}}}]},
            {"name": "Fire", "position": [10, 0, 0], "components": {"LevelFireEffect": {"_damageCooldown": 1}}},
            {"name": "Person", "position": [10, 0, 0],
             "components": {"LevelItemCharacter": {"_healthSystem": "@.", "_limbs": ["@Arm"]},
                            "CharacterPartsHealthSystem": {"_character": "@."}},
             "children": [{"name": "Arm", "position": [0, 1, 0], "components": {"BoxCollider": {},
                "Rigidbody": {"isKinematic": true}, "LevelCharacterPartSelfHealth": {"_character": "@.."}}}]}]}]})");
        ASSERT_TRUE(world->LoadSceneNow("Yard"));
        Frames(6);
        // Awake as when the player stands near.
        std::vector<LevelItemCharacter*> people;
        world->FindAll(people, true);
        // FindAll was told to include sleeping objects, since a person that is asleep would
        // otherwise be missed here and the arm would stay inactive with it.
        for (auto* person : people) person->GetObject().SetActive(true);
        Frames(2);
    }
};
}  // namespace

TEST_F(BreakablesTest, ABoxCracksOnceAndItsPiecesFlyAndVanish) {
    auto* box = Named<LevelItemBox>("Box");
    box->Pressure(nullptr, 10, {0, 5});
    // The box gets a second blow before any frame has passed, so it has to cope with being asked
    // to break again while it is still there.
    box->Crack(nullptr);
    Frames(1);
    EXPECT_EQ(Named<LevelItemBox>("Box"), nullptr);
    engine::Object* piece = world->Find("Piece A");
    ASSERT_NE(piece, nullptr);
    EXPECT_TRUE(piece->ActiveInHierarchy());
    // A piece that was still a child of the box would be destroyed along with it, so cracking has
    // to detach the pieces first.
    EXPECT_EQ(piece->Parent(), nullptr);
    Frames(7 * 60);
    EXPECT_EQ(world->Find("Piece A"), nullptr);
}

TEST_F(BreakablesTest, FireLightsALimbOnceBurnsItAtOnceAndGoesOutAfterFiveSeconds) {
    auto* fire = Named<LevelFireEffect>("Fire");
    auto* arm = Named<LevelCharacterPartSelfHealth>("Arm");
    fire->OnTriggerStay(*arm->GetComponent<engine::Collider>());
    // The second stay in the same frame must neither add another fire to the limb nor burn it
    // twice, which the single child and the health of 85 check.
    fire->OnTriggerStay(*arm->GetComponent<engine::Collider>());
    Frames(1);
    EXPECT_EQ(arm->Health(), 85);
    ASSERT_EQ(arm->GetObject().ChildCount(), 1);
    Frames(90);
    // About a second and a half in, with a cooldown of 1, only the second burn has landed: 100 -
    // 15 - 15 = 70.
    EXPECT_EQ(arm->Health(), 70);
    Frames(5 * 60);
    EXPECT_EQ(arm->GetObject().ChildCount(), 0);
    // Burns land at about 0, 1, 2, 3 and 4 seconds, so 75 is lost and 25 remains. More than six
    // seconds have run by now, so a fire that failed to go out would have taken more.
    EXPECT_EQ(arm->Health(), 100 - 15 * 5);
}
