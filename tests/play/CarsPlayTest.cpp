// Cars in the real game: every catalogue car spawns and stands still on its idle collider, the town has a parked car
// beside the player's start and the yard has one; seated by the editor's testing key and driven through its input
// facade, each kind runs straight, shifts up through its gears, turns the way it is steered and stays on its wheels.
// Pictures of each car parked and from behind while driving are written when TERVANSK_SHOTS names a folder.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/ai/CharacterAi.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "game/vehicles/CarExternalControl.h"
#include "game/vehicles/GearSystem.h"
#include "game/vehicles/LevelItemCar.h"
#include "game/vehicles/PlayerCarController.h"
#include "tests/play/PlayFixture.h"

namespace {

using engine::Vec3;

// Factory Street runs east along z -70; its eastbound lane is clear from the town's west ring to its east one.
constexpr float LaneZ = -72.5f;
constexpr float LaneStartX = -185;

class CarsPlayTest : public playtest::PlayTest {
protected:
    // A map that has finished loading and is in play.
    void Open(const std::string& scene, engine::PlatformKind platform = engine::PlatformKind::Desktop) {
        StoreFpsTested();
        Launch(scene, platform);
        // The town's people hold still, so that none walks into where the car tests press or drive.
        std::vector<CharacterAi*> people;
        driver->World().FindAll(people, true);
        for (CharacterAi* ai : people) ai->SetEnable(false);
        Wait(2);
        ASSERT_EQ(Ask({{"do", "status"}})["mode"], "Play");
    }
    std::vector<std::string> VehicleIds(bool* oneFree = nullptr) {
        std::vector<std::string> ids;
        const Json catalogue = Ask({{"do", "catalogue"}});
        for (const Json& item : catalogue["items"])
            if (item["category"] == "Vehicles") {
                ids.push_back(item["id"].get<std::string>());
                if (oneFree && item["cost"] == 0) *oneFree = true;
            }
        return ids;
    }
    // A catalogue car set down with the floor of its idle box on the ground point and its nose along forward.
    engine::Object& Spawn(const std::string& id, Vec3 ground, Vec3 forward) {
        const Json answer = Ask({{"do", "spawn"}, {"item", id}, {"at", {ground.x, ground.y + 2, ground.z}}});
        engine::Object* car = driver->ObjectOf(answer["id"].get<std::uint64_t>());
        EXPECT_NE(car, nullptr) << answer.dump();
        car->SetForward(forward);
        car->SetPosition(ground + Vec3{0, MountHeight(*car), 0});
        return *car;
    }
    // The height of the suspension mounts over the floor of the idle box.
    static float MountHeight(engine::Object& car) {
        engine::Collider& box = *car.GetComponent<Dravik::PlayerCarController>()->IdleCollider();
        return car.Position().y - box.GetBounds().min.y;
    }
    void Frames(int n) { Ask({{"do", "wait"}, {"frames", n}}); }
    void Shot(const std::string& name) {
        if (const char* dir = std::getenv("TERVANSK_SHOTS"))
            Ask({{"do", "shot"}, {"file", std::string(dir) + "/" + name + ".png"}});
    }
    engine::Object& Player() { return One<LevelItemPlayer>()->GetObject(); }
    // Stands the player at the point and turns the view onto the target.
    void LookFrom(Vec3 at, Vec3 target) {
        Ask({{"do", "place"}, {"id", IdOf(Player())}, {"at", {at.x, at.y, at.z}}});
        Frames(2);
        Ask({{"do", "aim"}, {"at", {target.x, target.y, target.z}}});
    }
    static std::uint64_t IdOf(const engine::Object& o) { return playtest::PlayDriver::IdOf(o); }

    static CarExternalControl& Control(engine::Object& car) { return *car.GetComponent<CarExternalControl>(); }
    static engine::Rigidbody& Body(engine::Object& car) { return *car.GetComponent<engine::Rigidbody>(); }
    static float SpeedKmh(engine::Object& car) { return Control(car).Speed(); }
    // One frame with the driver's input written first, as the driving input does.
    void Drive(engine::Object& car, float steer, float throttle) {
        Control(car).SetInput(steer, throttle, false);
        Frames(1);
    }
    static float Degrees(Vec3 a, Vec3 b) {
        a.y = b.y = 0;
        return glm::degrees(std::acos(glm::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
    }
};

TEST_F(CarsPlayTest, EveryCatalogueCarSpawnsAndStandsStillOnItsIdleCollider) {
    Open("Tervansk");
    bool oneFree = false;
    const std::vector<std::string> ids = VehicleIds(&oneFree);
    ASSERT_GE(ids.size(), 3u);
    EXPECT_TRUE(oneFree);
    std::vector<engine::Object*> cars;
    for (size_t i = 0; i < ids.size(); ++i)
        cars.push_back(&Spawn(ids[i], {LaneStartX + 12.0f * i, 0, LaneZ}, {1, 0, 0}));
    Frames(60);
    std::vector<Vec3> settled;
    for (engine::Object* car : cars) settled.push_back(car->Position());
    Frames(120);
    for (size_t i = 0; i < cars.size(); ++i) {
        engine::Object& car = *cars[i];
        SCOPED_TRACE(ids[i]);
        auto& physics = *car.GetComponent<Dravik::PlayerCarController>();
        EXPECT_FALSE(physics.IsRunning());
        EXPECT_TRUE(physics.IdleCollider()->Enabled());
        EXPECT_LT(glm::length(Body(car).Velocity()), 0.05f);
        EXPECT_LT(glm::distance(car.Position(), settled[i]), 0.02f);
        EXPECT_GT(car.Up().y, 0.995f);
        // The tree the car's parts look for, whatever a kind overrides.
        engine::Object& model = car.Find("Model")->Child(0);
        for (const char* path :
             {"Body Mesh/Body/CarEffects/FireContainer/WavyFireMega", "Body Mesh/Body/CarEffects/GroundedSmoke",
              "Body Mesh/Body/CarEffects/BaseLights/LightL", "Body Mesh/Body/CarEffects/BaseLights/LightR",
              "Body Mesh/Body/CarEffects/ReverseLights/LightL", "Body Mesh/Body/CarEffects/ReverseLights/LightR",
              "Wheels/wheel FL/wheel mesh FL", "Wheels/wheel FR/wheel mesh FR", "Wheels/wheel RL/wheel mesh RL",
              "Wheels/wheel RR/wheel mesh RR"})
            EXPECT_NE(model.Find(path), nullptr) << path;
        EXPECT_NE(model.Find("Body Mesh/Body")->GetComponent<engine::MeshRenderer>(), nullptr);
        for (const engine::Ref<engine::Object>& wheel : physics.Wheels)
            EXPECT_NE(wheel->Child(0).Child(0).GetComponent<engine::MeshRenderer>(), nullptr) << wheel->Name();
        EXPECT_EQ(physics.VehicleBody.Get(), model.Find("Body Mesh"));
        EXPECT_NE(car.Find("Body Collider")->GetComponent<engine::Collider>(), nullptr);
        EXPECT_TRUE(car.Find("DetectCollider")->GetComponent<engine::Collider>()->IsTrigger());
        EXPECT_NE(car.Find("ShadowUrp")->GetComponent<engine::MeshRenderer>(), nullptr);
        // The wheels rest on the road where the box does.
        for (const engine::Ref<engine::Object>& wheel : physics.Wheels)
            EXPECT_NEAR(wheel->Position().y - physics.wheelRadius, car.Position().y - MountHeight(car), 0.03f);
    }
    const Vec3 eye = cars[0]->Position() + Vec3{-3, 0.8f, 7};
    LookFrom(eye, cars[1]->Position());
    Shot("cars-parked");
}

TEST_F(CarsPlayTest, TheFreeCarIsPlacedFromTheCataloguesCarsTabAndStandsOnItsWheels) {
    Open("Tervansk");
    Key("Escape");
    Wait(1.5);
    ASSERT_EQ(Ask({{"do", "status"}})["mode"], "Edit");
    // The view is dragged off the player, so that the car is set down on open paving.
    const auto mouse = [this](const Json& request) {
        Ask(request);
        Frames(1);
    };
    mouse({{"do", "mouse"}, {"at", {900, 560}}});
    mouse({{"do", "mouse"}, {"button", 0}, {"state", "down"}});
    for (int i = 1; i <= 10; ++i) mouse({{"do", "mouse"}, {"at", {900 - 40 * i, 560}}});
    mouse({{"do", "mouse"}, {"button", 0}, {"state", "up"}});
    Wait(0.6);
    Click("Cars");
    Wait(0.3);
    Shot("cars-catalogue");
    ASSERT_TRUE(HasControl("Hatchback"));
    Click("Hatchback");
    Wait(0.3);
    Click("Place");
    Wait(0.3);
    Click("Cancel");
    Wait(1);
    LevelItemCar* placed = nullptr;
    std::vector<LevelItemCar*> cars;
    driver->World().FindAll(cars, false);
    for (LevelItemCar* c : cars)
        if (c->SpawnedFromUi()) placed = c;
    ASSERT_NE(placed, nullptr);
    Key("Escape");
    Wait(3);
    engine::Object& car = placed->GetObject();
    EXPECT_LT(glm::length(Body(car).Velocity()), 0.05f);
    EXPECT_GT(car.Up().y, 0.995f);
    Ask({{"do", "aim"}, {"id", IdOf(car)}});
    Shot("cars-placed");
}

TEST_F(CarsPlayTest, ACarIsParkedBesideTheTownStartFacingTheOpenRoadAndTheYardHasOne) {
    Open("Tervansk");
    const Vec3 start = Player().Position();
    engine::Object* near = nullptr;
    std::vector<LevelItemCar*> cars;
    driver->World().FindAll(cars, false);
    for (LevelItemCar* c : cars)
        if (glm::distance(c->GetObject().Position(), start) < 10) near = &c->GetObject();
    ASSERT_NE(near, nullptr);
    // The square's south gap onto Factory Street lies ahead of it, with nothing in the way.
    EXPECT_LT(near->Forward().z, -0.95f);
    EXPECT_GT(cars.size(), 3u) << "parked cars on the town's streets";
    Open("Yard");
    EXPECT_NE(One<LevelItemCar>(), nullptr);
}

TEST_F(CarsPlayTest, EachKindRunsStraightAndShiftsUpThroughItsGears) {
    Open("Tervansk", engine::PlatformKind::Editor);
    for (const std::string& id : VehicleIds()) {
        SCOPED_TRACE(id);
        engine::Object& car = Spawn(id, {LaneStartX, 0, LaneZ}, {1, 0, 0});
        Frames(30);
        Key("L");
        Frames(5);
        ASSERT_TRUE(car.GetComponent<Dravik::PlayerCarController>()->IsRunning());
        LookFrom(car.Position() + Vec3{-9, 1, 0}, car.Position() + Vec3{60, -2, 0});
        auto& gears = *car.GetComponent<Dravik::GearSystem>();
        int topGear = 0;
        float offLane = 0, offHeading = 0, topSpeed = 0;
        for (int frame = 0; frame < 60 * 20 && car.Position().x < 175; ++frame) {
            Drive(car, 0, 1);
            topGear = std::max(topGear, gears.currentGear);
            topSpeed = std::max(topSpeed, SpeedKmh(car));
            offLane = std::max(offLane, std::abs(car.Position().z - LaneZ));
            offHeading = std::max(offHeading, Degrees(car.Forward(), {1, 0, 0}));
            // The player keeps up behind, as a driver would be with the car: what is far from the player sleeps.
            if (frame % 20 == 0) {
                Ask({{"do", "place"}, {"id", IdOf(Player())}, {"at", {car.Position().x - 9, 1.2f, LaneZ}}});
                if (frame == 160) Shot("car-driving-" + id);
            }
        }
        EXPECT_EQ(topGear, 5) << "top speed " << topSpeed;
        EXPECT_LT(offLane, 1.0f);
        EXPECT_LT(offHeading, 3.0f);
        EXPECT_GT(car.Up().y, 0.95f);
        driver->World().Destroy(car);
        Frames(2);
    }
}

TEST_F(CarsPlayTest, EachKindTurnsTheWayItIsSteeredWithoutRollingOver) {
    Open("ProvingGround", engine::PlatformKind::Editor);
    for (const std::string& id : VehicleIds()) {
        for (float steer : {1.0f, -1.0f}) {
            SCOPED_TRACE(id + (steer > 0 ? " right" : " left"));
            // The open east half of the pad, heading north; a right turn sweeps toward the east fence.
            engine::Object& car = Spawn(id, {steer > 0 ? 25.0f : 45.0f, 0, -50}, {0, 0, 1});
            Frames(30);
            Key("L");
            for (int frame = 0; frame < 60 * 6 && SpeedKmh(car) < 35; ++frame) Drive(car, 0, 1);
            EXPECT_GE(SpeedKmh(car), 35);
            const Vec3 before = car.Forward(), right = car.Right();
            float lowestUp = 1;
            for (int frame = 0; frame < 90; ++frame) {
                Drive(car, steer, 0.3f);
                lowestUp = std::min(lowestUp, car.Up().y);
            }
            const Vec3 after = car.Forward();
            EXPECT_GT(glm::dot(after, right) * steer, 0.3f) << "turned by " << Degrees(before, after);
            EXPECT_GT(lowestUp, 0.9f) << "leaned over";
            driver->World().Destroy(car);
            Frames(2);
        }
    }
}

}  // namespace
