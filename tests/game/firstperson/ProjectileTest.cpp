// Shots: what they hit and what they fly through, the kinds' ends, holes, announcements and the pool.

#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeColliders.h"
#include "engine/render/scene/Decal.h"
#include "game/characters/damage/LevelCharacterPart.h"
#include "game/firstperson/items/ItemData.h"
#include "game/firstperson/projectiles/Projectile.h"
#include "game/firstperson/projectiles/ShotRecords.h"
#include "game/level/LevelMessages.h"
#include "game/level/pools/LevelPoolController.h"
#include "game/vehicles/LevelItemCar.h"
#include "tests/game/firstperson/FirstPersonFixture.h"

namespace {

// Fires pooled projectiles and checks what they did through components that record it: Target
// keeps its hits, the two car classes count calls, and Sparks marks an effect. SetUp registers
// these types and writes the prefab files before OpenPlay loads a scene that names ShotTarget. The
// shooting tests then make a weapon with Weapon, launch it with Shoot and advance the world with
// Step, 60 frames to the second. A shot with a unit direction covers 5 m in a frame, and the step
// counts follow from that. An ended shot is switched off and pooled, so its reference can still be
// read.
class Target : public engine::Component, public FPC::IWeaponDamageable {
public:
    // Hits are stored as copies, so they can be read after the shot that made them has gone back
    // to the pool.
    std::vector<HitInformation> hits;
    void Damage(HitInformation& h) override { hits.push_back(h); }
    void Push(engine::Vec3) override {}
    bool CanAutoFire() override { return false; }
    LevelEntity* GetEntity() override { return nullptr; }
    LevelEntity* GetAttackEntity() override { return nullptr; }
    engine::Object* GetOwner() override { return &GetObject(); }
    float GetMinAttackDistance() override { return 0; }
    engine::Object* GetTargetTransform(engine::Vec3) override { return nullptr; }
    void Aimed(bool) override {}
};

// A car that counts the blasts that set it off.
class BlastCar : public LevelItemCar {
public:
    // The override does not call the base, so the car's own explosion does not run and the car is
    // still there to be read.
    int detonations = 0;
    void Detonate() override { ++detonations; }
};

// Marks the sparks a shot strikes from a machine.
class Sparks : public engine::Component {};

// A car that counts the shots it takes; its shell is a child of its body.
class ShotCar : public LevelItemCar {
public:
    // Counting replaces the car's own damage handling, so the hit cannot wreck the car before its
    // holes are checked.
    int shots = 0;
    void Damage(HitInformation&) override { ++shots; }
};

class ShotTest : public fptest::FirstPersonTest {
protected:
    void SetUp() override {
        FirstPersonTest::SetUp();
        engine::Types::Global().RegisterComponent<Target>("ShotTarget");
        engine::Types::Global().RegisterComponent<BlastCar, LevelItemCar>("BlastCar");
        engine::Types::Global().RegisterComponent<ShotCar, LevelItemCar>("ShotCar");
        engine::Types::Global().RegisterComponent<Sparks>("ShotSparks");
        // The component is named like its file, so the kind handed to Weapon picks both. Both hole
        // fields use one prefab, so a test tells holes apart by their parent and place.
        for (const char* kind : {"Projectile", "ProjectilePenetrating", "ProjectileRicochet"})
            Write(std::string("Game/Prefabs/Shots/") + kind + ".json",
                  std::string(R"({"components": {")") + kind +
                      R"(": {"_holeRest": "Game/Prefabs/Shots/Hole", "_holeCharacters": "Game/Prefabs/Shots/Hole",
                            "_vehicleImpactEffect": "Game/Prefabs/Shots/Sparks"}}})");
        Write("Game/Prefabs/Shots/ProjectileGrenade.json",
              R"({"components": {"ProjectileGrenade": {"_destroyDecalPrefab": "Game/Prefabs/Shots/Scorch"}}})");
        // The projector sits on a child and starts at size 1, 1, 1; the rocket test expects 5, 5,
        // 0.5, which shows that the blast sets the size itself.
        Write("Game/Prefabs/Shots/Scorch.json",
              R"({"children": [{"name": "Projector", "components": {"DecalProjector": {"size": [1, 1, 1]}}}]})");
        // An empty object is enough for a hole, since the tests look at its parent, position and
        // active state.
        Write("Game/Prefabs/Shots/Hole.json", R"({})");
        Write("Game/Prefabs/Shots/Sparks.json", R"({"components": {"ShotSparks": {}}})");
        Write("Game/Prefabs/Shots/Look.json", R"({})");
        // Targets stand on the z axis in front of the player; the wall lies across it further on.
        OpenPlay(R"(
            {"name": "Near", "position": [0, 1.5, 10], "components": {"BoxCollider": {"size": [1, 1, 1]}, "ShotTarget": {}}},
            {"name": "Far", "position": [0, 1.5, 20], "components": {"BoxCollider": {"size": [1, 1, 1]}, "ShotTarget": {}}},
            {"name": "Slab", "layer": 15, "position": [0, 1.5, 40], "components": {"BoxCollider": {"size": [4, 4, 1]}}},)");
    }
    FPC::WeaponObject& Weapon(const std::string& kind) {
        auto& w = weapons.emplace_back(std::make_unique<FPC::WeaponObject>());
        w->weaponDamage = 20;
        w->projectileLogicPrefab = "Game/Prefabs/Shots/" + kind;
        w->projectileVisualPrefab = "Game/Prefabs/Shots/Look";
        return *w;
    }
    // Takes a shot of the weapon's kind from the pool and starts it from a new muzzle object at
    // the given place. An owner is passed only where the shooter's own body matters. No frame
    // passes in here, so the caller has to Step to see the flight.
    FPC::Projectile& Shoot(const FPC::WeaponObject& w, engine::Vec3 from, engine::Vec3 dir,
                           LevelEntity* owner = nullptr) {
        auto& pool = *Master().GetController<LevelPoolController>();
        // The key comes from the weapon, so two shots of one weapon draw on the same pool entry
        // and the second can get the first one's object back.
        engine::Object* o = pool.FromPoolPrefab(w.projectileLogicPrefab, FPC::Projectile::PoolKey(w), 0);
        engine::Object& muzzle = world->CreateObject("Muzzle");
        muzzle.SetPosition(from);
        // The lookup is by the base type, which also finds the penetrating, ricochet and grenade
        // components.
        auto* p = o->GetComponent<FPC::Projectile>();
        p->Init(&muzzle, dir, owner, &w);
        return *p;
    }
    Target& T(const char* name) { return *Named<Target>(name); }
    // Shots are given a pointer to their weapon, so each weapon is allocated on its own: growing
    // the vector moves the owning pointers and leaves the weapons where they are.
    std::vector<std::unique_ptr<FPC::WeaponObject>> weapons;
};

TEST_F(ShotTest, AShotMeetsItsTargetAndGoesBackToThePool) {
    FPC::Projectile& p = Shoot(Weapon("Projectile"), {0, 1.5f, 2}, {0, 0, 1});
    // The near box begins at z = 10 - 0.5 = 9.5, 7.5 m from the muzzle, so the second 5 m move
    // reaches it and the third frame is spare.
    Step(3);
    ASSERT_EQ(T("Near").hits.size(), 1u);
    EXPECT_EQ(T("Near").hits[0].Damage, 20);
    EXPECT_EQ(T("Near").hits[0].Type, HitInformation::HitType::Gun);
    // IsDestroyed tells that the flight has ended; the object itself still exists and is merely
    // inactive.
    EXPECT_TRUE(p.IsDestroyed());
    EXPECT_FALSE(p.GetObject().ActiveSelf());
    EXPECT_TRUE(T("Far").hits.empty());
}

TEST_F(ShotTest, AShotFromInsideItsOwnerFliesOnToTheTarget) {
    // The player stands in the line of fire: its own capsule must not stop its shot.
    Player().Teleport(engine::Vec3{0, 1.5f, 3}, engine::Quat{1, 0, 0, 0});
    // One frame passes first so that physics has the capsule at z = 3, between the muzzle at z = 1
    // and the target.
    Step(1);
    FPC::Projectile& p = Shoot(Weapon("Projectile"), {0, 1.5f, 1}, {0, 0, 1}, &Player());
    Step(3);
    EXPECT_EQ(T("Near").hits.size(), 1u);
    EXPECT_TRUE(p.IsDestroyed());
}

TEST_F(ShotTest, APenetratingShotHitsEachTargetOnceAndEndsAtTheGround) {
    FPC::Projectile& p = Shoot(Weapon("ProjectilePenetrating"), {0, 1.5f, 2}, {0, 0, 1});
    Step(1);
    EXPECT_FALSE(p.IsDestroyed());
    // The slab's face is 37.5 m from the muzzle, which takes eight moves of 5 m; eleven frames in
    // all leave some to spare.
    Step(10);
    EXPECT_EQ(T("Near").hits.size(), 1u);
    EXPECT_EQ(T("Far").hits.size(), 1u);
    EXPECT_TRUE(p.IsDestroyed());
    // The shot stops on the slab's front face, 40 - 0.5 = 39.5, and keeps that position after it
    // has ended.
    EXPECT_NEAR(p.GetObject().Position().z, 39.5f, 0.05f);
}

TEST_F(ShotTest, ARicochetLeavesAWallAlongTheMirroredDirection) {
    engine::Object& wall = world->CreateObject("Wall");
    wall.SetPosition(engine::Vec3{10, 1.5f, 0});
    wall.AddComponent<engine::BoxCollider>().SetSize(engine::Vec3{1, 4, 4});
    Step(1);
    auto* physics = world->GetSystem<engine::PhysicsSystem>();
    // Proves that the wall is in the physics world and in the line of fire, so that a later
    // failure points at the ricochet and not at the setup.
    ASSERT_TRUE(physics->Raycast(engine::Vec3{5, 1.5f, -5}, glm::normalize(engine::Vec3{1, 0, 1}), 20).has_value());
    FPC::Projectile& p = Shoot(Weapon("ProjectileRicochet"), {5, 1.5f, -5}, glm::normalize(engine::Vec3{1, 0, 1}));
    // The wall's face is at x = 9.5, so the shot flies 4.5 m in x and 4.5 m in z, about 6.4 m, and
    // meets it in its second move.
    Step(2);
    const engine::Vec3 d = p.Direction;
    EXPECT_LT(d.x, 0.0f);
    // The wall's normal lies along x, so x changes sign and z stays: (0.707, 0, 0.707) becomes
    // (-0.707, 0, 0.707).
    EXPECT_NEAR(d.x, -std::sqrt(0.5f), 1e-3f);
    EXPECT_NEAR(d.z, std::sqrt(0.5f), 1e-3f);
    EXPECT_FALSE(p.IsDestroyed());
}

TEST_F(ShotTest, ALimbKeepsTheHoleOfItsShotAndAHeadHitLeavesNone) {
    // Builds a body part whose front face is at z = 6 - 0.5 = 5.5. The x values used below keep
    // the parts clear of each other and of the targets at x = 0.
    auto part = [&](const char* name, BoneType bone, float x) -> engine::Object& {
        engine::Object& o = world->CreateObject(name, Master().Field());
        o.SetPosition({x, 1.5f, 6});
        o.AddComponent<engine::BoxCollider>().SetSize({1, 1, 1});
        o.AddComponent<LevelCharacterPart>().Bone = bone;
        return o;
    };
    engine::Object& limb = part("Limb", BoneType::Spine, -3);
    engine::Object& head = part("Head", BoneType::Head, -6);
    Step(1);
    FPC::Projectile& limbShot = Shoot(Weapon("Projectile"), {-3, 1.5f, 2}, {0, 0, 1});
    Step(3);
    EXPECT_TRUE(limbShot.IsDestroyed());
    ASSERT_EQ(limb.ChildCount(), 1) << "the limb got no hole that follows it";
    // The pointer is kept past the hole's return to the pool; the later checks rely on the object
    // being switched off and not deleted.
    engine::Object* hole = &limb.Child(0);
    EXPECT_NEAR(hole->Position().z, 5.5f, 0.05f);
    // A character's holes go back to the pool soon.
    Step(60 * 2 + 5);
    EXPECT_FALSE(hole->ActiveInHierarchy());

    FPC::Projectile& headShot = Shoot(Weapon("Projectile"), {-6, 1.5f, 2}, {0, 0, 1});
    Step(3);
    EXPECT_TRUE(headShot.IsDestroyed());
    EXPECT_NEAR(headShot.GetObject().Position().z, 5.5f, 0.05f);
    EXPECT_EQ(head.ChildCount(), 0) << "a head hit left a hole";
    // Catches a hole placed anywhere else than on the head: taking one from the pool would have
    // switched this object on again.
    EXPECT_FALSE(hole->ActiveInHierarchy()) << "the pool's hole was taken again";
}

TEST_F(ShotTest, AShotOnACarLeavesAHoleThatFollowsTheCarAndSparks) {
    engine::Object& car = world->CreateObject("Car", Master().Field());
    car.SetPosition({12, 1.5f, 6});
    // Kinematic, so that gravity does not pull the car out of the line of fire and the expected z
    // of 5.5 holds.
    car.AddComponent<engine::Rigidbody>().SetKinematic(true);
    auto& shot = car.AddComponent<ShotCar>();
    // The collider is on the shell and the damageable car on its parent, so the hit has to find
    // its way up from the collider to the car.
    engine::Object& shell = world->CreateObject("Shell", &car);
    shell.AddComponent<engine::BoxCollider>().SetSize({1, 1, 1});
    Step(1);
    // Awake as when the player stands near.
    car.SetActive(true);
    Step(1);
    Shoot(Weapon("Projectile"), {12, 1.5f, 2}, {0, 0, 1});
    Step(3);
    EXPECT_EQ(shot.shots, 1);
    // The shell is child 0 and the hole child 1: the hole hangs on the car's body and not on the
    // shell that was struck.
    ASSERT_EQ(car.ChildCount(), 2) << "the car got no hole that follows it";
    EXPECT_NEAR(car.Child(1).Position().z, 5.5f, 0.05f);
    std::vector<Sparks*> sparks;
    world->FindAll(sparks, false);
    ASSERT_EQ(sparks.size(), 1u) << "the car gave no sparks";
    EXPECT_NEAR(sparks[0]->GetObject().Position().z, 5.5f, 0.05f);
}

TEST_F(ShotTest, ARocketSetsOffACarInItsBlastScorchesTheGroundAndShakesTheCamera) {
    engine::Object& car = world->CreateObject("Car", Master().Field());
    car.SetLayer(11);
    car.SetPosition({8, 1.5f, 6});
    car.AddComponent<engine::BoxCollider>().SetSize({1, 1, 1});
    auto& blast = car.AddComponent<BlastCar>();
    engine::Object& floor = world->CreateObject("Floor");
    floor.SetLayer(15);
    // The floor's top is at y = -0.1 + 0.1 = 0, where the scorch is expected, although the rocket
    // bursts 1.5 m higher on the car.
    floor.SetPosition({8, -0.1f, 6});
    floor.AddComponent<engine::BoxCollider>().SetSize({8, 0.2f, 8});
    Step(1);
    // Awake as when the player stands near.
    car.SetActive(true);
    Step(1);
    engine::Object& camera = Look().GetObject();
    // The camera rests at its local zero before the shot, so any offset found at the end comes
    // from the shake.
    EXPECT_EQ(camera.LocalPosition(), engine::Vec3{0});
    Shoot(Weapon("ProjectileGrenade"), {8, 1.5f, 2}, {0, 0, 1});
    Step(3);
    EXPECT_EQ(blast.detonations, 1);
    std::vector<engine::DecalProjector*> scorches;
    world->FindAll(scorches, false);
    ASSERT_EQ(scorches.size(), 1u) << "the blast left no scorch";
    EXPECT_NEAR(scorches[0]->GetObject().Position().y, 0, 0.01f);
    EXPECT_EQ(scorches[0]->Size(), (engine::Vec3{5, 5, 0.5f}));
    Step(2);
    EXPECT_GT(glm::length(camera.LocalPosition()), 0.0f) << "the blast does not shake the camera";
}

TEST_F(ShotTest, AReusedShotKeepsItsNewFlightWhenTheOldLifetimeWouldHaveEnded) {
    const FPC::WeaponObject& w = Weapon("Projectile");
    // Up into the sky: nothing ends it but its lifetime.
    FPC::Projectile& first = Shoot(w, {0, 1.5f, 0}, {0, 1, 0});
    Step(60 * 4);
    // The flight is cut short by hand, so the test does itself what an ended shot has done for it:
    // switch off, then return to the pool.
    first.GetObject().SetActive(false);
    Master().GetController<LevelPoolController>()->ToPool(first.GetObject(), 0, nullptr);
    // This may be the very object behind first, so first must not be read as a separate shot from
    // here on.
    FPC::Projectile& again = Shoot(w, {0, 1.5f, 0}, {0, 1, 0});
    // Now 6 s have passed since the first launch but 2 s since the second. An end timer left over
    // from the first flight would have stopped the new one by now.
    Step(60 * 2);
    EXPECT_FALSE(again.IsDestroyed());
    Step(60 * 4);
    EXPECT_TRUE(again.IsDestroyed());
}

TEST_F(ShotTest, OnlyOneShotIn0_2SecondsAnnouncesItsImpactAndTheSlowMotionShotIsSlow) {
    int impacts = 0;
    Master().EventManager().Subscribe<LevelPlayerFireImpact>([&](LevelPlayerFireImpact&) { ++impacts; });
    Shoot(Weapon("Projectile"), {5, 1.5f, 0}, {0, 1, 0});
    // Six frames are 0.1 s, inside the 0.2 s in which a second shot stays silent. The shots go up
    // and meet nothing, so the message does not depend on a hit.
    Step(6);
    Shoot(Weapon("Projectile"), {5, 1.5f, 0}, {0, 1, 0});
    EXPECT_EQ(impacts, 1);
    world->Time().SetTimeScale(0.1f);
    FPC::WeaponObject& slow = Weapon("Projectile");
    FPC::Projectile& p = Shoot(slow, {5, 1.5f, 0}, {0, 1, 0});
    // Sixty frames at a time scale of 0.1 are 0.1 s of game time; at 5 m for each full frame, 300
    // m/s, that gives 30 m.
    Step(60);
    EXPECT_NEAR(p.GetObject().Position().y, 1.5f + 30.0f, 0.5f);
}

}  // namespace

TEST_F(ShotTest, AShotAlongALongerThanUnitDirectionChecksTheWholeOfEachMove) {
    // A character's aim offset makes the direction longer than a unit, and the shot goes that much further each
    // frame (15 m here instead of 5): thin plates stand beyond the first 5 m, before the near target.
    std::vector<Target*> plates;
    for (int i = 0; i < 4; ++i) {
        engine::Object& o = world->CreateObject("Plate" + std::to_string(i));
        // The plates stand at z = 8, 8.4, 8.8 and 9.2, all before the near target's face at 9.5.
        o.SetPosition({0, 1.5f, 8 + 0.4f * static_cast<float>(i)});
        o.AddComponent<engine::BoxCollider>().SetSize({1, 1, 0.05f});
        plates.push_back(&o.AddComponent<Target>());
    }
    Step(1);
    // The first move runs from z = 2 to 17. A check of its first 5 m would end at 7, and the next
    // move would start behind the plates and the near target.
    Shoot(Weapon("Projectile"), {0, 1.5f, 2}, {0, 0, 3});
    Step(3);
    EXPECT_EQ(plates[0]->hits.size(), 1u) << "the first plate stops the shot";
    for (size_t i = 1; i < plates.size(); ++i) EXPECT_TRUE(plates[i]->hits.empty()) << i;
    EXPECT_TRUE(T("Near").hits.empty());
    EXPECT_TRUE(T("Far").hits.empty());
}

TEST_F(ShotTest, AShooterMadeAfterAnotherHasGoneStartsWithNoHoles) {
    FPC::ShotRecords& records = FPC::ShotRecords::Of(*world);
    engine::Object& first = world->CreateObject("First");
    auto& gone = first.AddComponent<Target>();
    // Kept only to compare addresses; the component behind it is gone by then and must not be read
    // through this pointer.
    const void* place = &gone;
    records.HolesOf(gone).emplace_back(world->CreateObject("Hole"));
    world->Destroy(first);
    // Lets the destruction finish, so that the memory can be free before the next component is
    // made.
    Step();
    // Freed memory is often handed straight back to the next component of the same size.
    auto& next = world->CreateObject("Next").AddComponent<Target>();
    EXPECT_TRUE(records.HolesOf(next).empty()) << (place == &next ? "in the memory of the one gone" : "");
}
