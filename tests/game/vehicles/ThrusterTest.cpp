// The thruster on a car and on a loose body: its step of thrust, its flame, and the HUD's thruster panel.
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "game/level/items/LevelItemAccelerator.h"
#include "tests/game/vehicles/CarFixture.h"

namespace {
// A car with a thruster mounted on it.
class ThrusterTest : public cartest::CarTest {
protected:
    void SetUp() override {
        CarTest::SetUp();
        Write("Game/Prefabs/Test/ThrusterCar.json", R"({"base": "Game/Prefabs/Test/Car", "children": [
            {"name": "Thruster", "position": [0, 0.5, -2], "components": {
                "LevelItemAccelerator": {"_itemCar": "@/", "_fireEffect": "@Flame", "_force": 50}},
             "children": [{"name": "Flame", "active": false}]}]})");
        car = &MakeCar({0, 0.85f, 0}, {1, 0, 0, 0}, "Game/Prefabs/Test/ThrusterCar");
        thruster = car->Find("Thruster")->GetComponent<LevelItemAccelerator>();
        flame = car->Find("Thruster/Flame");
        Steps(2);
    }
    float Multiplier() { return Control(*car).AdditionalAcceleration; }

    engine::Object* car = nullptr;
    LevelItemAccelerator* thruster = nullptr;
    engine::Object* flame = nullptr;
};
}  // namespace

TEST_F(ThrusterTest, OnACarItRaisesTheThrottleMultiplierWhileItFiresAndShowsItsFlame) {
    thruster->SetActiveFireEffect(true);
    EXPECT_TRUE(flame->ActiveSelf());
    thruster->DoMovement();
    EXPECT_EQ(Multiplier(), 10);
    thruster->StopMovement();
    EXPECT_EQ(Multiplier(), 1);
    thruster->SetActiveFireEffect(false);
    EXPECT_FALSE(flame->ActiveSelf());
}

TEST_F(ThrusterTest, JointedToABodyItPushesAlongItsForwardAxisAndReportsEachStep) {
    // A loose crate with a thruster jointed to it.
    Write("Game/Prefabs/Test/Pushed.json", R"({"children": [
        {"name": "Crate", "components": {"Rigidbody": {"mass": 40, "useGravity": false}, "BoxCollider": {}}},
        {"name": "Thruster", "position": [0, 0, -1], "components": {
            "Rigidbody": {"mass": 2, "useGravity": false}, "BoxCollider": {"size": [0.2, 0.2, 0.2]},
            "FixedJoint": {"connectedBody": "@../Crate"},
            "LevelItemAccelerator": {"_force": 10, "_joint": "@.", "IgnoreInteresZone": true}}}]})");
    engine::Object* o = world->Instantiate("Game/Prefabs/Test/Pushed", {0, 20, 0}, {1, 0, 0, 0}, &Master().GetObject());
    auto* t = o->Find("Thruster")->GetComponent<LevelItemAccelerator>();
    engine::Rigidbody* crate = o->Find("Crate")->GetComponent<engine::Rigidbody>();
    int used = 0;
    t->OnUsed.AddCallback(*t, [&] { ++used; });
    Steps(1);
    for (int i = 0; i < 10; ++i) {
        t->DoMovement();
        Steps(1);
    }
    EXPECT_EQ(used, 10);
    // 10 x 40 kg x 0.02 s = 8 N on 42 kg for 0.2 s: about 0.04 m/s.
    EXPECT_NEAR(crate->Velocity().z, 0.038f, 0.01f);
    // Without a joint it only speaks for a car, and pushes nothing.
    thruster->DoMovement();
    EXPECT_NEAR(glm::length(Body(*car).Velocity()), 0, 0.1f);
}
