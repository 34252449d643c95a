#pragma once
// A small drivable car on a wide flat ground: a body, an idle collider, four suspension mounts and four wheels with
// meshes, and the car's components. Wheel base 2.5 m, track 1.5 m, wheel radius 0.35 m, 1500 kg.

#include <string>

#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeColliders.h"
#include "game/vehicles/CarExternalControl.h"
#include "game/vehicles/GearSystem.h"
#include "game/vehicles/LevelItemCar.h"
#include "game/vehicles/PlayerCarController.h"
#include "tests/game/level/LevelFixture.h"

namespace cartest {

inline const char* CarTemplate = R"({
  "components": {
    "Rigidbody": {"mass": 1500},
    "LevelItemCar": {},
    "GearSystem": {},
    "CarExternalControl": {},
    "PlayerCarController": {
      "springForce": 20000, "Acceleration": 10, "wheelRadius": 0.35,
      "HardPoints": ["@HardPoints/HP FL", "@HardPoints/HP FR", "@HardPoints/HP RL", "@HardPoints/HP RR"],
      "Wheels": ["@Wheels/wheel FL", "@Wheels/wheel FR", "@Wheels/wheel RL", "@Wheels/wheel RR"],
      "VehicleBody": "@Body", "CenterOfMass_air": "@CenterOfMassAir", "_idleCollider": "@CarIdleCollider"
    },
    "CustomBodyFriction": {"_playerCarController": "@/", "bodyCollider": "@Body Collider", "LowerBodyFriction": 0.1}
  },
  "children": [
    {"name": "Body Collider", "position": [0, 0.4, 0], "components": {"BoxCollider": {"size": [1.6, 0.6, 4]}}},
    {"name": "CarIdleCollider", "position": [0, -0.2, 0], "components": {"BoxCollider": {"size": [1.6, 1.2, 3.8]}}},
    {"name": "HardPoints", "children": [
      {"name": "HP FL", "position": [-0.75, 0, 1.25]}, {"name": "HP FR", "position": [0.75, 0, 1.25]},
      {"name": "HP RL", "position": [-0.75, 0, -1.25]}, {"name": "HP RR", "position": [0.75, 0, -1.25]}]},
    {"name": "Wheels", "children": [
      {"name": "wheel FL", "position": [-0.75, -0.45, 1.25], "children": [{"name": "mesh FL"}]},
      {"name": "wheel FR", "position": [0.75, -0.45, 1.25], "children": [{"name": "mesh FR"}]},
      {"name": "wheel RL", "position": [-0.75, -0.45, -1.25], "children": [{"name": "mesh RL"}]},
      {"name": "wheel RR", "position": [0.75, -0.45, -1.25], "children": [{"name": "mesh RR"}]}]},
    {"name": "Body"},
    {"name": "CenterOfMassAir", "position": [0, -0.2, 0]}
  ]
})";

class CarTest : public leveltest::LevelTest {
protected:
    // The platform the world runs on.
    virtual engine::PlatformKind Platform() const { return engine::PlatformKind::Desktop; }

    void SetUp() override {
        LevelTest::SetUp();
        if (Platform() != engine::PlatformKind::Desktop) {
            // The same folders under a world of that platform, with a fresh manager.
            world.reset();
            engine::WorldSettings settings{(root / "content").string(), 1};
            settings.dataDir = (root / "data").string();
            settings.platform = Platform();
            world = std::make_unique<engine::World>(settings);
            preferences = &world->Preferences();
            audio = &world->AddSystem<engine::AudioSystem>(engine::AudioSettings{engine::AudioMode::Silent});
            StartGame();
        }
        engine::PhysicsSystem::Of(*world);
        Write("Game/Prefabs/Test/Car.json", CarTemplate);
        Write("CarElements/FlamethrowerCartoonyBlue.json", R"({"components": {"ParticleSystem": {}}})");
        OpenMap();
        engine::Object& ground = world->CreateObject("Ground");
        ground.SetPosition({0, -0.5f, 0});
        ground.AddComponent<engine::BoxCollider>().SetSize({2000, 1, 2000});
    }

    // A car whose wheels hang just above the ground.
    engine::Object& MakeCar(engine::Vec3 at = {0, 0.85f, 0}, engine::Quat rotation = {1, 0, 0, 0},
                            const char* path = "Game/Prefabs/Test/Car") {
        engine::Object* o = world->Instantiate(path, at, rotation, &Master().GetObject());
        o->GetComponent<LevelItem>()->SetSpawnedFromUi();
        return *o;
    }
    static Dravik::PlayerCarController& Physics(engine::Object& car) {
        return *car.GetComponent<Dravik::PlayerCarController>();
    }
    static CarExternalControl& Control(engine::Object& car) { return *car.GetComponent<CarExternalControl>(); }
    static Dravik::GearSystem& Gears(engine::Object& car) { return *car.GetComponent<Dravik::GearSystem>(); }
    static engine::Rigidbody& Body(engine::Object& car) { return *car.GetComponent<engine::Rigidbody>(); }
    // Seats the car itself, as the testing key does: the physics starts while the car's AI is off.
    static void Seat(engine::Object& car) { Control(car).OnDriverChanged.Invoke(car.GetComponent<LevelItemCar>()); }
    static void Leave(engine::Object& car) { Control(car).OnDriverChanged.Invoke(nullptr); }

    // Frames of one physics step each.
    void Steps(int n) { Frames(n, world->Time().FixedDeltaTime()); }
    // Steps with the driver's input written before each, as the driving input does.
    void Drive(engine::Object& car, int steps, float steer, float throttle, bool handbrake = false) {
        for (int i = 0; i < steps; ++i) {
            Control(car).SetInput(steer, throttle, handbrake);
            Steps(1);
        }
    }
    // A car seated and settled on its springs.
    engine::Object& SettledCar(engine::Vec3 at = {0, 0.85f, 0}, engine::Quat rotation = {1, 0, 0, 0}) {
        engine::Object& car = MakeCar(at, rotation);
        Steps(2);
        Seat(car);
        Steps(250);
        return car;
    }
    float ForwardSpeed(engine::Object& car) { return glm::dot(Body(car).Velocity(), car.Forward()); }
};

}  // namespace cartest
