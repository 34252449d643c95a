// The thruster on a car and on a loose body: its step of thrust, its flame, and the HUD's thruster panel.
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "game/level/items/LevelItemAccelerator.h"
#include "game/vehicles/LevelInputCarController.h"
#include "game/vehicles/hud/LevelUIThruster.h"
#include "tests/game/vehicles/CarFixture.h"

namespace {
// A car with a thruster mounted on it.
class ThrusterTest : public cartest::CarTest {
protected:
    // The base setup runs first, and the prefab is written before MakeCar asks for it by path. The
    // thruster and flame pointers are looked up on the finished car, so a test may use them from
    // its first line.
    void SetUp() override {
        CarTest::SetUp();
        // The prefab takes over the plain test car and adds one child. The flame starts inactive,
        // so a test that finds it active knows the thruster switched it on.
        Write("Game/Prefabs/Test/ThrusterCar.json", R"({"base": "Game/Prefabs/Test/Car", "children": [
            {"name": "Thruster", "position": [0, 0.5, -2], "components": {
                "LevelItemAccelerator": {"_itemCar": "@/", "_fireEffect": "@Flame", "_force": 50}},
             "children": [{"name": "Flame", "active": false}]}]})");
        car = &MakeCar({0, 0.85f, 0}, {1, 0, 0, 0}, "Game/Prefabs/Test/ThrusterCar");
        thruster = car->Find("Thruster")->GetComponent<LevelItemAccelerator>();
        flame = car->Find("Thruster/Flame");
        Steps(2);
    }
    // Reads the car's throttle multiplier, which the tests expect to be 1 at rest and 10 while a
    // thruster fires.
    float Multiplier() { return Control(*car).AdditionalAcceleration; }

    engine::Object* car = nullptr;
    LevelItemAccelerator* thruster = nullptr;
    engine::Object* flame = nullptr;
};
}  // namespace

// No physics step runs in this test, so each value must change inside the call itself. The flame
// and the thrust are separate switches: SetActiveFireEffect shows or hides the flame, while
// DoMovement and StopMovement raise and restore the multiplier. The multiplier reads 10 although
// the prefab's _force is 50, so the force is not what the car receives as its multiplier.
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
    // Spawned 20 up with gravity off on both bodies, so neither falls and the car at the origin is
    // out of reach. The crate's speed then comes from the thruster through the joint.
    engine::Object* o = world->Instantiate("Game/Prefabs/Test/Pushed", {0, 20, 0}, {1, 0, 0, 0}, &Master().GetObject());
    auto* t = o->Find("Thruster")->GetComponent<LevelItemAccelerator>();
    engine::Rigidbody* crate = o->Find("Crate")->GetComponent<engine::Rigidbody>();
    int used = 0;
    // Counts the reports, so that ten calls to DoMovement must give exactly ten.
    t->OnUsed.AddCallback(*t, [&] { ++used; });
    Steps(1);
    // Each call is followed by one step, because the thrust covers a single step and has to be
    // asked for again to go on.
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

namespace {
// The HUD's panel beside the car input controller.
class ThrusterPanelTest : public ThrusterTest {
protected:
    // The inherited setup has already built the car with its thruster. The panel starts inactive,
    // so Init has to be what shows it.
    void SetUp() override {
        ThrusterTest::SetUp();
        Write("Game/Prefabs/Test/Panel.json", R"({"children": [
            {"name": "Car Input", "components": {"LevelInputCarController": {}}},
            {"name": "Panel", "active": false, "components": {"LevelUIThruster": {"_carController": "@../Car Input"}}}]})");
        engine::Object* hud = world->Instantiate("Game/Prefabs/Test/Panel", &Master().GetObject());
        input = hud->Find("Car Input")->GetComponent<LevelInputCarController>();
        panel = hud->Find("Panel")->GetComponent<LevelUIThruster>();
        Steps(1);
    }
    LevelInputCarController* input = nullptr;
    LevelUIThruster* panel = nullptr;
};
}  // namespace

// The flame is checked straight after Activate, but the multiplier only after a step, since the
// firing is repeated in the steps while the button is held.
TEST_F(ThrusterPanelTest, HoldingTheButtonFiresEveryThrusterAndLettingGoStopsThemInTheSameStep) {
    panel->Init({engine::Ref<LevelItemAccelerator>(thruster)});
    EXPECT_TRUE(panel->GetObject().ActiveSelf());
    ASSERT_EQ(panel->Accelerators().size(), 1u);
    panel->Activate();
    EXPECT_TRUE(flame->ActiveSelf());
    Steps(1);
    EXPECT_EQ(Multiplier(), 10);
    Steps(3);
    EXPECT_EQ(Multiplier(), 10) << "held, it fires every step";
    // No step runs between Deactivate and the next two checks, so the release itself must restore
    // the throttle. The step after them shows that no late firing raises it again.
    panel->Deactivate();
    EXPECT_FALSE(flame->ActiveSelf());
    EXPECT_EQ(Multiplier(), 1) << "released, the car's throttle is back at once";
    Steps(1);
    EXPECT_EQ(Multiplier(), 1);
}

// TryHide is called twice with the thruster firing, and only the input controller's IsActivate
// differs. While it is true the call returns false and changes nothing. Once it is false the call
// returns true, hides the panel, ends the activation and empties the list.
TEST_F(ThrusterPanelTest, ThePanelStaysWhileThePlayerDrivesAndOtherwiseHidesAndStopsItsThrusters) {
    panel->Init({engine::Ref<LevelItemAccelerator>(thruster)});
    panel->Activate();
    Steps(1);
    input->IsActivate = true;
    EXPECT_FALSE(panel->TryHide()) << "taking a car without thrusters leaves the panel as it was";
    EXPECT_TRUE(panel->GetObject().ActiveSelf());
    EXPECT_TRUE(panel->IsActivated());
    input->IsActivate = false;
    EXPECT_TRUE(panel->TryHide());
    EXPECT_FALSE(panel->GetObject().ActiveSelf());
    EXPECT_FALSE(panel->IsActivated());
    EXPECT_TRUE(panel->Accelerators().empty());
    // The thrusters it held stop with it, so none keeps its car's throttle raised.
    EXPECT_EQ(Multiplier(), 1);
    // The flame goes out with the thrust, though the test never calls Deactivate.
    EXPECT_FALSE(flame->ActiveSelf());
}
