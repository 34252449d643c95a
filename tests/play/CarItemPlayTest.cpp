// Cars of the base template parked on the town's square, in the real game by keys and mouse: shot with a rifle
// a car burns; a barrel shot beside it blows it up and leaves a burnt wreck and a scorch; a rocket blows up another.
// Pictures of the burning car and of the wreck are written for looking at when TERVANSK_SHOTS names a folder.
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/ai/CharacterAi.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "game/firstperson/interaction/CameraRayCast.h"
#include "game/firstperson/items/ItemManager.h"
#include "game/firstperson/items/LevelGun.h"
#include "game/level/items/LevelItemEquip.h"
#include "game/level/master/LevelMasterWrapper.h"
#include "game/level/props/Explosives.h"
#include "game/vehicles/LevelItemCar.h"
#include "tools/playtest/PlayDriver.h"

namespace {

using engine::Json;

Json Ask(playtest::PlayDriver& d, const Json& request) {
    Json a = d.Handle(request);
    EXPECT_TRUE(a.value("ok", false)) << request.dump() << " -> " << a.dump();
    EXPECT_TRUE(a["errors"].empty()) << request.dump() << " -> " << a.dump();
    return a;
}

template <class T>
T* First(playtest::PlayDriver& d) {
    std::vector<T*> all;
    d.World().FindAll(all, false);
    return all.empty() ? nullptr : all.front();
}

struct Square {
    Square() : driver(Options()) {
        // The square's people hold still, so that none walks into the line of fire or flees into the blast.
        std::vector<CharacterAi*> people;
        driver.World().FindAll(people, true);
        for (CharacterAi* ai : people) ai->SetEnable(false);
        Frames(60);
        player = First<LevelItemPlayer>(driver);
        hand = First<FPC::ItemManager>(driver);
        ray = First<FPC::CameraRayCast>(driver);
        master = First<LevelMasterWrapper>(driver);
    }
    static playtest::DriverOptions Options() {
        playtest::DriverOptions o;
        o.scene = "Tervansk";
        return o;
    }
    void Frames(int n) { Ask(driver, {{"do", "wait"}, {"frames", n}}); }
    void Shot(const std::string& name) {
        if (const char* dir = std::getenv("TERVANSK_SHOTS"))
            Ask(driver, {{"do", "shot"}, {"file", std::string(dir) + "/" + name + ".png"}});
    }
    // A point on the ground, given across and along the way the player faces.
    engine::Vec3 Ahead(float right, float forward) const {
        const engine::Object& p = player->GetObject();
        engine::Vec3 f = p.Forward(), r = p.Right();
        f.y = r.y = 0;
        const engine::Vec3 at = p.Position() + glm::normalize(r) * right + glm::normalize(f) * forward;
        return {at.x, 0, at.z};
    }
    // A car stands on the ground with its origin at its suspension mounts.
    static constexpr float CarOrigin = 0.8f;
    template <class T>
    T& Place(const std::string& path, engine::Vec3 at) {
        engine::Object* o = driver.World().Instantiate(path, at, engine::Quat(1, 0, 0, 0), master->Field());
        EXPECT_NE(o, nullptr) << path;
        auto& item = *o->GetComponent<T>();
        item.SetSpawnedFromUi();
        item.Spawned();
        return item;
    }
    void AimAt(engine::Vec3 at) { Ask(driver, {{"do", "aim"}, {"at", {at.x, at.y, at.z}}}); }
    // Lays the gun just ahead, looks down at it and takes it with the interact key.
    bool Take(const std::string& gun) {
        engine::Object& o = *driver.World().Instantiate("Game/Prefabs/Level/Items/Weapons/" + gun,
                                                        Ahead(0, 1.8f) + engine::Vec3(0, 0.3f, 0),
                                                        engine::math::Euler({0, 90, 90}), master->Field());
        o.GetComponent<LevelItemEquip>()->SetSpawnedFromUi();
        Frames(30);
        for (int i = 0; i < 240 && !(ray->InteractableObjTransform.Get() == &o && ray->Interactable.Exists()); ++i) {
            Ask(driver, {{"do", "mouse"}, {"by", {0, 6}}});
            Frames(1);
        }
        Ask(driver, {{"do", "key"}, {"key", "F"}, {"state", "tap"}});
        Frames(40);
        auto* held = dynamic_cast<FPC::LevelGun*>(hand->CurrentLevelItem());
        return held && held->GetObject().Name() == gun;
    }
    // Holds the fire button until the condition holds or the time runs out.
    bool FireUntil(const std::function<bool()>& done, int frames) {
        Ask(driver, {{"do", "mouse"}, {"button", 0}, {"state", "down"}});
        for (int i = 0; i < frames && !done(); ++i) Frames(1);
        Ask(driver, {{"do", "mouse"}, {"button", 0}, {"state", "up"}});
        return done();
    }
    playtest::PlayDriver driver;
    LevelItemPlayer* player = nullptr;
    FPC::ItemManager* hand = nullptr;
    FPC::CameraRayCast* ray = nullptr;
    LevelMasterWrapper* master = nullptr;
};

TEST(CarItemPlay, AShotCarBurnsAndABarrelBlastBesideItLeavesABurntWreck) {
    Square s;
    ASSERT_TRUE(s.player && s.hand && s.ray && s.master);
    const engine::Vec3 at = s.Ahead(-8, 6);
    auto& car =
        s.Place<LevelItemCar>("Game/Prefabs/Level/Items/Vehicles/Car", at + engine::Vec3(0, Square::CarOrigin, 0));
    engine::Ref<engine::Object> carObject(car.GetObject());
    s.Frames(30);
    ASSERT_TRUE(s.Take("AK47")) << "the rifle was never taken";
    s.AimAt(at + engine::Vec3(0, 1, 0));
    ASSERT_TRUE(s.FireUntil([&] { return car.IsLowHealth(); }, 600)) << "the rifle never brought the car down";
    EXPECT_GT(car.Health(), 0);
    EXPECT_FALSE(car.Detonated);
    engine::Object* fire = car.GetObject().Find("Model/Car/Body Mesh/Body/CarEffects/FireContainer/WavyFireMega");
    ASSERT_NE(fire, nullptr);
    EXPECT_TRUE(fire->ActiveInHierarchy()) << "a car at low health burns";
    s.Frames(60);
    s.Shot("car-burning");

    // Stood on the ground beside the car, on the player's side.
    const engine::Vec3 barrelAt = at + glm::normalize(s.Ahead(0, 0) - at) * 2.6f + engine::Vec3(0, 0.5f, 0);
    engine::Ref<LevelBarrel> barrel(
        s.Place<LevelBarrel>("Game/Prefabs/Level/Items/Explosive/ExplosiveBarrel", barrelAt));
    s.Frames(30);
    s.AimAt(barrelAt);
    ASSERT_TRUE(s.FireUntil([&] { return car.Detonated; }, 300)) << "the barrel's blast did not set the car off";
    EXPECT_EQ(barrel.Get(), nullptr) << "the barrel went off";
    s.Frames(45);
    EXPECT_NE(carObject.Get(), nullptr) << "the wreck stays a while";
    s.Shot("car-wreck");
    Ask(s.driver, {{"do", "wait"}, {"seconds", 3}});
    s.Shot("car-wreck-landed");
    Ask(s.driver, {{"do", "wait"}, {"seconds", 10}});
    EXPECT_EQ(carObject.Get(), nullptr) << "the wreck is gone after 12 s";
}

TEST(CarItemPlay, ARocketBlowsACarUp) {
    Square s;
    ASSERT_TRUE(s.player && s.hand && s.ray && s.master);
    const engine::Vec3 at = s.Ahead(-12, 10);
    auto& car =
        s.Place<LevelItemCar>("Game/Prefabs/Level/Items/Vehicles/Car", at + engine::Vec3(0, Square::CarOrigin, 0));
    s.Frames(30);
    ASSERT_TRUE(s.Take("RocketLauncher")) << "the launcher was never taken";
    s.AimAt(at + engine::Vec3(0, 0.8f, 0));
    // One rocket, and its flight.
    s.FireUntil([] { return false; }, 1);
    for (int i = 0; i < 120 && !car.Detonated; ++i) s.Frames(1);
    EXPECT_TRUE(car.Detonated) << "the rocket did not set the car off";
    s.Frames(30);
    s.Shot("car-rocket");
}

}  // namespace
