// The car as an item: crash damage and its thresholds, running people over with a cool-down per victim, burning
// at low health, blowing up once with a push, the wreck, lying on its roof, blasts and rockets, saves, thrusters.
#include <gtest/gtest.h>

#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeColliders.h"
#include "engine/render/scene/ParticleSystem.h"
#include "framework/common/Layers.h"
#include "game/characters/damage/Blast.h"
#include "game/characters/damage/CharacterHealthSystem.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "game/level/items/LevelItemAccelerator.h"
#include "game/level/props/Explosives.h"
#include "game/vehicles/CarExternalControl.h"
#include "game/vehicles/GearSystem.h"
#include "game/vehicles/ISuggestCarControl.h"
#include "game/vehicles/LevelItemCar.h"
#include "game/vehicles/PlayerCarController.h"
#include "tests/game/characters/CharacterFixture.h"

namespace {

// A car whose driver the test seats; seating itself comes with the drivers.
class SeatedCar : public LevelItemCar {
public:
    // Writes the driver field directly, so no boarding logic runs and the driver stays wherever
    // the test placed it, often far from the car.
    void Seat(LevelEntity* driver) { _driver = driver; }
};

// Hears which empty cars come into reach of its collider and go out of it.
class CarReach : public engine::Component, public ISuggestCarControl {
public:
    void SuggestControl(LevelItemCar& car) override { log.push_back("offer " + car.GetObject().Name()); }
    void RevokeControl(LevelItemCar& car) override { log.push_back("withdraw " + car.GetObject().Name()); }
    std::vector<std::string> log;
};

// The tests look parts up by their full path, such as Model/Car/Body Mesh/Body/CarEffects, so
// names and nesting matter here. The main box is 1.5 high and centred at 0.75, which puts the
// car's origin at its underside. GroundedSmoke neither starts by itself nor loops, so it is silent
// until a landing plays it.
const char* CarTemplate = R"({
  "layer": 11,
  "components": {
    "Rigidbody": {"mass": 1200},
    "BoxCollider": {"size": [1.8, 1.5, 4.2], "center": [0, 0.75, 0]},
    "SeatedCar": {"DetectCollider": "@Detect"},
    "GearSystem": {},
    "CarExternalControl": {}
  },
  "children": [
    {"name": "Body Collider", "position": [0, 0.95, 0], "components": {"BoxCollider": {"size": [1.7, 0.8, 4]}}},
    {"name": "Detect", "components": {"BoxCollider": {"isTrigger": true, "size": [1.9, 1.2, 4.2]}}},
    {"name": "ShadowUrp"},
    {"name": "Model", "children": [{"name": "Car", "children": [
      {"name": "Body Mesh", "children": [{"name": "Body", "children": [{"name": "CarEffects", "children": [
        {"name": "FireContainer", "children": [{"name": "WavyFireMega", "components": {"ParticleSystem": {}}}]},
        {"name": "GroundedSmoke", "components": {"ParticleSystem": {"playOnAwake": false, "looping": false}}}]}]}]},
      {"name": "Wheels", "children": [
        {"name": "wheel FL", "children": [{"name": "wheel mesh FL", "children": [{"name": "Tyre"}]}]},
        {"name": "wheel FR", "children": [{"name": "wheel mesh FR", "children": [{"name": "Tyre"}]}]},
        {"name": "wheel RL", "children": [{"name": "wheel mesh RL", "children": [{"name": "Tyre"}]}]},
        {"name": "wheel RR", "children": [{"name": "wheel mesh RR", "children": [{"name": "Tyre"}]}]}]}]}]}
  ]
})";

// Most contacts are not simulated: the tests build a collision or pick a collider and call the
// car's handlers themselves, which fixes speed, impulse and moment exactly. Frames are run only
// for what needs time, such as timers, pushes and the wreck.
class CarItemTest : public chartest::CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        // The template names its component "SeatedCar", so the type has to be registered before
        // the first car is instantiated. LevelItemCar is given as its base.
        engine::Types::Global().RegisterComponent<SeatedCar, LevelItemCar>("SeatedCar");
        engine::PhysicsSystem::Of(*world);
        Write("Game/Prefabs/Test/ItemCar.json", CarTemplate);
        Write("Game/Prefabs/Test/Barrel.json",
              R"({"layer": 11, "components": {"Rigidbody": {"mass": 10}, "BoxCollider": {}, "LevelBarrel": {}}})");
        Write("Game/Prefabs/Test/Mine.json",
              R"({"layer": 11, "components": {"Rigidbody": {"mass": 10}, "BoxCollider": {}, "LevelMine": {}}})");
        OpenMapOnce();
        engine::Object& ground = world->CreateObject("Ground");
        ground.SetLayer(Vexmor::Layers::GetEnum(Vexmor::Layers::LayersEnum::Ground));
        // The box is 1 thick and centred at -0.5, so the ground's surface lies at y = 0, the
        // height at which cars are placed by default.
        ground.SetPosition({0, -0.5f, 0});
        ground.AddComponent<engine::BoxCollider>().SetSize({400, 1, 400});
    }

    // Returns a car that has already lived through two frames. A test that needs to touch it
    // before its first frame has to instantiate the prefab itself.
    SeatedCar& MakeCar(engine::Vec3 at = {0, 0, 0}, engine::Quat rotation = {1, 0, 0, 0}) {
        engine::Object* o = world->Instantiate("Game/Prefabs/Test/ItemCar", at, rotation, Master().Field());
        auto& car = *o->GetComponent<SeatedCar>();
        car.SetSpawnedFromUi();
        Frames(2);
        return car;
    }
    // `what` is both the prefab's file name and, by the templates above, the kind of item. No
    // frame is run here, unlike in `MakeCar()`.
    LevelItem& Make(const std::string& what, engine::Vec3 at) {
        engine::Object* o = world->Instantiate("Game/Prefabs/Test/" + what, at, {1, 0, 0, 0}, Master().Field());
        auto& item = *o->GetComponent<LevelItem>();
        item.SetSpawnedFromUi();
        return item;
    }
    LevelItemPlayer& MakePlayer(engine::Vec3 at) {
        engine::Object& o = world->CreateObject("Player", Master().Field());
        o.SetPosition(at);
        return o.AddComponent<LevelItemPlayer>();
    }
    // Sets the speed reading directly, without moving the body. Tests that run frames between
    // contacts write it again before each one instead of relying on the earlier value.
    static void SetSpeed(LevelItemCar& car, float kmh) { car.GetComponent<Dravik::GearSystem>()->VehicleSpeed = kmh; }
    // A contact with the wall at the car's front bumper, at half the body's height.
    void Crash(LevelItemCar& car, float kmh, float impulse) {
        SetSpeed(car, kmh);
        // `MakeWall()` has to come first, as `wall` is null until then.
        engine::Collider& wallCollider = *wall->GetComponent<engine::Collider>();
        engine::ContactInfo point;
        point.point = car.GetObject().Position() + engine::Vec3(0, 0.95f, 2);
        engine::Collision c;
        c.collider = &wallCollider;
        c.gameObject = wall;
        c.impulse = {0, 0, -impulse};
        // The span only refers to the local `point`, so the collision is valid just for the
        // duration of the call below.
        c.contacts = std::span<const engine::ContactInfo>(&point, 1);
        car.OnCollisionEnter(c);
    }
    engine::Object* MakeWall() {
        wall = &world->CreateObject("Wall");
        wall->SetPosition({0, 1, 30});
        wall->AddComponent<engine::BoxCollider>().SetSize({10, 2, 1});
        return wall;
    }
    engine::Object* wall = nullptr;
};

TEST_F(CarItemTest, ACrashHurtsTheCarOnlyPastItsImpulseAndSpeed) {
    MakeWall();
    struct Case {
        float kmh, impulse, healthAfter;
    } cases[] = {
        {4, 30000, 500},     // too slow to be hurt, though loud
        {60, 20000, 500},    // the impulse must pass the threshold
        {60, 20001, 490},    // one hard crash
        {5, 25000, 500},     // the speed too must pass its threshold
        {0.5f, 90000, 500},  // a car at rest takes no crash at all
    };
    // Both limits are strict and both must be passed: at 60 km/h an impulse of 20000 does nothing
    // and 20001 costs 10 health, while 25000 at exactly 5 km/h costs none. Each row gets a fresh
    // car, so damage does not add up.
    for (const Case& k : cases) {
        SeatedCar& car = MakeCar({0, 0, 20});
        Crash(car, k.kmh, k.impulse);
        EXPECT_EQ(car.Health(), k.healthAfter) << k.kmh << " km/h, impulse " << k.impulse;
        world->Destroy(car.GetObject());
        // Lets the destroyed car go before the next one is placed on the same spot.
        Frames(1);
    }
}

TEST_F(CarItemTest, ACrashHurtsAndPushesThePlayerOnlyAheadOfOrBehindTheCar) {
    SeatedCar& car = MakeCar({0, 0, 0});
    // The car looks along +z. This player is 3 m in front and half a metre to the side; the other
    // is 3 m to the side and only half a metre forward, where a contact is no ramming.
    LevelItemPlayer& ahead = MakePlayer({0.5f, 1, 3});
    LevelItemPlayer& beside = MakePlayer({3, 1, 0.5f});
    std::vector<int> hurt;
    ahead.OnTakeDamageEvent.AddCallback(ahead, [&](HitInformation& h) { hurt.push_back(h.Damage); });
    // The damage is stored negated, so one list tells who was hurt: 30 alone means only the player
    // ahead was, and a -30 would be the one beside.
    beside.OnTakeDamageEvent.AddCallback(beside, [&](HitInformation& h) { hurt.push_back(-h.Damage); });
    int caused = 0;
    car.OnDamageCaused.AddCallback(car, [&](LevelEntity*) { ++caused; });
    for (LevelItemPlayer* p : {&ahead, &beside}) {
        SetSpeed(car, 30);
        engine::Collision c;
        c.gameObject = &p->GetObject();
        // 5000 is far below the 20000 a crash must exceed, so the car keeps its 500 health
        // although the player is hurt.
        c.impulse = {0, 0, 5000};
        car.OnCollisionEnter(c);
    }
    EXPECT_EQ(hurt, std::vector<int>({30}));
    EXPECT_EQ(caused, 1);
    EXPECT_EQ(car.Health(), 500) << "a soft blow does not hurt the car";
}

TEST_F(CarItemTest, ALandingThrowsUpDustByTheHeightOfTheFall) {
    SeatedCar& car = MakeCar();
    auto& dust = *car.GetObject()
                      .Find("Model/Car/Body Mesh/Body/CarEffects/GroundedSmoke")
                      ->GetComponent<engine::ParticleSystem>();
    const float unset = dust.Rate();
    car.PlayGroundSmoke(0.5f);
    EXPECT_FALSE(dust.IsPlaying()) << "a hop of half a metre raises none";
    EXPECT_EQ(dust.Rate(), unset);
    struct Case {
        float height, rate;
    } cases[] = {{5, 200}, {50, 500}, {300, 1000}};
    // The rate grows more slowly than the height: ten times the fall, from 5 to 50, raises it only
    // from 200 to 500.
    for (const Case& k : cases) {
        car.PlayGroundSmoke(k.height);
        EXPECT_FLOAT_EQ(dust.Rate(), k.rate) << k.height;
        EXPECT_TRUE(dust.IsPlaying());
    }
}

TEST_F(CarItemTest, ACarBurnsAtLowHealthFasterAsItDropsAndARepairPutsItOut) {
    SeatedCar& car = MakeCar();
    engine::Object& fire = *car.GetObject().Find("Model/Car/Body Mesh/Body/CarEffects/FireContainer/WavyFireMega");
    auto& smoke = *fire.GetComponent<engine::ParticleSystem>();
    int changes = 0;
    car.OnHealthChanged.AddCallback(car, [&] { ++changes; });
    // 500 - 299 = 201 is one point above the limit. The next point brings 200, where the fire
    // starts, so the limit itself counts as low. A further 100 points of damage raise the smoke
    // rate by 25, from 22.5 to 47.5.
    car.ApplyDamage(299);
    EXPECT_FALSE(fire.ActiveSelf()) << "at 201 the car does not burn yet";
    car.ApplyDamage(1);
    EXPECT_TRUE(fire.ActiveSelf());
    EXPECT_FLOAT_EQ(smoke.Rate(), 22.5f);
    car.ApplyDamage(100);
    EXPECT_FLOAT_EQ(smoke.Rate(), 47.5f);
    EXPECT_TRUE(car.IsLowHealth());
    car.RestoreHealth();
    EXPECT_FALSE(fire.ActiveSelf());
    EXPECT_EQ(car.Health(), 500);
    // Three hits and one repair, each reported once.
    EXPECT_EQ(changes, 4);
}

TEST_F(CarItemTest, AtNoHealthTheCarBlowsUpOnceAndItsDriverIsHurtOnce) {
    SeatedCar& car = MakeCar();
    // 30 m away, out of the blast's reach, so whatever hurts this player comes through being the
    // driver.
    LevelItemPlayer& player = MakePlayer({30, 1, 0});
    car.Seat(&player);
    std::vector<int> hurt;
    player.OnTakeDamageEvent.AddCallback(player, [&](HitInformation& h) { hurt.push_back(h.Damage); });
    int detonations = 0;
    car.OnDetonated.AddCallback(car, [&] { ++detonations; });
    // This takes health to 0 and sets the car off. The next hit still counts, lowering health to
    // -50 and costing the driver another 20, but neither it nor the direct `Detonate()` raises a
    // second OnDetonated.
    car.ApplyDamage(500);
    car.ApplyDamage(50);
    car.Detonate();
    EXPECT_TRUE(car.Detonated);
    EXPECT_EQ(detonations, 1);
    EXPECT_EQ(hurt, std::vector<int>({20, 20})) << "each hit of the wreck hurts the driver again, the blast is far";
    EXPECT_EQ(car.Health(), -50);
}

TEST_F(CarItemTest, AnExplosionSetsOffMinesAndBarrelsInItsRadius) {
    SeatedCar& car = MakeCar();
    auto& mine = static_cast<LevelMine&>(Make("Mine", {-3, 0.5f, 0}));
    auto& barrel = static_cast<LevelBarrel&>(Make("Barrel", {0, 0.5f, -3.5f}));
    auto& far = static_cast<LevelBarrel&>(Make("Barrel", {40, 0.5f, 0}));
    Frames(2);
    // No frame runs between the blast and the checks, so the neighbours at 3 m and 3.5 m have to
    // go off within this very call. The barrel at 40 m is the control.
    car.Detonate();
    EXPECT_TRUE(mine.Detonated);
    EXPECT_TRUE(barrel.Detonated);
    EXPECT_FALSE(far.Detonated);
}

TEST_F(CarItemTest, AnExplosionPushesAnotherCarWithoutSettingItOff) {
    SeatedCar& car = MakeCar();
    // With the centres 3 m apart and boxes 1.8 wide there are 1.2 m of air between the cars, so
    // the speed along +x comes from the blast and not from a contact.
    SeatedCar& other = MakeCar({3, 0, 0});
    car.Detonate();
    Frames(2);
    EXPECT_FALSE(other.Detonated);
    EXPECT_GT(other.Rigid->Velocity().x, 0.1f);
}

TEST_F(CarItemTest, TheWreckBurnsOutDropsItsWheelsAndIsGoneAfterTwelveSeconds) {
    SeatedCar& car = MakeCar();
    // The handles are taken before the blast because body and tyre are detached by it and could no
    // longer be found under the car. They read null once their object is destroyed, which the
    // checks at the end rely on.
    engine::Ref<engine::Object> root(car.GetObject());
    engine::Ref<engine::Object> body(*car.GetObject().Find("Model/Car/Body Mesh/Body"));
    engine::Ref<engine::Object> tyre(*car.GetObject().Find("Model/Car/Wheels/wheel FL/wheel mesh FL/Tyre"));
    car.Detonate();
    // 0.12 s, enough for the parts to come loose while everything still exists.
    Frames(6, 0.02f);
    EXPECT_TRUE(car.Rigid->IsKinematic());
    EXPECT_FALSE(car.GetObject().Find("Body Collider")->ActiveSelf());
    EXPECT_FALSE(car.DetectCollider()->Enabled());
    const int wreck = Vexmor::Layers::GetEnum(Vexmor::Layers::LayersEnum::Wreck);
    for (engine::Object* part : {body.Get(), tyre.Get()}) {
        ASSERT_NE(part, nullptr);
        EXPECT_FALSE(part->IsChildOf(*root)) << part->Name() << " flies off on its own";
        EXPECT_EQ(part->Layer(), wreck);
        EXPECT_NE(part->GetComponent<engine::Rigidbody>(), nullptr);
    }
    // 11 s more make 11.12 s: the tyre has gone but the root remains. The last 1.2 s lead to 12.32
    // s, past the root's end.
    Frames(110, 0.1f);
    EXPECT_EQ(tyre.Get(), nullptr) << "the wheels go within 11 s";
    EXPECT_NE(root.Get(), nullptr);
    Frames(12, 0.1f);
    EXPECT_EQ(root.Get(), nullptr);
}

TEST_F(CarItemTest, ACarLyingOnItsRoofBlowsUpAfterTenSecondsButNotWhileThePlayerDrivesIt) {
    const engine::Quat roof = engine::math::Euler({0, 0, 180});
    SeatedCar& parked = MakeCar({0, 2, 0}, roof);
    SeatedCar& driven = MakeCar({10, 2, 0}, roof);
    driven.Seat(&MakePlayer({50, 1, 0}));
    // Kinematic bodies stay upside down at their height; falling cars might roll off their roofs
    // and spoil the timing.
    parked.Rigid->SetKinematic(true);
    driven.Rigid->SetKinematic(true);
    // 98 frames of 0.1 s are 9.8 s, and 6 more make 10.4 s, so the ten-second limit falls between
    // the two checks. The driven car then hangs there for another 20 s.
    Frames(98, 0.1f);
    EXPECT_FALSE(parked.Detonated) << "not before 10 s";
    Frames(6, 0.1f);
    EXPECT_TRUE(parked.Detonated);
    Frames(200, 0.1f);
    EXPECT_FALSE(driven.Detonated);
}

TEST_F(CarItemTest, ACarDrivenByAnotherBlowsUpAfterTwoSecondsOnItsRoofWithItsAiSwitchedOffFirst) {
    SeatedCar& car = MakeCar({0, 2, 0}, engine::math::Euler({0, 0, 180}));
    car.Seat(&Spawn("Dummy", {30, 0, 0}));
    // Switched on before the listener below is added, so that the listener hears only what
    // follows.
    car.EnableAi(nullptr, 1);
    bool aiOffBeforeBlast = false;
    // Each event overwrites the flag, so it ends up true only if the last one was a switch-off
    // that came while the car was still whole.
    car.OnAiEnableChanged.AddCallback(
        car, [&](bool on, AiCar::IAiInput*, float) { aiOffBeforeBlast = !on && !car.Detonated; });
    car.Rigid->SetKinematic(true);
    // 1.8 s, then 2.4 s after the further frames, on either side of the two-second limit.
    Frames(18, 0.1f);
    EXPECT_FALSE(car.Detonated);
    EXPECT_TRUE(car.AiIsEnable);
    Frames(6, 0.1f);
    EXPECT_TRUE(car.Detonated);
    EXPECT_FALSE(car.AiIsEnable);
    EXPECT_TRUE(aiOffBeforeBlast);
}

TEST_F(CarItemTest, ACarStartsWithItsAiOff) {
    // Built by hand because `MakeCar()` would run two frames first, and the flag has to be set
    // before the car starts.
    engine::Object* o = world->Instantiate("Game/Prefabs/Test/ItemCar", {0, 0, 0}, {1, 0, 0, 0}, Master().Field());
    auto& car = *o->GetComponent<SeatedCar>();
    car.SetSpawnedFromUi();
    // As a restored or templated car may come: marked as driven by AI before it has started.
    car.AiIsEnable = true;
    Frames(2);
    EXPECT_FALSE(car.AiIsEnable);
}

TEST_F(CarItemTest, ABarrelBlastSetsACarOff) {
    SeatedCar& car = MakeCar();
    Frames(2);
    // The barrel is made and set off without a frame in between, and the car has to react within
    // the call.
    static_cast<LevelBarrel&>(Make("Barrel", {0, 0.5f, 3})).Detonate();
    EXPECT_TRUE(car.Detonated);
}

TEST_F(CarItemTest, ThePlayersCarDamagesAPersonOncePerCoolDownButPushesThemEveryTime) {
    SeatedCar& car = MakeCar({0, 0, -10});
    car.Seat(&MakePlayer({40, 1, 0}));
    LevelItemCharacter& person = Spawn("Dummy", {0, 0, 0});
    // The car stands 10 m away and the limb's collider is handed to its trigger handler directly,
    // so each ram happens exactly when the test says. Damage is listened for on the same chest
    // part the collider belongs to.
    engine::Collider& limb = *Part(person, BoneType::Chest).GetObject().GetComponent<engine::Collider>();
    int damages = 0;
    Part(person, BoneType::Chest).OnTakeDamageEvent.AddCallback(car, [&](HitInformation&) { ++damages; });
    int caused = 0;
    car.OnDamageCaused.AddCallback(car, [&](LevelEntity*) { ++caused; });
    SetSpeed(car, 10);
    car.OnTriggerEnter(limb);
    Frames(5, 0.1f);
    SetSpeed(car, 10);
    car.OnTriggerEnter(limb);
    EXPECT_EQ(damages, 1) << "0.5 s after the first ram";
    EXPECT_EQ(caused, 2) << "every ram is reported";
    // 0.5 + 0.7 = 1.2 s after the first ram the person can be hurt again. That second hit starts a
    // longer wait, so the ram 1.5 s later does no damage, though the first wait was over by 1.2 s.
    Frames(7, 0.1f);
    SetSpeed(car, 10);
    car.OnTriggerEnter(limb);
    EXPECT_EQ(damages, 2) << "1.2 s after the first";
    Frames(15, 0.1f);
    SetSpeed(car, 10);
    car.OnTriggerEnter(limb);
    EXPECT_EQ(damages, 2) << "the second cool-down runs 2 s";
}

TEST_F(CarItemTest, AParkedCarRunningSomeoneOverKillsButSparesWhoeverIsStillImmortal) {
    SeatedCar& car = MakeCar({0, 0, -10});
    LevelItemCharacter& spared = Spawn("Dummy", {0, 0, 0});
    // The ram follows without a frame in between, so the half second of immortality is still
    // running.
    spared.SetImmortal(0.5f);
    SetSpeed(car, 20);
    car.OnTriggerEnter(*Part(spared, BoneType::Chest).GetObject().GetComponent<engine::Collider>());
    EXPECT_FALSE(spared.IsDead);
    // A second person without immortality, rammed at the same speed by the same driverless car,
    // shows that only the immortality saved the first.
    LevelItemCharacter& victim = Spawn("Dummy", {3, 0, 0});
    SetSpeed(car, 20);
    car.OnTriggerEnter(*Part(victim, BoneType::Hips).GetObject().GetComponent<engine::Collider>());
    EXPECT_TRUE(victim.IsDead) << "a car nobody drives deals 9999";
}

TEST_F(CarItemTest, ALoadRestoresThePoseAndAReloadOfTheTriggerRunsAgain) {
    SeatedCar& car = MakeCar({0, 0, 0});
    auto record = std::make_shared<SavedObjectData>();
    record->UniqueId = "car-1";
    record->PrefabId = "Car";
    record->PositionX = 5;
    record->PositionZ = 7;
    // Identity rotation and, below, unit scale are written out, so the load changes nothing but
    // the position.
    record->RotationW = 1;
    record->ScaleX = record->ScaleY = record->ScaleZ = 1;
    car.Load(record);
    EXPECT_TRUE(car.GetObject().ActiveSelf());
    EXPECT_FLOAT_EQ(car.GetObject().Position().x, 5);
    EXPECT_FALSE(car.DetectCollider()->Enabled())
        << "the trigger is off for a frame, so that whoever stands in it counts";
    // Two frames bring the trigger back on. Being switched off and on makes it report anew those
    // who were already inside.
    Frames(2);
    EXPECT_TRUE(car.DetectCollider()->Enabled());
    EXPECT_EQ(car.Health(), 500);
}

TEST_F(CarItemTest, AThrusterTakenOffNoLongerDrivesTheCar) {
    SeatedCar& car = MakeCar();
    engine::Object& o = world->CreateObject("Thruster", Master().Field());
    auto& thruster = o.AddComponent<LevelItemAccelerator>();
    Frames(1);
    car.AddAttachedItem(&thruster);
    auto& control = *car.GetComponent<CarExternalControl>();
    thruster.OnUsed();
    EXPECT_EQ(control.AccelerationInput, 1) << "a thruster drives an empty car forward";
    // Clears the 1 left by the first use; otherwise it would look as if the detached thruster were
    // still pushing.
    control.SetInput(0, 0, false);
    car.RemoveAttachedItem(&thruster);
    thruster.OnUsed();
    EXPECT_EQ(control.AccelerationInput, 0);
}

TEST_F(CarItemTest, AnEmptyCarOffersItselfToWhatEntersItsTriggerAndEveryCarWithdrawsWhenItLeaves) {
    engine::Types::Global().RegisterComponent<CarReach>("CarReach");
    SeatedCar& car = MakeCar();
    car.GetObject().SetName("Taxi");
    engine::Object& o = world->CreateObject("Hand", Master().Field());
    auto& reach = o.AddComponent<CarReach>();
    // The collider sits on the same object as CarReach, which is where the car has to find the
    // listener from the collider it is handed. No frame runs after this, so the log holds only the
    // four direct calls below: enter and exit empty, then enter and exit driven.
    engine::Collider& hand = o.AddComponent<engine::SphereCollider>();
    car.OnTriggerEnter(hand);
    car.OnTriggerExit(hand);
    car.Seat(&MakePlayer({40, 1, 0}));
    car.OnTriggerEnter(hand);
    car.OnTriggerExit(hand);
    EXPECT_EQ(reach.log, (std::vector<std::string>{"offer Taxi", "withdraw Taxi", "withdraw Taxi"}))
        << "a driven car offers nothing, yet leaving still withdraws it";
}

}  // namespace
