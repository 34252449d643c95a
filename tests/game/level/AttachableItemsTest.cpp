// Thrusters, balloons and wheels fixing themselves to the item they are dropped on: the thruster's push and its
// hold on a car's throttle, the balloon's lift and release, the wheel's axis marker, and attaching anew.
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeColliders.h"
#include "engine/render/scene/MeshRenderer.h"
#include "game/level/items/LevelItemAccelerator.h"
#include "game/level/items/LevelItemBaloon.h"
#include "game/level/items/LevelWheel.h"
#include "tests/game/vehicles/CarFixture.h"

namespace {

// Drops thrusters, balloons and wheels on cars and crates and checks what the attachment changes
// on both sides. SetUp writes one prefab for each kind; Make places an instance, Crate builds a
// plain carrier, and TryApplyAutoAttach joins the two. An attached item is then seen from several
// places: the joint on the item, its Carrier, the carrier's AttachedItems list and the collider
// turned trigger. A few Steps run before attaching so that the new bodies are live in physics.
class AttachableItemsTest : public cartest::CarTest {
protected:
    void SetUp() override {
        CarTest::SetUp();
        Write("Game/Prefabs/Test/Thruster.json", R"({"components": {"Rigidbody": {"mass": 5},
            "BoxCollider": {"size": [0.4, 0.4, 1]}, "LevelItemAccelerator": {"_force": 1500, "_fireEffect": "@Fire"}},
            "children": [{"name": "Fire", "active": false}]})");
        Write("Game/Prefabs/Test/Balloon.json", R"({"components": {"Rigidbody": {"mass": 1},
            "SphereCollider": {}, "LevelItemBaloon": {"_force": 3, "_attachPoint": "@Point"}},
            "children": [{"name": "Point", "position": [0, 0, 0.5]}]})");
        Write("Game/Prefabs/Test/Wheel.json", R"({"components": {"Rigidbody": {"mass": 10}, "SphereCollider": {},
            "LevelWheel": {"_axisGraphics": "@Axis"}}, "children": [{"name": "Axis", "components": {"MeshRenderer": {}}}]})");
    }
    // Places a prefab under the level master, with the rotation in degrees, and returns its item
    // component. T has to be the component that the prefab carries, since the result is used
    // unchecked.
    template <typename T>
    T& Make(const char* name, engine::Vec3 at, engine::Vec3 euler = {0, 0, 0}) {
        engine::Object* o = world->Instantiate(std::string("Game/Prefabs/Test/") + name, at, engine::math::Euler(euler),
                                               &Master().GetObject());
        T& item = *o->GetComponent<T>();
        // No player walks here, so the distance switch would put every item to sleep.
        item.IgnoreInteresZone = true;
        return item;
    }
    // A bare LevelItem with a body and a box. The default mass of 20 suits the thruster and wheel
    // tests; the balloon test asks for a lighter one.
    LevelItem& Crate(engine::Vec3 at, float mass = 20) {
        engine::Object& o = world->CreateObject("Crate", &Master().GetObject());
        o.SetPosition(at);
        o.AddComponent<engine::Rigidbody>().SetMass(mass);
        o.AddComponent<engine::BoxCollider>();
        auto& item = o.AddComponent<LevelItem>();
        item.IgnoreInteresZone = true;
        return item;
    }
};

TEST_F(AttachableItemsTest, AThrusterOnACarPushesAlongItOrAcrossAndHoldsTheThrottleOnlyWhileThrusting) {
    struct Case {
        float yaw;
        bool along;
    };
    // 350 degrees is 10 degrees to the other side, so the angle to the car has to be measured
    // across the wrap at 360. A thruster at 90 degrees counts as lying across.
    for (Case c : {Case{10, true}, Case{350, true}, Case{90, false}}) {
        SCOPED_TRACE(c.yaw);
        engine::Object& car = MakeCar();
        Steps(2);
        auto& thruster = Make<LevelItemAccelerator>("Thruster", {0, 1.5f, -2.5f}, {0, c.yaw, 0});
        Steps(1);
        ASSERT_TRUE(thruster.TryApplyAutoAttach(car.GetComponent<LevelItem>()));
        EXPECT_EQ(thruster.AttachedAsToVehicle(), c.along);
        // As a trigger the thruster no longer collides with the car it is fixed to.
        EXPECT_TRUE(thruster.GetComponent<engine::BoxCollider>()->IsTrigger());
        EXPECT_EQ(thruster.GetObject().Parent(), &car) << "the body's object carries it";
        int used = 0;
        thruster.OnUsed.AddCallback(thruster, [&] { ++used; });
        thruster.DoMovement();
        // The acceleration rises to 10 in all three cases, so it does not depend on the thruster
        // lying along the car; StopMovement puts it back to 1.
        EXPECT_EQ(Control(car).AdditionalAcceleration, 10);
        EXPECT_EQ(used, 1);
        thruster.StopMovement();
        EXPECT_EQ(Control(car).AdditionalAcceleration, 1);
        // The next case builds its car in the same place, so both objects go, and a frame passes,
        // before the loop goes on.
        world->Destroy(car);
        world->Destroy(thruster.GetObject());
        Steps(1);
    }
}

TEST_F(AttachableItemsTest, AThrusterOnACratePushesTheCrateAndTouchesNoCar) {
    engine::Object& car = MakeCar({10, 0.85f, 0});
    LevelItem& crate = Crate({0, 0.5f, 0});
    // A turn of -90 degrees about x points the thruster's forward axis straight up.
    auto& thruster = Make<LevelItemAccelerator>("Thruster", {0, 1.5f, 0}, {-90, 0, 0});
    Steps(2);
    ASSERT_TRUE(thruster.TryApplyAutoAttach(&crate));
    EXPECT_FALSE(thruster.AttachedAsToVehicle());
    thruster.SetActiveFireEffect(true);
    EXPECT_TRUE(thruster.GetObject().Find("Fire")->ActiveSelf());
    const float start = crate.GetObject().Position().y;
    for (int i = 0; i < 60; ++i) {
        // Called anew before every frame, as thrust that is held on.
        thruster.DoMovement();
        Steps(1);
    }
    EXPECT_GT(crate.GetObject().Position().y, start + 0.5f) << "pointed up, it lifts the crate";
    // The car 10 m away is the control: its throttle has to stay at the resting value of 1.
    EXPECT_EQ(Control(car).AdditionalAcceleration, 1);
}

TEST_F(AttachableItemsTest, DroppingAgainMovesTheItemAndARingIsRefused) {
    LevelItem& a = Crate({0, 0.5f, 0});
    LevelItem& b = Crate({3, 0.5f, 0});
    auto& wheel = Make<LevelWheel>("Wheel", {0, 1.5f, 0});
    auto& other = Make<LevelWheel>("Wheel", {5, 1.5f, 0});
    Steps(2);
    ASSERT_TRUE(wheel.TryApplyAutoAttach(&a));
    // Attaching to the same carrier again succeeds but must not add a second entry to its list.
    ASSERT_TRUE(wheel.TryApplyAutoAttach(&a));
    EXPECT_EQ(a.AttachedItems().size(), 1u) << "one entry, not two";
    ASSERT_TRUE(wheel.TryApplyAutoAttach(&b));
    EXPECT_TRUE(a.AttachedItems().empty());
    EXPECT_EQ(b.AttachedItems().size(), 1u);
    EXPECT_EQ(wheel.Carrier(), &b);
    // The joint to the first crate may last until the frame ends, so the joints are counted after
    // a Step.
    Steps(1);
    std::vector<engine::FixedJoint*> joints;
    wheel.GetObject().GetComponents(joints);
    ASSERT_EQ(joints.size(), 1u) << "the old joint goes";
    EXPECT_EQ(joints[0]->ConnectedBody(), b.Rigid.Get());

    // The chain is now other on wheel on b; hanging wheel on other would close it into a ring.
    ASSERT_TRUE(other.TryApplyAutoAttach(&wheel));
    EXPECT_FALSE(wheel.TryApplyAutoAttach(&other)) << "a wheel cannot hang on what hangs on it";
    other.Select();
    other.Deselect();
    // An item dropped on itself is the shortest ring and is refused as well.
    EXPECT_FALSE(wheel.TryApplyAutoAttach(&wheel));
}

TEST_F(AttachableItemsTest, ABalloonLiftsItsCarrierAndGrabbingItFreesIt) {
    LevelItem& barrel = Crate({0, 0.5f, 0}, 2);
    // Turned 90 degrees about x, the balloon's forward axis points down, so its attach point, 0.5
    // along that axis, lies at y = 1, towards the barrel.
    auto& balloon = Make<LevelItemBaloon>("Balloon", {0, 1.5f, 0}, {90, 0, 0});
    Steps(2);
    ASSERT_TRUE(balloon.TryApplyAutoAttach(&barrel));
    EXPECT_TRUE(balloon.GetComponent<engine::Collider>()->IsTrigger());
    ASSERT_NE(balloon.Joint(), nullptr);
    EXPECT_EQ(balloon.Joint()->ConnectedBody(), barrel.Rigid.Get());
    Steps(120);
    EXPECT_GT(barrel.GetObject().Position().y, 1.5f) << "the barrel floats up";
    // Grabbing removes the joint and makes the collider solid again.
    balloon.Press(true);
    EXPECT_EQ(balloon.Joint(), nullptr);
    EXPECT_FALSE(balloon.GetComponent<engine::Collider>()->IsTrigger());
    balloon.Press(false);
    // An entry in AttachedItems therefore does not prove that a joint still holds the item.
    EXPECT_EQ(barrel.AttachedItems().size(), 1u) << "it stays listed";
    const float at = balloon.GetObject().Position().y;
    Steps(30);
    EXPECT_GT(balloon.GetObject().Position().y, at + 1) << "free, it rises on its own";
}

TEST_F(AttachableItemsTest, OnlyALooseWheelShowsItsAxisWhileSelected) {
    LevelItem& crate = Crate({0, 0.5f, 0});
    auto& loose = Make<LevelWheel>("Wheel", {3, 0.5f, 0});
    auto& fixed = Make<LevelWheel>("Wheel", {0, 1.5f, 0});
    Steps(2);
    ASSERT_TRUE(fixed.TryApplyAutoAttach(&crate));
    // Reads the marker through its renderer's enabled flag; the axis object itself stays active.
    auto axis = [](LevelWheel& w) { return w.GetObject().GetComponentInChildren<engine::MeshRenderer>()->Enabled(); };
    // Deselecting both first gives them a known hidden state, so the later change comes from
    // Select alone.
    loose.Deselect();
    fixed.Deselect();
    EXPECT_FALSE(axis(loose));
    loose.Select();
    fixed.Select();
    EXPECT_TRUE(axis(loose));
    EXPECT_FALSE(axis(fixed));
    loose.Deselect();
    EXPECT_FALSE(axis(loose));
}

}  // namespace
