// What the model shows: wheels that spin, steer, slip and sit on the ground, a body that leans, and toy cars with
// flame wheels; and how a car is rescaled.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/physics/Collision.h"
#include "engine/render/scene/ParticleSystem.h"
#include "game/vehicles/CustomBodyFriction.h"
#include "tests/game/vehicles/CarFixture.h"

using cartest::CarTest;

namespace {
int Flames(engine::Object& wheel) {
    std::vector<engine::ParticleSystem*> all;
    wheel.GetComponentsInChildren(all, true);
    int n = 0;
    for (auto* ps : all) n += !ps->GetObject().IsDestroying();
    return n;
}
// The wheel mesh's turn about its axle, in degrees.
float Roll(engine::Object& mesh) {
    const engine::Quat q = mesh.LocalRotation();
    return 2 * std::atan2(q.x, q.w) * engine::math::Rad2Deg;
}
}  // namespace

TEST_F(CarTest, WheelsSpinWithTheThrottleAndRollWithTheCarAndTheirSlipFollows) {
    engine::Object& car = SettledCar();
    Dravik::PlayerCarController& p = Physics(car);
    engine::Object& mesh = p.Wheels[2]->Child(0);
    // Pressed at a standstill, the wheel spins without rolling: full slip, which the skid follows by 0.05 a step.
    float last = p.skidTotal[2];
    for (int i = 0; i < 10; ++i) {
        Drive(car, 1, 0, 1);
        EXPECT_LE(p.skidTotal[2] - last, 0.05f + 1e-6f) << i;
        last = p.skidTotal[2];
    }
    EXPECT_NEAR(p.forwardSlip[2], 1, 0.01f);
    EXPECT_GT(p.skidTotal[2], 0.2f);
    const float before = Roll(mesh);
    Drive(car, 1, 0, 1);
    EXPECT_NE(Roll(mesh), before);
    Drive(car, 100, 0, 1);
    // Coasting, the slip is nine rolls over the full-speed spin: 9 v / top speed.
    Drive(car, 5, 0, 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(p.forwardSlip[i], std::min(1.0f, 9 * ForwardSpeed(car) / p.MaxSpeed), 0.02f) << i;
    // A roll of one step is the distance over the radius.
    const float a = Roll(mesh);
    Drive(car, 1, 0, 0);
    const float expected = ForwardSpeed(car) * 0.02f / p.wheelRadius * engine::math::Rad2Deg;
    EXPECT_NEAR(std::abs(engine::math::DeltaAngle(a, Roll(mesh))), expected, expected * 0.05f);
    EXPECT_EQ(mesh.LocalPosition(), engine::Vec3(0));
    // The front wheels steer; the rear ones do not.
    Drive(car, 30, 1, 0);
    EXPECT_GT(p.Wheels[0]->LocalEulerAngles().y, 0.5f);
    EXPECT_LT(engine::math::Angle(p.Wheels[2]->LocalRotation(), engine::Quat(1, 0, 0, 0)), 0.01f);
}

TEST_F(CarTest, AWheelOffTheGroundSinksToFullTravelAndLosesItsSkid) {
    engine::Object& car = SettledCar();
    Dravik::PlayerCarController& p = Physics(car);
    Drive(car, 20, 0, 1);
    ASSERT_GT(p.skidTotal[0], 0);
    const float grounded = p.Wheels[0]->LocalPosition().y;
    car.SetPosition(car.Position() + engine::Vec3(0, 3, 0));
    Drive(car, 1, 0, 1);
    EXPECT_EQ(p.skidTotal[0], 0);
    const float hanging = p.wheelRadius - p.MaxSpringDistance;
    EXPECT_NEAR(p.Wheels[0]->LocalPosition().y, grounded + (hanging - grounded) * 0.05f, 1e-4f);
}

TEST_F(CarTest, BrakingLeansTheBodyNoseDownWithinItsLimit) {
    engine::Object& car = SettledCar();
    Dravik::PlayerCarController& p = Physics(car);
    Drive(car, 100, 0, 1);
    Drive(car, 40, 0, -1);
    const engine::Vec3 lean = p.VehicleBody->LocalEulerAngles();
    EXPECT_GT(lean.x, 0.5f);
    EXPECT_LE(lean.x, p.forwardBodyTilt + 1e-3f);
}

TEST_F(CarTest, ScalingUpStiffensAndWeighsTheCarAndScalingBackKeepsThat) {
    engine::Object& car = MakeCar();
    Steps(2);
    Dravik::PlayerCarController& p = Physics(car);
    const float mass = Body(car).Mass();
    car.SetLocalScale(engine::Vec3(2));
    Steps(1);
    EXPECT_EQ(p.Scale, 2);
    EXPECT_NEAR(Body(car).Mass(), 3 * mass, 1e-3f);
    EXPECT_EQ(p.HardPoints[0]->Parent()->LocalPosition(), engine::Vec3(0, -0.4f, 0));
    // Its springs, stiffened to 2 × 2 × springForce, carry the heavier car less compressed than one spring would.
    // Seated and set down between where these springs and springs half as stiff would carry it.
    Seat(car);
    car.SetPosition({0, 1.95f, 0});
    Body(car).SetVelocity(engine::Vec3(0));
    Steps(300);
    ASSERT_TRUE(p.GroundedProperty());
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(p.offset_Prev[i], std::sqrt(3 * mass * 9.81f / (4 * 4 * p.springForce)), 0.02f) << i;
    car.SetLocalScale(engine::Vec3(1));
    Steps(1);
    EXPECT_EQ(p.Scale, 1);
    EXPECT_NEAR(Body(car).Mass(), 3 * mass, 1e-3f);
    EXPECT_EQ(p.HardPoints[0]->Parent()->LocalPosition(), engine::Vec3(0, -0.4f, 0));
}

TEST_F(CarTest, AToyCarHasOneFlamePerWheelHoweverOftenItIsScaledAndSpinsItsWheels) {
    engine::Object& car = MakeCar();
    Steps(2);
    Dravik::PlayerCarController& p = Physics(car);
    const engine::Vec3 idle = p.IdleCollider()->GetObject().LocalScale();
    for (float s : {0.8f, 0.6f, 0.5f}) {
        car.SetLocalScale(engine::Vec3(s));
        Steps(1);
    }
    Steps(1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Flames(*p.Wheels[i]), 1) << i;
    Seat(car);
    EXPECT_EQ(p.IdleCollider()->GetObject().LocalScale(), idle);
    engine::Object& mesh = p.Wheels[1]->Child(0);
    const float yaw = mesh.LocalEulerAngles().y;
    Steps(10);
    // 400 degrees a second about its own yaw, laid on its side.
    EXPECT_NEAR(engine::math::DeltaAngle(yaw, mesh.LocalEulerAngles().y), 80, 0.5f);
    EXPECT_NEAR(mesh.LocalEulerAngles().z, 90, 0.01f);
    Leave(car);
    EXPECT_EQ(p.IdleCollider()->GetObject().LocalScale(), idle * engine::Vec3(1, 3, 1));
    car.SetLocalScale(engine::Vec3(1));
    Steps(2);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Flames(*p.Wheels[i]), 0) << i;
}

TEST_F(CarTest, TheBodyRubsHarderOnItsRoofInTheAirThanOnItsWheels) {
    engine::Object& car = MakeCar();
    Steps(2);
    auto& friction = *car.GetComponent<Dravik::CustomBodyFriction>();
    Dravik::PlayerCarController& p = Physics(car);
    engine::Collider& body = *car.Find("Body Collider")->GetComponent<engine::Collider>();
    EXPECT_EQ(body.Material().friction, 0.1f);
    EXPECT_EQ(body.Material().frictionCombine, engine::CombineMode::Minimum);
    EXPECT_EQ(body.Material().bounce, 0);
    engine::ContactInfo point;
    engine::Collision hit;
    hit.contacts = std::span<const engine::ContactInfo>(&point, 1);
    auto touch = [&](float localY) {
        point.point = car.TransformPoint({0, localY, 0});
        friction.OnCollisionEnter(hit);
        return body.Material().friction;
    };
    p.vehicleIsGrounded = false;
    EXPECT_EQ(touch(0.7f), 0.5f);
    EXPECT_EQ(touch(-0.3f), 0.1f);
    EXPECT_EQ(touch(0.7f), 0.5f);
    // Landing on its wheels brings the low friction back.
    p.SetGroundedProperty(true);
    EXPECT_EQ(body.Material().friction, 0.1f);
    p.vehicleIsGrounded = true;
    EXPECT_EQ(touch(0.7f), 0.1f);
    // So does the end of the contact; one without points changes nothing.
    p.vehicleIsGrounded = false;
    EXPECT_EQ(touch(0.7f), 0.5f);
    hit.contacts = {};
    friction.OnCollisionEnter(hit);
    EXPECT_EQ(body.Material().friction, 0.5f);
    friction.OnCollisionExit(hit);
    EXPECT_EQ(body.Material().friction, 0.1f);
}
