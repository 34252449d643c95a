// The gun item: ammunition, rent, and the damage of a flying gun; the knife in a hand.

#include "engine/physics/Collision.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/characters/damage/LevelCharacterPart.h"
#include "game/firstperson/items/LevelGun.h"
#include "tests/game/firstperson/FirstPersonFixture.h"

namespace {

// Fires no shots: guns and knives are placed in a level, and their ammunition, rent and contact
// methods are called directly. This target records the hits it receives and can pose as an entity,
// which is how a gun's owner is told from others. The fixtures write weapon data, items and
// prefabs, start the game and open play, in that order, so that items can be placed by their id.
// The knife tests add characters with a single limb.
class Target : public engine::Component, public FPC::IWeaponDamageable {
public:
    std::vector<HitInformation> hits;
    // Null stands for a target that belongs to no entity. The owner check sets it to the player.
    LevelEntity* entity = nullptr;
    void Damage(HitInformation& h) override { hits.push_back(h); }
    void Push(engine::Vec3) override {}
    bool CanAutoFire() override { return false; }
    LevelEntity* GetEntity() override { return entity; }
    LevelEntity* GetAttackEntity() override { return entity; }
    engine::Object* GetOwner() override { return &GetObject(); }
    float GetMinAttackDistance() override { return 0; }
    engine::Object* GetTargetTransform(engine::Vec3) override { return nullptr; }
    void Aimed(bool) override {}
};

// Offers a gun that is rented and one marked _withoutPurchase, both with the same weapon data:
// damage 25, magazine 10, 30 shots in total, rent 300 s.
class GunTest : public fptest::FirstPersonTest {
protected:
    // The base set-up has to run first, and StartGame comes after the files have been written.
    void SetUp() override {
        FirstPersonTest::SetUp();
        Write("Game/Data/Weapons/Gun.json",
              R"({"Type": "Pistol", "weaponDamage": 25, "ShotsOnMagazine": 10, "ShotsTotalQuantity": 30,
                  "BaseRentTime": 300})");
        Write("Game/Data/Items/Gun.json", R"({"_name": "Gun", "_category": "Weapons"})");
        Write("Game/Data/Items/FreeGun.json",
              R"({"_name": "FreeGun", "_category": "Weapons", "_withoutPurchase": true})");
        for (const char* id : {"Gun", "FreeGun"})
            Write(std::string("Game/Prefabs/Level/Items/Weapons/") + id + ".json",
                  std::string(R"({"components": {"LevelGun": {"_data": ")") + id +
                      R"(", "WeaponObject": "Game/Data/Weapons/Gun"}, "UniqueID": {}}})");
        Write("Game/Data/Weapons/Blade.json", R"({"Type": "Knife", "weaponDamage": 25})");
        Write("Game/Data/Items/Blade.json", R"({"_name": "Blade", "_category": "Weapons"})");
        Write("Game/Prefabs/Level/Items/Weapons/Blade.json",
              R"({"components": {"LevelKnife": {"_data": "Blade", "WeaponObject": "Game/Data/Weapons/Blade"},
                                 "UniqueID": {}}})");
        // A character of one limb with a health of its own.
        Write("Game/Prefabs/Test/Person.json",
              R"({"components": {"LevelItemCharacter": {"_healthSystem": "@.", "_limbs": ["@Arm"]},
                                 "CharacterPartsHealthSystem": {"_character": "@."}},
                  "children": [{"name": "Arm", "position": [0, 1, 0], "components": {"BoxCollider": {},
                      "Rigidbody": {"isKinematic": true}, "LevelCharacterPartSelfHealth": {"_character": "@.."}}}]})");
        StartGame();
        OpenPlay();
    }
    FPC::LevelGun& Gun(const char* id = "Gun") { return dynamic_cast<FPC::LevelGun&>(Place(id, {0, 1, 3})); }
};

TEST_F(GunTest, ANewGunIsFullAndAReloadTakesOnlyWhatTheReserveHas) {
    FPC::LevelGun& gun = Gun();
    EXPECT_EQ(gun.AmmunitionCount(), 10);
    // The total of 30 includes the shots in the magazine, so 30 - 10 = 20 are left in reserve.
    EXPECT_EQ(gun.TotalAmmunition(), 20);
    struct Case {
        int magazine, reserve, magazineAfter, reserveAfter;
    };
    // With 4 in the magazine, 6 are missing: a reserve of 3 gives what it has and the result is
    // 7/0. A reserve of -1 is endless; it fills the magazine and stays -1. From 0/25 the reload
    // takes 10 and leaves 15. A full magazine takes nothing.
    for (Case c : {Case{4, 3, 7, 0}, Case{4, -1, 10, -1}, Case{0, 25, 10, 15}, Case{10, 5, 10, 5}}) {
        gun.SetAmmunitionCount(c.magazine);
        gun.SetTotalAmmunition(c.reserve);
        gun.RestoreMagazineCount();
        EXPECT_EQ(gun.AmmunitionCount(), c.magazineAfter) << c.magazine << "/" << c.reserve;
        EXPECT_EQ(gun.TotalAmmunition(), c.reserveAfter) << c.magazine << "/" << c.reserve;
    }
    // Taking 50 shots from a magazine of 10 stops at 0 and does not go negative.
    gun.SubstractFiredAmmo(50);
    EXPECT_EQ(gun.AmmunitionCount(), 0);
}

TEST_F(GunTest, ARentRunsOutWithLessThanAWholeSecondLeftAndAFreeGunHasNone) {
    FPC::LevelGun& gun = Gun();
    EXPECT_TRUE(gun.HasRentTime());
    gun.Equip(&Player(), true);
    // The rent starts when the player takes the gun; a frame later less than 300 whole seconds are left.
    EXPECT_EQ(gun.RentTime(), 300);
    Step(1);
    // After one frame about 299.98 s are left, and the part of a second is cut off.
    EXPECT_EQ(gun.RentTime(), 299);
    // With 0.9 s left, no whole second remains and the rent counts as over. Exactly 1.0 s still
    // counts as running.
    gun.RentEndTime = world->Time().Time() + 0.9;
    EXPECT_TRUE(gun.RentIsExpired());
    gun.RentEndTime = world->Time().Time() + 1.0;
    EXPECT_FALSE(gun.RentIsExpired());
    EXPECT_FALSE(Gun("FreeGun").HasRentTime());
}

TEST_F(GunTest, AFlyingGunHurtsWhatItHitsHardButNotItsOwner) {
    FPC::LevelGun& gun = Gun();
    // The step is set because it decides the force behind an impulse: over 0.02 s, an impulse of 3
    // is a force of 150 and 1.9 is one of 95. The first hurts and the second does not.
    world->Time().SetFixedDeltaTime(0.02f);
    engine::Object& o = world->CreateObject("Target");
    Target& target = o.AddComponent<Target>();
    engine::Collision c;
    c.gameObject = &o;
    for (float impulse : {3.0f, 1.9f}) {
        c.impulse = engine::Vec3{impulse, 0, 0};
        gun.OnCollisionEnter(c);
    }
    ASSERT_EQ(target.hits.size(), 1u);
    EXPECT_EQ(target.hits[0].Damage, 25);
    EXPECT_EQ(target.hits[0].Type, HitInformation::HitType::Gun);
    gun.SetOwner(&Player());
    // The blow is as hard as the one that hurt before; the only change is that the target's entity
    // is now the gun's owner. The count stays at 1.
    target.entity = &Player();
    c.impulse = engine::Vec3{3, 0, 0};
    gun.OnCollisionEnter(c);
    EXPECT_EQ(target.hits.size(), 1u);
}

// Adds characters whose one limb has a health of its own, so a cut can be read from the limb
// itself.
class KnifeTest : public GunTest {
protected:
    // Places a person, makes sure that it is active, and returns its limb after a few frames.
    LevelCharacterPartSelfHealth& Arm(engine::Vec3 at) {
        engine::Object* o =
            world->Instantiate("Game/Prefabs/Test/Person", at, engine::Quat{1, 0, 0, 0}, Master().Field());
        Step(4);
        o->SetActive(true);
        Step(2);
        return *o->Find("Arm")->GetComponent<LevelCharacterPartSelfHealth>();
    }
};

TEST_F(KnifeTest, AHeldKnifeCutsOthersLimbsAndThePlayerButNeverItsHolder) {
    auto& knife = dynamic_cast<FPC::LevelKnife&>(Place("Blade", {0, 1, 3}));
    LevelCharacterPartSelfHealth& own = Arm({5, 0, 5});
    LevelCharacterPartSelfHealth& other = Arm({-5, 0, 5});
    const int full = other.Health();
    // With 25 or less, the cut could not be read as a full 25 taken off.
    ASSERT_GT(full, 25);
    knife.SetOwner(own.Character());
    // The trigger method is called directly with the limb's collider, so no real contact is
    // needed. The limb leads to its character, which is the knife's owner.
    knife.OnTriggerEnter(*own.GetComponent<engine::Collider>());
    EXPECT_EQ(own.Health(), full) << "the knife cut its holder";
    knife.OnTriggerEnter(*other.GetComponent<engine::Collider>());
    EXPECT_EQ(other.Health(), full - 25);
    auto* health = Player().GetComponent<FPC::HealthManager>();
    const int before = health->Health();
    knife.OnTriggerEnter(*Player().GetComponent<engine::Collider>());
    // For the player the test asks for a loss of any size, not for the 25 that a limb loses.
    EXPECT_LT(health->Health(), before);
}

}  // namespace
