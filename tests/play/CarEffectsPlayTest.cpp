// A car's effects in the real game: driven down an open street through its input facade, a hard handbrake stop
// and a drift leave dark marks and tyre smoke, the lamps follow braking and reversing, and a crash into a wall
// dents the body. Pictures of the drift, the lamps and the dent are written when TERVANSK_SHOTS names a folder.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeColliders.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/ParticleSystem.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "game/vehicles/CarExternalControl.h"
#include "game/vehicles/LevelItemCar.h"
#include "game/vehicles/PlayerCarController.h"
#include "game/vehicles/effects/CarDamageVisualization.h"
#include "game/vehicles/effects/CarLights.h"
#include "game/vehicles/effects/Skidmarks.h"
#include "game/vehicles/effects/WheelSkid.h"
#include "tests/play/PlayFixture.h"

namespace {

using engine::Vec3;

// Factory Street's eastbound lane, clear from the town's west ring to its east one.
constexpr float LaneZ = -72.5f;
constexpr float LaneStartX = -185;

class CarEffectsPlayTest : public playtest::PlayTest {
protected:
    // Stands in for taking the seat, which names the car's driver, until getting in is part of the game: the
    // lamps and the brake smoke ask whether the car has a driver.
    struct DriverWriter : LevelItemCar {
        static void Set(LevelItemCar& car, LevelEntity* driver) { car.*(&DriverWriter::_driver) = driver; }
    };

    void SetUp() override {
        PlayTest::SetUp();
        StoreFpsTested();
        Launch("Tervansk");
        Wait(2);
        ASSERT_EQ(Ask({{"do", "status"}})["mode"], "Play");
        const Json answer = Ask({{"do", "spawn"}, {"item", "Hatchback"}, {"at", {LaneStartX, 2, LaneZ}}});
        car = driver->ObjectOf(answer["id"].get<std::uint64_t>());
        ASSERT_NE(car, nullptr);
        car->SetForward({1, 0, 0});
        Frames(60);
        LevelItemCar& item = *car->GetComponent<LevelItemCar>();
        DriverWriter::Set(item, &item);
        Control().OnDriverChanged.Invoke(&item);
        Frames(5);
        ASSERT_TRUE(Physics().IsRunning());
    }
    void Frames(int n) { Ask({{"do", "wait"}, {"frames", n}}); }
    void Shot(const std::string& name) {
        if (const char* dir = std::getenv("TERVANSK_SHOTS"))
            Ask({{"do", "shot"}, {"file", std::string(dir) + "/" + name + ".png"}});
    }
    CarExternalControl& Control() { return *car->GetComponent<CarExternalControl>(); }
    Dravik::PlayerCarController& Physics() { return *car->GetComponent<Dravik::PlayerCarController>(); }
    float Speed() { return Control().Speed(); }
    float ForwardSpeed() { return glm::dot(car->GetComponent<engine::Rigidbody>()->Velocity(), car->Forward()); }
    void Drive(int frames, float steer, float throttle, bool handbrake = false) {
        for (int i = 0; i < frames; ++i) {
            Control().SetInput(steer, throttle, handbrake);
            Frames(1);
        }
    }
    // The player stands off the car and looks at it, as one watching from the kerb; the offset is in the car's
    // own axes (x right, z forward). Frames pass while the view turns, with the input held.
    void LookAtCar(Vec3 offset, float throttle = 0, bool handbrake = false) {
        engine::Object& player = One<LevelItemPlayer>()->GetObject();
        const Vec3 at = car->TransformPoint(offset);
        Ask({{"do", "place"}, {"id", playtest::PlayDriver::IdOf(player)}, {"at", {at.x, at.y, at.z}}});
        Drive(2, 0, throttle, handbrake);
        const Vec3 target = car->Position();
        Ask({{"do", "aim"}, {"at", {target.x, target.y - 0.3f, target.z}}});
        Drive(10, 0, throttle, handbrake);
    }
    Dravik::Skidmarks& Marks() { return *Physics().wheelSkids[0]->skidmarks; }
    int Smoke() {
        int n = 0;
        for (const auto& skid : Physics().wheelSkids)
            n += skid->FastSmoke()->Smoke()->ParticleCount() + skid->SlowSmoke()->Smoke()->ParticleCount();
        return n;
    }
    bool Lamp(const char* path) {
        return car->Find(std::string("Model/Car/Body Mesh/Body/CarEffects/") + path)->ActiveSelf();
    }

    engine::Object* car = nullptr;
};

TEST_F(CarEffectsPlayTest, AHardHandbrakeStopAndADriftLeaveMarksAndSmoke) {
    Drive(150, 0, 1);
    ASSERT_GT(Speed(), 40);
    const int launch = Marks().MarkIndex();
    // The hard stop: every wheel smokes and marks at half darkness while the car slides on.
    Drive(40, 0, 0, true);
    EXPECT_GT(Marks().MarkIndex(), launch + 8);
    EXPECT_EQ(Marks().Section(Marks().MarkIndex() - 1).Colour[3], 127);
    EXPECT_GT(Smoke(), 20);
    // Seen from the road ahead as it slides toward the camera in its smoke.
    engine::Object& player = One<LevelItemPlayer>()->GetObject();
    const Vec3 ahead = car->TransformPoint({3, 1.2f, 22});
    Ask({{"do", "place"}, {"id", playtest::PlayDriver::IdOf(player)}, {"at", {ahead.x, ahead.y, ahead.z}}});
    Drive(1, 0, 0, true);
    const Vec3 sliding = car->Position();
    Ask({{"do", "aim"}, {"at", {sliding.x, sliding.y, sliding.z}}});
    Drive(1, 0, 0, true);
    Shot("car-brake-smoke");
    Drive(30, 0, 0);
    for (const auto& skid : Physics().wheelSkids) EXPECT_FALSE(skid->BrakeSmokeIsActive());
    // Off again, and a drift: the handbrake pulled in a fast turn swings the tail out.
    Drive(150, 0, 1);
    const int before = Marks().MarkIndex();
    float widest = 0;
    for (int frame = 0; frame < 40; ++frame) {
        Drive(1, 0.8f, 1, true);
        widest = std::max(widest, Physics().driftAngle);
    }
    EXPECT_GT(Marks().MarkIndex(), before + 8);
    EXPECT_GT(Smoke(), 20);
    EXPECT_GT(widest, 10) << "the tail swung out";
    // Seen from behind where the drift began, while the smoke hangs over the marks.
    Drive(20, 0, -1);
    const Vec3 began = Marks().Section(before).Pos;
    Vec3 back = began - car->Position();
    back.y = 0;
    const Vec3 eye = began + glm::normalize(back) * 5.0f + Vec3{0, 2.5f, 0};
    Ask({{"do", "place"}, {"id", playtest::PlayDriver::IdOf(player)}, {"at", {eye.x, eye.y, eye.z}}});
    Frames(2);
    const Vec3 middle = (began + car->Position()) * 0.5f;
    Ask({{"do", "aim"}, {"at", {middle.x, middle.y, middle.z}}});
    Shot("car-drift");
}

TEST_F(CarEffectsPlayTest, TheLampsShowBrakingAndReversing) {
    Drive(100, 0, 1);
    Drive(4, 0, -1);
    EXPECT_TRUE(Lamp("BaseLights/LightL"));
    EXPECT_FALSE(Lamp("ReverseLights/LightL"));
    // Brought to a stand on the brake, then held on the handbrake: past 2 s at a stand the brake lamps are lit.
    for (int frame = 0; frame < 300 && ForwardSpeed() > 0.3f; ++frame) Drive(1, 0, -1);
    Drive(160, 0, 0, true);
    EXPECT_TRUE(Lamp("BaseLights/LightR"));
    LookAtCar({-1.5f, 1.4f, -6}, 0, true);
    Shot("car-brake-lamps");
    Drive(25, 0, -1);
    ASSERT_LT(ForwardSpeed(), -1);
    EXPECT_TRUE(Lamp("ReverseLights/LightR"));
    EXPECT_FALSE(Lamp("BaseLights/LightR"));
    // Backing off slowly, watched from behind beside its path.
    LookAtCar({-3, 1.6f, -18}, -0.3f);
    EXPECT_TRUE(Lamp("ReverseLights/LightL"));
    EXPECT_FALSE(Lamp("BaseLights/LightL"));
    Shot("car-reverse-lamps");
    Drive(10, 0, -1);
    // Rolling back with nothing held still shows reverse; leaving puts every lamp out.
    Drive(5, 0, 0);
    EXPECT_TRUE(Lamp("ReverseLights/LightR"));
    EXPECT_FALSE(Lamp("BaseLights/LightR"));
    DriverWriter::Set(*car->GetComponent<LevelItemCar>(), nullptr);
    Control().OnDriverChanged.Invoke(nullptr);
    Frames(1);
    for (const char* lamp : {"ReverseLights/LightL", "ReverseLights/LightR", "BaseLights/LightL", "BaseLights/LightR"})
        EXPECT_FALSE(Lamp(lamp)) << lamp;
}

TEST_F(CarEffectsPlayTest, ACrashIntoAWallDentsTheBodyAndARepairTakesTheDentAway) {
    // A wall across the lane ahead.
    engine::World& world = driver->World();
    engine::Object& wall = world.CreateObject("Wall");
    wall.SetPosition({car->Position().x + 45, 1.5f, LaneZ});
    wall.SetLocalScale({1, 3, 8});
    wall.AddComponent<engine::BoxCollider>();
    wall.AddComponent<engine::MeshFilter>().SetModelPath("models/slab.glb");
    wall.AddComponent<engine::MeshRenderer>();
    float hardest = 0;
    auto& dents = *car->GetComponent<CarDamageVisualization>();
    dents.OnDamaged.AddCallback(*car, [&hardest](float f) { hardest = std::max(hardest, f); });
    for (int frame = 0; frame < 60 * 6 && hardest == 0; ++frame) Drive(1, 0, 1);
    EXPECT_GT(hardest, 0.2f) << "at " << Speed() << " km/h";
    Drive(60, 0, -1);
    LookAtCar({2.6f, 1.4f, 4.5f}, 0, true);
    Shot("car-dented");
    engine::MeshFilter& body = *car->Find("Model/Car/Body Mesh/Body")->GetComponent<engine::MeshFilter>();
    const std::vector<Vec3> dented = body.Model()->parts.front().mesh->Data().positions;
    dents.ResetVisualChanges();
    EXPECT_NE(body.Model()->parts.front().mesh->Data().positions, dented) << "the body was bent";
}

}  // namespace
