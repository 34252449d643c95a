/*
 * Writes a complete play scene as JSON, loads it into the test world and drives it frame by frame.
 * A test first writes any assets it needs, then calls OpenPlay once, and from then on alternates
 * between pushing input and Step. The accessors find their objects by name in the loaded scene, so
 * they are of use only after OpenPlay.
 */
#pragma once
// A map with ground, the first-person play controller, its input hub with all four sources, and a player on its
// capsule with the walking mechanics and health.

#include <string>

#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "game/firstperson/camera/CameraLook.h"
#include "game/firstperson/health/HealthManager.h"
#include "game/firstperson/input/InputManager.h"
#include "game/firstperson/input/LevelInputPlayerController.h"
#include "game/firstperson/input/TouchSwipeInput.h"
#include "game/firstperson/movement/Collisions.h"
#include "game/firstperson/movement/Locomotion.h"
#include "tests/game/level/LevelFixture.h"

namespace fptest {

class FirstPersonTest : public leveltest::LevelTest {
protected:
    // The base class sets up first, since the world it provides is needed on the next line.
    // Physics is in place before any scene loads its colliders.
    void SetUp() override {
        LevelTest::SetUp();
        world->AddSystem<engine::PhysicsSystem>();
    }
    // extra: more objects of the scene, each a JSON object followed by a comma.
    void OpenPlay(const std::string& extra = "", bool phone = false) {
        // Set before the load, so that the scene's objects already start on a phone.
        if (phone) world->Platform() = engine::Platform(engine::PlatformKind::Phone);
        // The ground is 1 thick and centred at -0.5, so its top is at 0. A capsule 1.8 high
        // centred at 0.95 starts with its foot at 0.05, just over the skin width of 0.04, and
        // therefore not inside the ground. The extra objects are spliced in between ground and
        // level.
        Write("Scenes/FpMap.json", R"({"objects": [
            {"name": "Ground", "position": [0, -0.5, 0], "components": {"BoxCollider": {"size": [400, 1, 400]}}},
            )" + extra + R"(
            {"name": "Level", "components": {"LevelMasterWrapper": {"_levelField": "@Field"}},
             "children": [
                {"name": "Inventory", "components": {"LevelInventoryController": {}}},
                {"name": "Field"},
                {"name": "Pool", "components": {"LevelPoolController": {}}},
                {"name": "Play", "components": {"LevelInputPlayerController": {
                    "_inputManager": "@Hub", "levelPlayerController": "@Player", "_playerCameraMain": "@CameraRig",
                    "_playerCamera": "@CameraRig/Pivot/Camera"}},
                 "children": [
                    {"name": "Hub", "components": {"InputManager": {
                        "_keyboardInput": "@Keys", "_mouseCameraInput": "@Mouse", "_touchSwipeInput": "@Touch"}},
                     "children": [
                        {"name": "Keys", "components": {"KeyboardInput": {}}},
                        {"name": "Mouse", "components": {"MouseCameraInput": {}}},
                        {"name": "Touch", "components": {"TouchSwipeInput": {}}}
                     ]},
                    {"name": "Player", "layer": 16, "position": [0, 0.95, 0], "components": {
                        "CharacterController": {"height": 1.8, "radius": 0.4, "skinWidth": 0.04,
                                                "stepOffset": 0.35, "slopeLimit": 45},
                        "LevelItemPlayer": {}, "Collisions": {}, "PlayerState": {},
                        "DefaultMovement": {"walkSpeed": 4, "runSpeed": 7, "strafeSpeed": 4},
                        "Gravity": {"gravityForce": -20}, "Jumping": {"jumpVelocity": 6},
                        "Crouching": {"crouchHeight": 1, "crouchingSpeed": 10}, "SlopeSliding": {},
                        "HealthManager": {"maxHealth": 100, "maxArmor": 100}, "PlayerRespawn": {},
                        "DamageManager": {"fallDamage": 200, "fallDamageHeightThreshold": 6},
                        "SetCameraReferencePosition": {"cameraReference": "@Head"}},
                     "children": [{"name": "Head", "position": [0, 0.8, 0]}]},
                    {"name": "CameraRig", "children": [{"name": "Pivot", "children": [
                        {"name": "Camera", "components": {"Camera": {}, "FieldOfView": {"_mainCamera": "@"},
                            "CameraLook": {"_playerTransform": "@/Play/Player"}}}]}]}
                 ]}
             ]}
        ]})");
        // ASSERT_TRUE returns from the function it stands in, so OpenPlay has to be void. After a
        // failed load no frames are run.
        ASSERT_TRUE(world->LoadSceneNow("FpMap"));
        // A few frames for components to start and the player to come to rest before the test
        // acts.
        Step(8);
    }
    // dt is real time, before the time scale: 60 steps are one real second, but only 0.1 s of game
    // time at a scale of 0.1.
    void Step(int n = 1, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) {
            world->Frame(dt);
        }
    }
    // Only queues the event. A Step must follow before anything reacts, and the key stays down
    // until a second call releases it.
    void Key(const std::string& key, bool down) { world->Input().Push(engine::InputEvent::Key(key, down)); }
    LevelItemPlayer& Player() { return *Named<LevelItemPlayer>("Player"); }
    FPC::InputManager& Hub() { return *Named<FPC::InputManager>("Hub"); }
    FPC::LevelInputPlayerController& Play() { return *Named<FPC::LevelInputPlayerController>("Play"); }
    // A copy of the position at this moment, which does not follow the player afterwards.
    engine::Vec3 Pos() { return Player().GetObject().Position(); }
    FPC::CameraLook& Look() { return *Named<FPC::CameraLook>("Camera"); }
};

}  // namespace fptest
