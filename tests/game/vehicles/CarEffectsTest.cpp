// What a car shows of how it is driven and struck: dents around the contact point by the tuning in force, brake and
// reversing lamps by the input, skid marks and tyre smoke by the wheels' slip and the handbrake.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/render/Mesh.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/ParticleSystem.h"
#include "game/vehicles/effects/CarDamageVisualization.h"
#include "game/vehicles/effects/CarLights.h"
#include "game/vehicles/effects/Skidmarks.h"
#include "game/vehicles/effects/WheelSkid.h"
#include "tests/game/vehicles/CarFixture.h"

using engine::Vec3;

namespace {

// The test car with its lamps, its dents on "Model/Car/Body Mesh/Body" and the wheel effects.
constexpr const char* EffectsCar = R"({
  "base": "Game/Prefabs/Test/Car",
  "components": {
    "PlayerCarController": {"WheelSkid": "Test/WheelSkid", "SkidMarkController": "Test/Skidmarks", "skidmarkWidth": 0.3},
    "CarDamageVisualization": {"OptionalMeshList": ["@Model/Car/Body Mesh/Body"]},
    "CarLights": {"_levelItemCar": "@.", "_carControl": "@."}
  },
  "children": [{"name": "Model", "children": [{"name": "Car", "children": [{"name": "Body Mesh", "children": [
    {"name": "Body", "components": {"MeshFilter": {}}, "children": [{"name": "CarEffects", "children": [
      {"name": "BaseLights", "children": [{"name": "LightL", "components": {"Light": {}}},
                                          {"name": "LightR", "components": {"Light": {}}}]},
      {"name": "ReverseLights", "children": [{"name": "LightL", "components": {"Light": {}}},
                                             {"name": "LightR", "components": {"Light": {}}}]}]}]}]}]}]}]
})";

class CarEffectsTest : public cartest::CarTest {
protected:
    // Stands in for taking the seat, which names the car's driver: the fixture's seat only raises the facade's
    // event, and the lamps and brake smoke ask whether the car has a driver.
    struct DriverWriter : LevelItemCar {
        static void Set(LevelItemCar& car, LevelEntity* driver) { car.*(&DriverWriter::_driver) = driver; }
    };
    static void SeatDriver(engine::Object& car) {
        LevelItemCar& item = *car.GetComponent<LevelItemCar>();
        DriverWriter::Set(item, &item);
        Seat(car);
    }
    static void LeaveDriver(engine::Object& car) {
        DriverWriter::Set(*car.GetComponent<LevelItemCar>(), nullptr);
        Leave(car);
    }
    void SetUp() override {
        CarTest::SetUp();
        Write("Test/Smoke.json", R"({"components": {"ParticleSystem": {"playOnAwake": false}, "TireSmoke": {}}})");
        Write("Test/WheelSkid.json", R"({"components": {"AudioSource": {"playOnAwake": false},
            "WheelSkid": {"_fastSmoke": "@Fast", "_slowSmoke": "@Slow"}},
            "children": [{"name": "Slow", "base": "Test/Smoke"}, {"name": "Fast", "base": "Test/Smoke"}]})");
        Write("Test/Skidmarks.json", R"({"components": {"Skidmarks": {}, "MeshRenderer": {}}})");
        Write("Game/Prefabs/Test/EffectsCar.json", EffectsCar);
    }
    engine::Object& EffectsCarAt(Vec3 at = {0, 0.85f, 0}) {
        engine::Object* o = world->Instantiate("Game/Prefabs/Test/EffectsCar", at, {1, 0, 0, 0}, &Master().GetObject());
        o->GetComponent<LevelItem>()->SetSpawnedFromUi();
        Steps(2);
        return *o;
    }
    static CarDamageVisualization& Dents(engine::Object& car) { return *car.GetComponent<CarDamageVisualization>(); }
    static engine::MeshFilter& BodyFilter(engine::Object& car) {
        return *car.Find("Model/Car/Body Mesh/Body")->GetComponent<engine::MeshFilter>();
    }
    // Gives the body a run-time mesh of the points, in the body object's space.
    static void BodyMesh(engine::Object& car, const std::vector<Vec3>& points) {
        engine::MeshData data;
        data.positions = points;
        for (size_t i = 0; i + 2 < points.size(); i += 3)
            data.indices.insert(data.indices.end(), {static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(i + 1),
                                                     static_cast<std::uint32_t>(i + 2)});
        BodyFilter(car).SetMesh(std::make_shared<engine::Mesh>(data, "Body"));
    }
    static const std::vector<Vec3>& BodyPoints(engine::Object& car) {
        return BodyFilter(car).GetMesh()->Data().positions;
    }
    static CarLights& Lights(engine::Object& car) { return *car.GetComponent<CarLights>(); }
    static bool Lit(engine::Object& car, const char* path) {
        return car.Find(std::string("Model/Car/Body Mesh/Body/CarEffects/") + path)->ActiveSelf();
    }
};

TEST_F(CarEffectsTest, AHeadOnHitDentsByThePlayersNumbersFallingOffToTheEdgeOfItsRadius) {
    engine::Object& car = EffectsCarAt();
    const Vec3 body = car.Find("Model/Car/Body Mesh/Body")->Position();
    // The contact at the nose, 2 m ahead of the car's position; points near it, 0.3 m off and at the 0.5 m edge.
    const Vec3 p = car.Position() + Vec3{0, 0, 2};
    const std::vector<Vec3> points{p - body + Vec3{0.01f, 0, 0}, p - body + Vec3{0.3f, 0, 0},
                                   p - body + Vec3{0, 0.5f, 0}, p - body + Vec3{0, 0, -1}};
    BodyMesh(car, points);
    float reported = -1;
    Dents(car).OnDamaged.AddCallback(car, [&reported](float f) { reported = f; });
    const Vec3 n{0, 0, -1};
    // The normal points at the car's position: strength 25 of 50, force 0.5, at the least impulse exactly: no dent.
    Dents(car).OnContact({0, 0, 25}, p, n, 7000);
    EXPECT_FLOAT_EQ(Dents(car).LastCollisionStrength(), 25);
    EXPECT_EQ(BodyPoints(car), points);
    EXPECT_EQ(reported, -1);
    const Vec3 velocityBefore = Body(car).Velocity();
    Dents(car).OnContact({0, 0, 25}, p, n, 7001);
    EXPECT_FLOAT_EQ(reported, 0.5f);
    const std::vector<Vec3>& dented = BodyPoints(car);
    EXPECT_NEAR(glm::distance(dented[0], points[0]), 0.25f * (1 - 0.0004f), 1e-4f) << "0.5 m x force 0.5";
    EXPECT_NEAR(dented[0].x - points[0].x, 0.25f, 1e-3f) << "away from the contact point";
    EXPECT_NEAR(glm::distance(dented[1], points[1]), 0.25f * (1 - 0.09f / 0.25f), 1e-4f);
    EXPECT_EQ(dented[2], points[2]) << "at the edge of the radius";
    EXPECT_EQ(dented[3], points[3]);
    // The kick of 25000 x force along the normal.
    EXPECT_LT(Body(car).Velocity().z - velocityBefore.z, -1);

    // A normal pointing away from the car: a negative strength, which clamps to no dent, no kick, no event.
    reported = -1;
    const std::vector<Vec3> before = BodyPoints(car);
    Dents(car).OnContact({0, 0, 25}, p, -n, 9000);
    EXPECT_LT(Dents(car).LastCollisionStrength(), 0);
    EXPECT_EQ(BodyPoints(car), before);
    EXPECT_EQ(reported, -1);
}

TEST_F(CarEffectsTest, ADentOutOfReachOfAMeshLeavesItSharedAndOneWithinReachDentsItsOwnCopy) {
    engine::Object& car = EffectsCarAt();
    const Vec3 body = car.Find("Model/Car/Body Mesh/Body")->Position();
    const Vec3 p = car.Position() + Vec3{0, 0, 2};
    // A corner just outside the 0.5 m radius: the box round the mesh is out of reach too.
    const std::vector<Vec3> points{p - body + Vec3{0.3f, 0.41f, 0}, p - body + Vec3{0.3f, 0.6f, 0},
                                   p - body + Vec3{0.9f, 0.41f, 0}};
    engine::MeshData data;
    data.positions = points;
    data.indices = {0, 1, 2};
    const auto shared = std::make_shared<engine::Mesh>(data, "Body");
    BodyFilter(car).SetMesh(shared);
    Dents(car).OnContact({0, 0, 40}, p, {0, 0, -1}, 9000);
    EXPECT_EQ(BodyFilter(car).RuntimeMesh(), shared.get()) << "nothing in reach: no copy";
    EXPECT_EQ(BodyPoints(car), points);
    // Struck nearer, the body gets its own copy and only that is dented.
    Dents(car).OnContact({0, 0, 40}, p + Vec3{0.3f, 0.3f, 0}, {0, 0, -1}, 9000);
    EXPECT_NE(BodyFilter(car).RuntimeMesh(), shared.get());
    EXPECT_NE(BodyPoints(car), points);
    EXPECT_EQ(shared->Data().positions, points);
}

TEST_F(CarEffectsTest, AnAiCarDentsFromAboveItsOwnImpulseAndARepairRestoresTheExactVertices) {
    engine::Object& car = EffectsCarAt();
    const Vec3 body = car.Find("Model/Car/Body Mesh/Body")->Position();
    const Vec3 p = car.Position() + Vec3{0.5f, 0.2f, 2};
    std::vector<Vec3> points;
    for (int i = 0; i < 9; ++i) points.push_back(p - body + Vec3{0.1f * (i % 3), 0.1f * (i / 3), 0.05f * i});
    BodyMesh(car, points);
    car.GetComponent<LevelItemCar>()->AiIsEnable = true;
    EXPECT_FLOAT_EQ(Dents(car).CollisionImpulse(), 3500);
    EXPECT_FLOAT_EQ(Dents(car).MaxMoveDelta(), 1);
    Dents(car).OnContact({0, 0, 40}, p, {0, 0, -1}, 3400);
    EXPECT_EQ(BodyPoints(car), points);
    for (int hit = 0; hit < 3; ++hit) Dents(car).OnContact({0, 0, 40}, p + Vec3{0, 0.05f * hit, 0}, {0, 0, -1}, 3600);
    EXPECT_NE(BodyPoints(car), points);
    // The repair restores the health and, through it, the recorded vertices.
    car.GetComponent<LevelItemCar>()->RestoreHealth();
    EXPECT_EQ(BodyPoints(car), points);
    // Off, or on a car not fully simulated, nothing dents.
    Dents(car).SetActive(false);
    Dents(car).OnContact({0, 0, 40}, p, {0, 0, -1}, 9000);
    Dents(car).OnMeshForce(engine::Vec4{p, 1});
    EXPECT_EQ(BodyPoints(car), points);
}

TEST_F(CarEffectsTest, BrakeAndReversingLampsFollowTheInputAndTheMotion) {
    engine::Object& car = EffectsCarAt();
    ASSERT_EQ(Lights(car).LightCount(), 4);
    auto lamps = [&](bool brake, bool reverse) {
        EXPECT_EQ(Lit(car, "BaseLights/LightL"), brake);
        EXPECT_EQ(Lit(car, "BaseLights/LightR"), brake);
        EXPECT_EQ(Lit(car, "ReverseLights/LightL"), reverse);
        EXPECT_EQ(Lit(car, "ReverseLights/LightR"), reverse);
    };
    lamps(false, false);
    SeatDriver(car);
    Steps(100);
    lamps(false, false);
    {
        SCOPED_TRACE("rolling backward with reverse held");
        Drive(car, 60, 0, -1);
        EXPECT_LT(ForwardSpeed(car), -1);
        lamps(false, true);
    }
    {
        SCOPED_TRACE("braking forward");
        Drive(car, 150, 0, 1);
        Drive(car, 3, 0, -1);
        EXPECT_GT(ForwardSpeed(car), 1);
        lamps(true, false);
        Drive(car, 3, 0, 1, true);
        lamps(true, false);
    }
    {
        SCOPED_TRACE("standing over 2 s with reverse held");
        Drive(car, 300, 0, 0, true);
        Physics(car).CanAccelerate = false;
        Drive(car, 60, 0, -1);
        EXPECT_LT(std::abs(ForwardSpeed(car)), 0.3f);
        Drive(car, 80, 0, -1);
        lamps(true, false);
        Physics(car).CanAccelerate = true;
    }
    Drive(car, 3, 0, -1);
    LeaveDriver(car);
    Steps(1);
    lamps(false, false);
}

TEST_F(CarEffectsTest, MarksMergeCloseRestartFarWrapAndBuildOneQuadASection) {
    engine::Object& o = world->CreateObject("Marks");
    o.SetPosition({3, 0, 0});
    auto& marks = o.AddComponent<Dravik::Skidmarks>();
    Steps(1);
    EXPECT_EQ(o.Position(), Vec3{0.0f}) << "sections are world places";
    const Vec3 up{0, 1, 0};
    EXPECT_EQ(marks.AddSkidMark({0, 0, 0}, up, -0.1f, -1), -1);
    EXPECT_EQ(marks.AddSkidMark({0, 0, 0}, up, Dravik::Skidmarks::Colour32{0, 0, 0, 0}, -1), -1);
    int last = marks.AddSkidMark({0, 0, 0}, up, 1.5f, -1);
    EXPECT_EQ(last, 0);
    EXPECT_EQ(marks.Section(0).Colour[3], 255) << "opacity above 1 counts as 1";
    EXPECT_EQ(marks.MarksMesh(), nullptr) << "no mesh is held before a section is drawn";
    EXPECT_EQ(marks.AddSkidMark({0, 0, 0.2f}, up, 0.8f, last), last) << "closer than 0.25 m: merged";
    last = marks.AddSkidMark({0, 0, 0.5f}, up, 0.8f, last);
    ASSERT_EQ(last, 1);
    const auto& s = marks.Section(1);
    EXPECT_EQ(s.LastIndex, 0);
    EXPECT_EQ(s.Colour[3], 204);
    EXPECT_NEAR(s.Pos.y, 0.02f, 1e-6f);
    // Width 0.5 across the direction of travel; the first section takes the same edges about its own place.
    EXPECT_NEAR(glm::distance(s.Posl, s.Posr), 0.5f, 1e-5f);
    EXPECT_NEAR(s.Posl.z, 0.5f, 1e-5f);
    EXPECT_NEAR(std::abs(marks.Section(0).Posl.x), 0.25f, 1e-5f);
    EXPECT_NEAR(marks.Section(0).Posl.z, 0.5f, 1e-5f);
    const engine::MeshData& mesh = marks.MarksMesh()->Data();
    EXPECT_EQ(mesh.positions[4], marks.Section(0).Posl);
    EXPECT_EQ(mesh.positions[7], s.Posr);
    EXPECT_EQ((std::vector<std::uint32_t>(mesh.indices.begin() + 6, mesh.indices.begin() + 12)),
              (std::vector<std::uint32_t>{4, 6, 5, 6, 7, 5}));
    EXPECT_NEAR(mesh.colors[6].a, 0.8f, 0.01f);
    EXPECT_TRUE(o.GetComponent<engine::MeshRenderer>()->Enabled()) << "drawn from the first quad on";
    // A gap past about 0.79 m starts a new mark.
    const int restart = marks.AddSkidMark({0, 0, 1.4f}, up, 0.8f, last);
    EXPECT_EQ(marks.Section(restart).LastIndex, -1);
    // After 2048 sections the oldest is written over.
    int at = restart;
    for (int i = 0; i < Dravik::Skidmarks::MaxSkidMarks - 3; ++i)
        at = marks.AddSkidMark({0, 0, 1.4f + 0.3f * (i + 1)}, up, 1, at);
    EXPECT_EQ(at, Dravik::Skidmarks::MaxSkidMarks - 1);
    EXPECT_EQ(marks.AddSkidMark({0, 0, 1.4f + 0.3f * 2046}, up, 1, at), 0);
    EXPECT_EQ(marks.Section(0).LastIndex, Dravik::Skidmarks::MaxSkidMarks - 1);
}

TEST_F(CarEffectsTest, SlipAboveHalfMarksAndSmokesAndIsHeardOnlyAtSpeed) {
    // Parked, so that only what the test hands over drives the effect.
    engine::Object& car = EffectsCarAt();
    Dravik::PlayerCarController& p = Physics(car);
    Dravik::WheelSkid& skid = *p.wheelSkids[2];
    ASSERT_NE(skid.skidmarks.Get(), nullptr);
    EXPECT_FLOAT_EQ(skid.skidmarks->SkidmarkWidth, 0.3f);
    EXPECT_NEAR(skid.SlowSmoke()->GetObject().LocalPosition().y, -0.35f, 1e-5f) << "at the bottom of the wheel";
    auto frame = [&](float slip, Vec3 point) {
        skid.skidTotal = slip;
        skid.skidPoint = point;
        skid.normal = {0, 1, 0};
        Frames(1);
    };
    frame(0.5f, {0, 0, 0});
    EXPECT_EQ(skid.LastSkid(), -1);
    EXPECT_FALSE(skid.CurrentSmoke()->Smoke()->IsPlaying());
    EXPECT_TRUE(skid.SkidSound()->Mute());
    frame(0.8f, {0, 0, 0});
    frame(0.8f, {0, 0, 0.5f});
    ASSERT_GE(skid.LastSkid(), 0);
    EXPECT_EQ(skid.skidmarks->Section(skid.LastSkid()).Colour[3], 204);
    EXPECT_TRUE(skid.SlowSmoke()->Smoke()->IsPlaying());
    EXPECT_TRUE(skid.SkidSound()->Mute()) << "the body stands: not heard";
    Body(car).SetVelocity({0, 0, 16});
    frame(0.8f, {0, 0, 1});
    EXPECT_FALSE(skid.SkidSound()->Mute());
    EXPECT_NEAR(skid.SkidSound()->Volume(), 0.8f / 3 * skid.GlobalVolume(), 1e-5f);
    // Back to half: smoke and sound stop, and the mark resumes from where it was.
    const int kept = skid.LastSkid();
    frame(0.4f, {0, 0, 1.5f});
    EXPECT_FALSE(skid.SlowSmoke()->Smoke()->IsPlaying());
    EXPECT_TRUE(skid.SkidSound()->Mute());
    EXPECT_EQ(skid.LastSkid(), kept);
    frame(0, {0, 0, 1.5f});
    EXPECT_EQ(skid.LastSkid(), -1);
}

TEST_F(CarEffectsTest, TheHandbrakeMakesHalfDarkMarksAndFastSmokeSizedBySpeedOtherwise) {
    engine::Object& car = EffectsCarAt();
    SeatDriver(car);
    Steps(100);
    Dravik::WheelSkid& skid = *Physics(car).wheelSkids[0];
    engine::ParticleSystem& fast = *skid.FastSmoke()->Smoke();
    struct Case {
        float speed, alpha, size;
    };
    for (const Case c : {Case{150, 0.5f, 3}, Case{220, 1.2f, 4}, Case{80, 0, 2}}) {
        SCOPED_TRACE(c.speed);
        skid.AdaptForSpeed(c.speed);
        EXPECT_NEAR(fast.StartColor().a, c.alpha, 1e-5f);
        EXPECT_NEAR(fast.StartSize().x, c.size, 1e-5f);
        EXPECT_EQ(skid.CurrentSmoke(), c.speed < 100 ? skid.SlowSmoke() : skid.FastSmoke());
    }
    // A drift on the handbrake at speed: every wheel smokes fast and marks at alpha 127 whatever its slip.
    Drive(car, 200, 0, 1);
    ASSERT_GT(Control(car).Speed(), 10);
    Drive(car, 30, 0.6f, 1, true);
    for (const auto& w : Physics(car).wheelSkids) {
        EXPECT_TRUE(w->BrakeSmokeIsActive());
        EXPECT_TRUE(w->FastSmoke()->Smoke()->IsPlaying());
        ASSERT_GE(w->LastSkid(), 0);
        EXPECT_EQ(w->skidmarks->Section(w->LastSkid()).Colour[3], 127);
        EXPECT_FALSE(w->SkidSound()->Mute());
    }
    EXPECT_NEAR(fast.StartColor().a, 1, 1e-5f);
    // Released: brake smoke ends; leaving stops every smoke.
    Drive(car, 2, 0, 0);
    EXPECT_FALSE(skid.BrakeSmokeIsActive());
    EXPECT_FALSE(fast.IsPlaying());
    LeaveDriver(car);
    Steps(1);
    for (const auto& w : Physics(car).wheelSkids) EXPECT_FALSE(w->SlowSmoke()->Smoke()->IsPlaying());
}

TEST_F(CarEffectsTest, ACarLeftInTheMiddleOfASkidStopsSmokingAndMarking) {
    engine::Object& car = EffectsCarAt();
    SeatDriver(car);
    Steps(100);
    Drive(car, 200, 0, 1);
    // The last step's slip, as a hard skid leaves it, when the driver gets out.
    for (const auto& w : Physics(car).wheelSkids) w->skidTotal = 0.8f;
    LeaveDriver(car);
    Steps(5);
    for (const auto& w : Physics(car).wheelSkids) {
        EXPECT_FALSE(w->CurrentSmoke()->Smoke()->IsPlaying());
        EXPECT_EQ(w->LastSkid(), -1) << "no mark drawn on where the car stands";
    }
}

TEST_F(CarEffectsTest, RescalingRemakesTheEffectsAndADestroyedCarsWheelsHearNoVolumeChange) {
    engine::Object& car = EffectsCarAt();
    Seat(car);
    Steps(5);
    Dravik::PlayerCarController& p = Physics(car);
    engine::Ref<Dravik::WheelSkid> first = p.wheelSkids[0];
    engine::Ref<Dravik::Skidmarks> marks = first->skidmarks;
    EXPECT_TRUE(first->FastSmoke()->Smoke()->Prewarm()) << "prepared for a driver";
    car.SetLocalScale(Vec3{0.5f});
    Steps(2);
    EXPECT_EQ(first.Get(), nullptr);
    EXPECT_EQ(marks.Get(), nullptr);
    ASSERT_NE(p.wheelSkids[0].Get(), nullptr);
    EXPECT_FALSE(p.wheelSkids[0]->Enabled()) << "a toy car has flames, not smoke";
    EXPECT_TRUE(p.wheelSkids[0]->GetComponent<engine::AudioSource>()->Mute());
    engine::Ref<Dravik::Skidmarks> toyMarks = p.wheelSkids[0]->skidmarks;
    world->Destroy(car);
    Steps(2);
    EXPECT_EQ(toyMarks.Get(), nullptr) << "the marks go with their car";
    // The wheels' subscriptions went with them: a volume change reaches nothing of that car.
    Vexmor::GameManager* manager = Vexmor::GameManager::Of(*world);
    ASSERT_NE(manager, nullptr);
    Vexmor::ChangeSoundSettingsEvent change;
    manager->GameEvents().Publish(change);
    Steps(1);
}

}  // namespace
