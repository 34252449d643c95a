// A character's hits: modifiers, the two health pools, the nearest-limb road, death and its messages, cutting.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/characters/damage/CharacterHealthSystem.h"
#include "game/characters/damage/CharacterHitDamageModificator.h"
#include "tests/game/characters/CharacterFixture.h"

using chartest::CharacterTest;
using HT = HitInformation::HitType;

TEST_F(CharacterTest, ModifiersScaleWhatThePartCountsButNeverTheRecord) {
    LevelItemCharacter& c = Spawn();
    LevelCharacterPart& chest = Part(c, BoneType::Chest);
    auto& multi = chest.GetObject().AddComponent<CharacterHitDamageMultiplier>();
    chest.SetDamageModificator(&multi);
    HitInformation h = Hit(-5, HT::Gun, chest.Position());
    // Doubling -5 gives -10: the modifier treats a negative amount like a positive one. The record
    // keeps -5, so another part that reads the same hit starts from the original damage and does
    // not multiply it twice.
    EXPECT_EQ(chest.GetTotalDamage(h), -10);
    EXPECT_EQ(h.Damage, -5);

    // Without top or bottom points both distances are equal: the strict comparison takes the plain damage.
    auto& topDown = chest.GetObject().AddComponent<CharacterHitDamageTopToDownMultiplier>();
    chest.SetDamageModificator(&topDown);
    h.Damage = 7;
    EXPECT_EQ(chest.GetTotalDamage(h), 7);
}

// The pool is not clamped at zero: 3 less 10 is -7. The second hit finds the character already out
// of health, so it changes nothing and raises no event.
TEST_F(CharacterTest, WholeBodyPoolGoesBelowZeroOnceAndTheMultiplierTruncates) {
    LevelItemCharacter& c = Spawn();
    CharacterHealthSystem& health = *c.HealthSystem();
    health.Health = 3;
    int events = 0;
    health.OnTakeDamageEvent.AddCallback(c, [&](HitInformation&) { ++events; });
    HitInformation h = Hit(10, HT::Explosion, {});
    health.TakeDamage(h);
    health.TakeDamage(h);
    EXPECT_EQ(health.Health, -7);
    EXPECT_EQ(events, 1);

    health.Health = health.HealthMax = 101;
    // 101 times 1.5 is 151.5, cut down to 151. HealthMax stays at 101, so Health may stand above
    // its maximum afterwards.
    health.SetMultiplier(1.5f);
    EXPECT_EQ(health.Health, 151);
    EXPECT_EQ(health.HealthMax, 101);
}

TEST_F(CharacterTest, PerPartPoolRoundsHalvesToEvenAndClampsAHitToWhatThePartHas) {
    WriteCharacter("Bottle", "CharacterPartsHealthSystem", R"("CharacterDeath": {"_character": "@."},)",
                   R"("Health": 12, "PartsCanBeCute": true)");
    LevelItemCharacter& c = Spawn("Bottle");
    // The cast holds because the character was written with CharacterPartsHealthSystem just above;
    // with another health system it would be undefined behaviour.
    auto& health = static_cast<CharacterPartsHealthSystem&>(*c.HealthSystem());
    // 12 over 5 limbs is 2.4: 2 each, a pool of 10.
    EXPECT_EQ(health.HealthMax, 10);
    // The pool is the sum of the rounded shares, 5 times 2, and not the 12 from the settings, so
    // rounding can change a character's total health.
    EXPECT_EQ(health.Parts().size(), 5u);
    for (const auto& p : health.Parts()) EXPECT_EQ(p.HealthMax, 2);
    HitInformation h = Hit(1, HT::Gun, Part(c, BoneType::Head).Position());
    Part(c, BoneType::Head).TakeDamage(h);
    EXPECT_EQ(health.Health, 9);  // a plain part lowers the pool by the hit, no record
}

TEST_F(CharacterTest, LightBodiesTakeEveryHitButTheHeadsOnTheChestAndHeavyOnesWhereItLands) {
    LevelItemCharacter& c = Spawn();
    std::vector<BoneType> struck;
    // The bone is captured by value because the loop variable is gone by the time the callbacks
    // run; the list is captured by reference so that all three write to the same one.
    for (auto bone : {BoneType::Chest, BoneType::LeftUpperLeg, BoneType::Head})
        Part(c, bone).OnTakeDamageEvent.AddCallback(c, [&struck, bone](HitInformation&) { struck.push_back(bone); });

    engine::Vec3 leg = Part(c, BoneType::LeftUpperLeg).Position();
    HitInformation h = Hit(1, HT::Explosion, leg);
    // The receiver is given only a position and has to choose the limb from it. This hit lands on
    // the leg, yet a Light body passes it to the chest.
    c.TakeDamageFromReciever(h);
    h = Hit(1, HT::Explosion, Part(c, BoneType::Head).Position());
    c.TakeDamageFromReciever(h);
    c.Aimed(true);
    ASSERT_EQ(c.CurrentVisualState(), LevelItemCharacter::VisualState::Heavy);
    h = Hit(1, HT::Explosion, leg);
    c.TakeDamageFromReciever(h);
    EXPECT_EQ(struck, (std::vector<BoneType>{BoneType::Chest, BoneType::Head, BoneType::LeftUpperLeg}));
    // Three hits of 1 from a pool of 100: the limb that is chosen changes who hears the hit, while
    // the pool pays once for each.
    EXPECT_EQ(c.HealthSystem()->Health, 97);
}

TEST_F(CharacterTest, AKillingKnifePublishesItsMarkerBeforeTheDeathWhichRunsOnceAndRemovesTheBody) {
    LevelItemCharacter& c = Spawn();
    std::vector<std::string> seen;
    auto& bus = Master().EventManager();
    bus.Subscribe(Vexmor::EventHandler<LevelCharacterTakeDamageEvent>(
        [&](LevelCharacterTakeDamageEvent& e) { seen.push_back(e.IsKilling() ? "marker killing" : "marker"); }));
    bus.Subscribe(Vexmor::EventHandler<LevelCharacterDeadEvent>([&](LevelCharacterDeadEvent&) {
        seen.push_back("dead");
        // Thrown after the entry is written, so the list still shows that the listener ran. The
        // bus has to catch it, since the death's own callback and the destruction of the limbs are
        // checked afterwards.
        throw std::runtime_error("a failing listener does not stop the death");
    }));
    int deaths = 0;
    c.OnDeadEvent.AddCallback(c, [&] { ++deaths; });

    HitInformation h = Hit(150, HT::KnifeStrike, Part(c, BoneType::Chest).Position());
    Part(c, BoneType::Chest).TakeDamage(h);
    // A second death on a dead character must do nothing; without that guard the counter would
    // read 2 and the message would be published twice.
    c.Death();
    EXPECT_EQ(seen, (std::vector<std::string>{"marker killing", "dead"}));
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(c.IsDead);
    // Ordinary people burst: every limb is destroyed.
    for (auto& l : c.Limbs()) EXPECT_TRUE(l->IsDestroyed());

    // The plain reference would dangle once the body is removed, so from here on the character is
    // only reached through the Ref.
    engine::Ref<LevelItemCharacter> ref(c);
    // After 9 s the body is still there and after 11 s it is gone, so the removal is due between
    // the two.
    Frames(9 * 60);
    EXPECT_NE(ref.Get(), nullptr);
    Frames(2 * 60);
    EXPECT_EQ(ref.Get(), nullptr);
}

TEST_F(CharacterTest, AnExplosionThatKillsPublishesOnlyTheDeath) {
    LevelItemCharacter& c = Spawn();
    int markers = 0, deaths = 0;
    auto& bus = Master().EventManager();
    bus.Subscribe(Vexmor::EventHandler<LevelCharacterTakeDamageEvent>([&](auto&) { ++markers; }));
    bus.Subscribe(Vexmor::EventHandler<LevelCharacterDeadEvent>([&](auto&) { ++deaths; }));
    // Exactly the whole pool of 100, so the health lands on 0 and not below it. Zero already
    // counts as dead.
    HitInformation h = Hit(100, HT::Explosion, Part(c, BoneType::Chest).Position());
    Part(c, BoneType::Chest).TakeDamage(h);
    EXPECT_EQ(markers, 0);
    EXPECT_EQ(deaths, 1);
    // The first death of any character is the profile's first kill.
    EXPECT_EQ(Ftue("FirstNpcKilling").value("ItemId", "?"), c.DataId());
}

TEST_F(CharacterTest, TheDeathNamesItsShooterOnlyWhileTheShooterLives) {
    LevelItemCharacter& c = Spawn();
    LevelItemCharacter& shooter = Spawn("Dummy", {4, 0, 0});
    // Kept as the message carries it, as the police will keep it.
    std::vector<decltype(LevelCharacterDeadEvent::From)> from;
    Master().EventManager().Subscribe(
        Vexmor::EventHandler<LevelCharacterDeadEvent>([&](LevelCharacterDeadEvent& e) { from.push_back(e.From); }));

    // Killed by the shooter, which goes before anyone reads what the death kept.
    HitInformation h = Hit(150, HT::Gun, Part(c, BoneType::Chest).Position(), &shooter);
    Part(c, BoneType::Chest).TakeDamage(h);
    ASSERT_EQ(from.size(), 1u);
    // The first killing runs while the shooter exists, so the message names it. What it carries is
    // a reference that notices destruction: once the shooter is gone it tests false, and using it
    // throws instead of reading freed memory.
    EXPECT_EQ(from[0], &shooter);
    world->DestroyImmediate(shooter.GetObject());
    EXPECT_FALSE(from[0]);
    EXPECT_THROW(from[0]->Position(), engine::MissingReference);

    // Wounded by a shooter that is gone by the time the death comes: the death names nobody.
    LevelItemCharacter& wounded = Spawn("Dummy", {-4, 0, 0});
    LevelItemCharacter& gone = Spawn("Dummy", {8, 0, 0});
    // 10 of 100 only wounds, so the character remembers who struck it and lives on. The shooter is
    // destroyed before Death is called, and the remembered name must then come out empty.
    h = Hit(10, HT::Gun, Part(wounded, BoneType::Chest).Position(), &gone);
    Part(wounded, BoneType::Chest).TakeDamage(h);
    world->DestroyImmediate(gone.GetObject());
    wounded.Death();
    // Checked before from[1] is read, because a death that published nothing would leave only one
    // entry.
    ASSERT_EQ(from.size(), 2u);
    EXPECT_FALSE(from[1]);
}

TEST_F(CharacterTest, CuttingALegKillsAnArmDoesNotAndCuttingNeedsPermission) {
    LevelItemCharacter& c = Spawn();
    // CutPart takes the limb off without any damage, so what follows is decided by which limb was
    // lost and not by the health pool.
    c.CutPart(BoneType::RightLowerArm);
    EXPECT_FALSE(c.IsDead);
    EXPECT_EQ(c.GetLimb(BoneType::RightLowerArm), nullptr);
    EXPECT_TRUE(c.IsPartCuted());
    c.CutPart(BoneType::LeftUpperLeg);
    EXPECT_TRUE(c.IsNoLegs);
    EXPECT_TRUE(c.IsDead);

    WriteCharacter("Whole", "CharacterHealthSystem", "", R"("PartsCanBeCute": false)");
    LevelItemCharacter& whole = Spawn("Whole");
    // With PartsCanBeCute false the request is refused as a whole: the limb stays, the body is not
    // marked as cut, and the leg's deadly effect does not come into play.
    whole.CutPart(BoneType::LeftUpperLeg);
    EXPECT_NE(whole.GetLimb(BoneType::LeftUpperLeg), nullptr);
    EXPECT_FALSE(whole.IsPartCuted());
}

TEST_F(CharacterTest, AnImmortalLimbVetoesItsCutButLocksTheBodyHeavy) {
    LevelItemCharacter& c = Spawn();
    // Only this limb is made immortal, not the character, so the refusal comes from the part while
    // the character itself allows cuts.
    Part(c, BoneType::RightLowerArm).SetImmortal(5);
    c.CutPart(BoneType::RightLowerArm);
    EXPECT_NE(c.GetLimb(BoneType::RightLowerArm), nullptr);
    // The limb must not be left half way either: a part that kept its place but was marked as
    // being destroyed would still be lost later.
    EXPECT_FALSE(Part(c, BoneType::RightLowerArm).IsDestroying());
    c.Aimed(true);
    // Asks for Light directly instead of waiting for the three seconds after aiming, so the
    // refusal can only come from the attempted cut.
    c.ShowVisualState(LevelItemCharacter::VisualState::Light, true, false);
    EXPECT_EQ(c.CurrentVisualState(), LevelItemCharacter::VisualState::Heavy);
}

TEST_F(CharacterTest, AnImmortalCharacterTakesNothingFromAHitButStillTellsWhoStruckIt) {
    LevelItemCharacter& c = Spawn();
    LevelItemCharacter& hitter = Spawn("Dummy", {5, 0, 0});
    // -1 turns the immortality on and the 0 further down lifts it.
    c.SetImmortal(-1);
    const int health = c.HealthSystem()->Health;
    std::vector<LevelEntity*> struck;
    // The event is raised although the damage is refused, so listeners must not take it as proof
    // that health was lost.
    c.OnHitEvent.AddCallback(hitter, [&](HitInformation& h) { struck.push_back(h.Owner.Get()); });
    HitInformation h = Hit(30, HitInformation::HitType::Gun, Part(c, BoneType::Chest).Position(), &hitter);
    Part(c, BoneType::Chest).TakeDamage(h);
    EXPECT_EQ(c.HealthSystem()->Health, health);
    ASSERT_EQ(struck.size(), 1u);
    EXPECT_EQ(struck[0], &hitter);
    EXPECT_FALSE(c.IsRagDoll());
    c.SetImmortal(0);
    // The same hit once more, now with the immortality lifted. It shows that nothing else about
    // the hit kept it from counting.
    Part(c, BoneType::Chest).TakeDamage(h);
    EXPECT_LT(c.HealthSystem()->Health, health);
}

TEST_F(CharacterTest, ExplodingCutsEveryLimbUntilAChestBoneClearsTheRest) {
    // A kind whose death shows nothing, so that the cuts find living limbs.
    WriteCharacter("Plain", "CharacterHealthSystem", R"("CharacterDeath": {"_character": "@."},)");
    LevelItemCharacter& c = Spawn("Plain");
    c.Explode();
    Frames(6);
    EXPECT_TRUE(c.IsDead);
    // Asks for an empty list and not just for cut limbs, as the parts that remain after the chest
    // goes have to be cleared too.
    EXPECT_TRUE(c.Limbs().empty());
}

TEST_F(CharacterTest, PressesApplyTheHealthMultiplierAndTheSizeOnlyOnce) {
    WriteCharacter("Big", "CharacterHealthSystem", "",
                   R"("Scale": {"List": [{"Type": "HealthScaleMultiplier", "Value": 2}]})");
    LevelItemCharacter& c = Spawn("Big");
    c.GetObject().SetLocalScale(engine::Vec3(1));
    // Taken after Spawn, when the multiplier has already been applied, so these are the values
    // that must survive. Applied again, a health of 200 would become 400.
    int health = c.HealthSystem()->Health;
    float size = c.Settings().Size;
    std::string name = c.GetObject().Name();
    // Two rounds, because a fault that appears only when an initialised character is pressed again
    // could pass a single one.
    for (int i = 0; i < 2; ++i) {
        c.Press(true);
        c.Press(false);
    }
    EXPECT_EQ(c.HealthSystem()->Health, health);
    EXPECT_EQ(c.Settings().Size, size);
    EXPECT_NE(c.GetObject().Name(), name);  // each initialisation still numbers the name
}

TEST_F(CharacterTest, AFreshCharacterHasItsMultipliedHealth) {
    WriteCharacter("Big", "CharacterHealthSystem", "",
                   R"("Scale": {"List": [{"Type": "HealthScaleMultiplier", "Value": 2}]})");
    LevelItemCharacter& c = Spawn("Big");
    // The settings give no Health here, so the value is the usual 100 times the multiplier of 2,
    // and it must be in place right after Spawn, before anything is pressed.
    EXPECT_EQ(c.HealthSystem()->Health, 200);
}
