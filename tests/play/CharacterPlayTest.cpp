// Characters in the real game: every kind stands, drops when shot down, and goes 10 s after its death without an
// error; a strip of pictures is written for looking at.
#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/render/scene/MeshRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "framework/managers/GameManager.h"
#include "game/ai/CharacterAi.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/characters/body/CharacterBodyPart.h"
#include "game/characters/body/CharacterMovement.h"
#include "game/characters/body/CharacterRagDoll.h"
#include "game/characters/combat/CharacterCombat.h"
#include "game/characters/damage/CharacterHealthSystem.h"
#include "game/characters/damage/LevelCharacterPart.h"
#include "game/characters/deaths/CharacterBottle.h"
#include "game/characters/face/CharacterFace.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "game/firstperson/items/LevelGun.h"
#include "game/level/LevelMessages.h"
#include "game/level/master/LevelMasterWrapper.h"
#include "tools/playtest/PlayDriver.h"
#include "tools/playtest/QuietTown.h"

namespace {

using engine::Json;

// Place appends each name to the prefab path, so an entry has to match a prefab's name exactly.
// The first test centres its row on index 4, the middle of these nine, so a longer or shorter list
// shifts the row to one side.
const std::vector<std::string> Kinds = {"BystanderA",  "BystanderB", "BystanderC", "Police", "BottleMan",
                                        "BottleMelon", "Kachok",     "Skromnik",   "ThinMan"};

// Only Shot and the closing status query of the map-leaving test read the reply; the other
// requests are made for their effect on the game. Game time is moved on by the wait requests,
// which is why they stand between an action and the check on it.
Json Ask(playtest::PlayDriver& d, const Json& request) { return d.Handle(request); }

// The variable is optional. getenv gives null when it is unset, and a std::string must not be
// built from null, so that case becomes an empty string, which Shot takes as a sign to do nothing.
std::string ShotDir() {
    const char* dir = std::getenv("TERVANSK_SHOTS");
    return dir ? dir : "";
}

// Without a folder this returns before any request, so the tests make the same checks whether or
// not pictures are wanted. With one, a picture that can't be written counts as a failure but lets
// the test go on.
void Shot(playtest::PlayDriver& d, const std::string& name) {
    if (ShotDir().empty()) return;
    // All tests write into the one folder, so a picture's name has to be unique across the whole
    // suite, not just within its test.
    Json a = Ask(d, {{"do", "shot"}, {"file", ShotDir() + "/" + name + ".png"}});
    EXPECT_TRUE(a["ok"].get<bool>()) << a.dump();
}

// The game has no manager of its own yet: an empty one, so that the level root finds one.
class PlayManager : public Vexmor::GameManager {
protected:
    void InstallControllers() override {}
};

// The yard map's level field, in Play mode; a level root of its own when the map has none.
engine::Object& Level(playtest::PlayDriver& d) {
    // Runs before the search for a level root, and adds a manager only when the world has none, so
    // a scene that brings its own keeps it.
    if (!Vexmor::GameManager::Of(d.World())) d.World().CreateObject("Manager").AddComponent<PlayManager>();
    std::vector<LevelMasterWrapper*> masters;
    d.World().FindAll(masters);
    // A master alone is not enough, as the characters need its field for a parent. One without a
    // field is passed over and a new root is made below. Only the first master found is looked at.
    if (!masters.empty() && masters[0]->Field()) {
        masters[0]->GameMode = GameModeE::Play;
        return *masters[0]->Field();
    }
    engine::Object& root = d.World().CreateObject("Level");
    // Here the root itself is handed back as the parent for the characters, where the branch above
    // hands back the master's field.
    root.AddComponent<LevelMasterWrapper>().GameMode = GameModeE::Play;
    return root;
}

// Instantiates the kind's prefab under the level object, turned half round about the vertical
// axis. Callers keep the result in an engine::Ref rather than as a plain reference, because a
// character is removed some time after its death and the Ref then reads as null.
LevelItemCharacter& Place(playtest::PlayDriver& d, engine::Object& level, const std::string& kind, engine::Vec3 at) {
    engine::Object* o = d.World().Instantiate("Game/Prefabs/Level/Items/Characters/" + kind, at,
                                              engine::math::Euler({0, 180, 0}), &level);
    EXPECT_NE(o, nullptr) << kind;
    auto& c = *o->GetComponent<LevelItemCharacter>();
    // Placed as the catalogue places it: awake at once. Its AI is off, so that it holds still for what the test
    // does to it rather than walking off, fleeing or answering.
    c.SetSpawnedFromUi();
    c.Spawned();
    // Each kind used here has to have a CharacterAi as its AI host, as the result of the cast is
    // used directly.
    dynamic_cast<CharacterAi*>(c.AiHost())->SetEnable(false);
    return c;
}

// All the kinds share one world and go through each stage together: standing, dropped, lying, up
// again, dead, removed. An error logged by one of them at any stage shows up in the count at the
// end.
TEST(CharacterPlay, EveryKindStandsFallsDiesAndIsRemovedWithoutAnError) {
    playtest::DriverOptions options;
    options.scene = "Yard";
    playtest::PlayDriver driver(options);
    Ask(driver, {{"do", "wait"}, {"frames", 10}});
    engine::Object& level = Level(driver);
    // Refs, because the last loop asks whether the characters are gone, which a plain pointer
    // could not tell.
    std::vector<engine::Ref<LevelItemCharacter>> all;
    for (size_t i = 0; i < Kinds.size(); ++i) {
        // Spaces the row 0.9 apart around x = 0: index 0 gives (0 - 4) * 0.9 = -3.6, index 4 gives
        // 0 and index 8 gives 3.6.
        float x = (static_cast<float>(i) - 4.0f) * 0.9f;
        all.emplace_back(Place(driver, level, Kinds[i], {x, 0, -3}));
    }
    Ask(driver, {{"do", "wait"}, {"frames", 30}});
    Shot(driver, "characters-standing");
    for (auto& c : all) {
        // An ASSERT rather than an EXPECT, since the lines below go through the Ref and must not
        // run on an empty one.
        ASSERT_NE(c.Get(), nullptr);
        EXPECT_FALSE(c->IsDead);
        c->ForceDropAction();
        // Read with no wait in between, so the drop has to change the state within the call
        // itself.
        EXPECT_EQ(c->RagDoll()->CurrentState(), CharacterRagDoll::State::RagDoll);
    }
    Ask(driver, {{"do", "wait"}, {"frames", 20}});
    Shot(driver, "characters-falling");
    Ask(driver, {{"do", "wait"}, {"seconds", 2}});
    Shot(driver, "characters-lying");
    // Settled on the yard's navigation mesh, each gets up where it lies.
    Ask(driver, {{"do", "wait"}, {"seconds", 4}});
    for (auto& c : all)
        EXPECT_EQ(c->RagDoll()->CurrentState(), CharacterRagDoll::State::Animated) << c->GetObject().Name();
    Shot(driver, "characters-up");
    // By now they are on their feet again, so each death starts from the animated state and not
    // from a body already lying loose.
    for (auto& c : all) c->Death();
    Ask(driver, {{"do", "wait"}, {"frames", 10}});
    Shot(driver, "characters-dead");
    // Half a second over the 10 s after which a dead body is due to be gone, on top of the 10
    // frames already waited.
    Ask(driver, {{"do", "wait"}, {"seconds", 10.5}});
    for (auto& c : all) EXPECT_EQ(c.Get(), nullptr);
    EXPECT_EQ(driver.ErrorCount(), 0);
}

}  // namespace

namespace {

// The yard map in Play mode, a few frames in, with its level field.
struct Yard {
    // Static because it is called from the initialiser of driver, before the constructor's body
    // has run.
    static playtest::DriverOptions Options() {
        playtest::DriverOptions options;
        options.scene = "Yard";
        return options;
    }
    // The frames pass first, so that Level searches a world that has already been running. The
    // driver, as a member, is complete by then.
    Yard() {
        Ask(driver, {{"do", "wait"}, {"frames", 10}});
        level = &Level(driver);
    }
    playtest::PlayDriver driver{Options()};
    // Points at an object in the driver's world, so it is of use only while this Yard is alive and
    // its map is loaded.
    engine::Object* level = nullptr;
};

// The name is joined to "Ragdoll/" and looked up from the character's root. The limb has to exist,
// since the result is dereferenced at once.
engine::Object& LimbOf(LevelItemCharacter& c, const char* name) {
    return *c.GetObject().Find(std::string("Ragdoll/") + name);
}

// The head sits on the chest and the hands hang from the arms, whatever the pose.
void ExpectWhole(LevelItemCharacter& c, const char* when) {
    // Distances between two limbs don't change when the body moves or turns as a whole, so the
    // same numbers serve for standing, walking and getting up. A neck of 0.33 to 0.43 passes; a
    // head left behind by its chest does not.
    float neck = glm::distance(LimbOf(c, "Head").Position(), LimbOf(c, "Chest").Position());
    float elbow = glm::distance(LimbOf(c, "LeftLowerArm").Position(), LimbOf(c, "LeftUpperArm").Position());
    EXPECT_NEAR(neck, 0.38f, 0.05f) << when;
    EXPECT_NEAR(elbow, 0.28f, 0.05f) << when;
}

TEST(CharacterPlay, AStandingBodyBreathesWalksAndGetsUpWhole) {
    Yard yard;
    playtest::PlayDriver& driver = yard.driver;
    engine::Object& level = *yard.level;
    engine::Ref<LevelItemCharacter> c(Place(driver, level, "BystanderA", {0, 0, -3}));
    Ask(driver, {{"do", "wait"}, {"frames", 5}});
    // Each starts beyond any real height on the wrong side, so the first sample replaces both.
    float low = 1e9f, high = -1e9f;
    for (int i = 0; i < 180; ++i) {
        // One frame at a time, so that the top and bottom of the breath are both sampled; a single
        // long wait would show only the last position.
        Ask(driver, {{"do", "wait"}, {"frames", 1}});
        float y = LimbOf(*c, "Chest").Position().y;
        low = std::min(low, y);
        high = std::max(high, y);
    }
    EXPECT_GT(high - low, 0.006f) << "the chest rises and falls with each breath";
    ExpectWhole(*c, "standing");

    engine::Vec3 from = c->GetObject().Position();
    c->Movement()->Move(from + engine::Vec3(4, 0, 0));
    // Lets the walk get going, so that the swing measured below is that of a walking body and not
    // of its first step.
    Ask(driver, {{"do", "wait"}, {"frames", 30}});
    float swingLow = 1e9f, swingHigh = -1e9f;
    for (int i = 0; i < 60; ++i) {
        Ask(driver, {{"do", "wait"}, {"frames", 1}});
        // Measured in the character's own space, so that the way it covers does not count as
        // swing. A stiff body sliding along would give a nearly constant z and fail the check.
        float z = c->GetObject().InverseTransformPoint(LimbOf(*c, "LeftLowerLeg").Position()).z;
        swingLow = std::min(swingLow, z);
        swingHigh = std::max(swingHigh, z);
    }
    Shot(driver, "character-walking");
    // The goal is 4 away and only 90 frames have passed, so this asks for clear progress and not
    // for arrival.
    EXPECT_GT(glm::distance(c->GetObject().Position(), from), 1.5f) << "it walked";
    EXPECT_GT(swingHigh - swingLow, 0.2f) << "the legs swing";
    ExpectWhole(*c, "walking");

    c->Aimed(true);
    c->ForceDropAction();
    Ask(driver, {{"do", "wait"}, {"seconds", 2.5}});
    bool gettingUpSeen = false;
    // Ends as soon as the body is back under animation, and after 480 turns at the latest, so a
    // body that never rises fails the checks below and does not hang the test.
    for (int i = 0; i < 8 * 60 && c->RagDoll()->CurrentState() != CharacterRagDoll::State::Animated; ++i) {
        Ask(driver, {{"do", "wait"}, {"frames", 1}});
        // The flag limits the extra wait and the picture to the first sighting; otherwise each
        // later frame of the clip would wait 40 more.
        if (c->RagDoll()->IsAnimationGettingUp && !gettingUpSeen) {
            gettingUpSeen = true;
            Ask(driver, {{"do", "wait"}, {"frames", 40}});
            Shot(driver, "character-getting-up");
            ExpectWhole(*c, "getting up");
        }
    }
    EXPECT_TRUE(gettingUpSeen) << "the get-up clip plays";
    // The loop can also end by running out of turns, so the state is checked again here.
    EXPECT_EQ(c->RagDoll()->CurrentState(), CharacterRagDoll::State::Animated);
    Ask(driver, {{"do", "wait"}, {"frames", 30}});
    ExpectWhole(*c, "up again");
    // A lying body can be whole and pass ExpectWhole too; the height of the head is what tells it
    // from a standing one.
    EXPECT_GT(LimbOf(*c, "Head").Position().y, 1.4f) << "standing, head up";
    EXPECT_EQ(driver.ErrorCount(), 0);
}

TEST(CharacterPlay, ReleasingGDropsEveryCharacterAndEachGetsUpAgain) {
    Yard yard;
    playtest::PlayDriver& driver = yard.driver;
    std::vector<engine::Ref<LevelItemCharacter>> placed;
    // Two characters, so that a key press that drops just one of them is noticed.
    for (float x : {-1.0f, 1.0f}) placed.emplace_back(Place(driver, *yard.level, "BystanderB", {x, 0, -3}));
    Ask(driver, {{"do", "wait"}, {"frames", 30}});
    Ask(driver, {{"do", "key"}, {"key", "G"}, {"state", "tap"}});
    // Long enough to be down but too short to be up again: the state must still be RagDoll here
    // and Animated 8 s later.
    Ask(driver, {{"do", "wait"}, {"frames", 60}});
    Shot(driver, "characters-dropped-by-g");
    for (auto& c : placed) {
        ASSERT_NE(c.Get(), nullptr);
        EXPECT_EQ(c->RagDoll()->CurrentState(), CharacterRagDoll::State::RagDoll);
    }
    Ask(driver, {{"do", "wait"}, {"seconds", 8}});
    for (auto& c : placed) EXPECT_EQ(c->RagDoll()->CurrentState(), CharacterRagDoll::State::Animated);
    EXPECT_EQ(driver.ErrorCount(), 0);
}

}  // namespace

namespace {

TEST(CharacterPlay, AKachokCatchesFireFromSixtyPercentAndExplodesAtItsDeath) {
    Yard yard;
    playtest::PlayDriver& driver = yard.driver;
    engine::Object& level = *yard.level;
    engine::Ref<LevelItemCharacter> kachok(Place(driver, level, "Kachok", {0, 0, -3}));
    // Two units to the side of the kachok and never hit by the test itself, so that health it has
    // lost by the check below is put down to the blast.
    engine::Ref<LevelItemCharacter> near(Place(driver, level, "BystanderA", {2, 0, -3}));
    Ask(driver, {{"do", "wait"}, {"frames", 20}});
    kachok->Aimed(true);
    HitInformation hit;
    hit.Type = HitInformation::HitType::Gun;
    hit.Direction = {0, 0, -1};
    hit.Place = kachok->Body->GetObject().Position();
    // Taken as a share of the kind's own maximum, so that retuning its health doesn't upset the
    // test. Half gone leaves 50%, under the 60% of the test's name, if the body part passes the
    // damage on unscaled.
    hit.Damage = kachok->HealthSystem()->HealthMax / 2;
    kachok->Body->TakeDamage(hit);
    // Checked before any frame passes, so the status has to be set during TakeDamage.
    EXPECT_TRUE(kachok->HasStatus(LevelItemCharacter::Status::Stun)) << "on fire and stunned";
    Ask(driver, {{"do", "wait"}, {"seconds", 1.5}});
    Shot(driver, "kachok-burning");
    kachok->Death();
    Ask(driver, {{"do", "wait"}, {"frames", 6}});
    Shot(driver, "kachok-exploding");
    // The neighbour must have outlasted the blast by these few frames, or there would be no health
    // to read.
    ASSERT_TRUE(near);
    EXPECT_LT(near->TotalHealthPercent(), 1.0f) << "the blast hurt the neighbour";
    Ask(driver, {{"do", "wait"}, {"seconds", 10.5}});
    EXPECT_EQ(kachok.Get(), nullptr);
    EXPECT_EQ(driver.ErrorCount(), 0);
}

}  // namespace

namespace {

TEST(CharacterPlay, APlayersShotOnALimbSprays) {
    Yard yard;
    playtest::PlayDriver& driver = yard.driver;
    engine::Object& level = *yard.level;
    engine::Ref<LevelItemCharacter> c(Place(driver, level, "BystanderB", {0, 0, -3}));
    // A player made for this test stands at z = 4, and the hit's direction of -z runs from it
    // towards the character at z = -3.
    auto& player = driver.World().CreateObject("Shooter", &level).AddComponent<LevelItemPlayer>();
    player.GetObject().SetPosition({0, 1.6f, 4});
    Ask(driver, {{"do", "wait"}, {"frames", 20}});
    c->Aimed(true);
    engine::Object& arm = *c->GetObject().Find("Ragdoll/LeftUpperArm");
    HitInformation hit;
    hit.Type = HitInformation::HitType::Gun;
    // Names the player as the one who fired; the other hits on limbs and heads here, but for the
    // face test's, leave the owner unset.
    hit.Owner = &player;
    hit.Direction = {0, 0, -1};
    hit.Place = arm.Position();
    hit.Damage = 5;
    // Handed straight to the limb's part, so no gun or projectile is involved and the hit can't
    // miss.
    arm.GetComponent<LevelCharacterPart>()->TakeDamage(hit);
    // Only a few frames, as the spray is looked for while it is still active.
    Ask(driver, {{"do", "wait"}, {"frames", 4}});
    Shot(driver, "character-shot-spray");
    std::vector<LevelEffect*> effects;
    driver.World().FindAll(effects);
    // The name alone is not enough: an effect object that is there but switched off does not
    // count.
    EXPECT_TRUE(std::any_of(effects.begin(), effects.end(), [](LevelEffect* e) {
        return e->GetObject().Name() == "BloodSprayShort" && e->GetObject().ActiveInHierarchy();
    }));
    EXPECT_EQ(driver.ErrorCount(), 0);
}

}  // namespace

namespace {

TEST(CharacterPlay, AFighterInCombatStrikesItsNeighbourOnceAndRages) {
    Yard yard;
    playtest::PlayDriver& driver = yard.driver;
    engine::Ref<LevelItemCharacter> fighter(Place(driver, *yard.level, "Police", {0, 0, -3}));
    // Only 0.8 from the fighter along -z, the direction the fighter is turned to below.
    engine::Ref<LevelItemCharacter> victim(Place(driver, *yard.level, "BystanderC", {0, 0, -3.8f}));
    Ask(driver, {{"do", "wait"}, {"frames", 20}});
    // The later check on lost health rests on this number, so a changed tuning shows up here
    // first, with its cause.
    EXPECT_EQ(fighter->Settings().AttackMelee.Damage, 10) << "the kind keeps the skeleton's melee tuning";
    fighter->Movement()->SetRotateAndLookDirectionInstant({0, 0, -1});
    fighter->Combat()->SetCombat(true);
    EXPECT_EQ(fighter->AnimatorController()->GetByName("Default")->State(), 99);
    // Read just before the first attack, so that the difference below covers the two attacks and
    // nothing earlier.
    float was = victim->TotalHealthPercent();
    fighter->Combat()->Attack(victim->Body.Get());
    Ask(driver, {{"do", "wait"}, {"frames", 20}});
    Shot(driver, "character-melee");
    // Within the cool-down a second attack is refused.
    fighter->Combat()->Attack(victim->Body.Get());
    // Gives a second blow time to land if it was accepted after all; checking at once would miss
    // it.
    Ask(driver, {{"do", "wait"}, {"seconds", 1}});
    // One blow of 10 takes 0.1 when full health is 100. Two would take 0.2, outside the allowed
    // 0.08 to 0.12, so this also proves that the second attack was refused.
    EXPECT_NEAR(was - victim->TotalHealthPercent(), 0.1f, 0.02f) << "one blow of 10";
    fighter->Combat()->PlayAbility("Rage");
    Ask(driver, {{"do", "wait"}, {"frames", 30}});
    Shot(driver, "character-rage");
    EXPECT_GT(fighter->GetObject().Find("Ragdoll/LeftLowerArm")->Position().y, 1.5f) << "fists up";
    EXPECT_EQ(driver.ErrorCount(), 0);
}

}  // namespace

namespace {

// Deleting a character, or leaving the map, at any stage of its death logs no error.
TEST(CharacterPlay, ACharacterDeletedOrLeftBehindMidDeathLogsNoError) {
    Yard yard;
    playtest::PlayDriver& driver = yard.driver;
    engine::Ref<LevelItemCharacter> kachok(Place(driver, *yard.level, "Kachok", {0, 0, -3}));
    engine::Ref<LevelItemCharacter> bystander(Place(driver, *yard.level, "BystanderA", {2, 0, -3}));
    engine::Ref<LevelItemCharacter> skromnik(Place(driver, *yard.level, "Skromnik", {-2, 0, -3}));
    engine::Ref<LevelItemCharacter> police(Place(driver, *yard.level, "Police", {-4, 0, -3}));
    Ask(driver, {{"do", "wait"}, {"frames", 20}});
    for (auto* c : {kachok.Get(), bystander.Get()}) c->Aimed(true);
    // Half its health in one go sets the kachok alight, as in the test of its explosion, and it is
    // then deleted while still burning.
    kachok->TakeDamagePercent(0.5f, HitInformation::HitType::Gun);
    Ask(driver, {{"do", "wait"}, {"frames", 30}});
    driver.World().Destroy(kachok->GetObject());  // burning
    bystander->Death();
    Ask(driver, {{"do", "wait"}, {"frames", 2}});
    driver.World().Destroy(bystander->GetObject());  // bursting, its effects still out
    police->ForceDropAction();
    skromnik->Death();
    Ask(driver, {{"do", "wait"}, {"seconds", 3}});
    // Checked here as well as at the end, so that a failure tells whether deleting the bodies or
    // leaving the map caused it.
    EXPECT_EQ(driver.ErrorCount(), 0);
    police->Death();
    Ask(driver, {{"do", "wait"}, {"frames", 3}});
    // The map is left while the police officer's burst and the skromnik's body are still there.
    std::vector<LevelMasterWrapper*> masters;
    driver.World().FindAll(masters);
    ASSERT_FALSE(masters.empty());
    // From here on the test uses none of its characters nor yard.level, since they belong to the
    // map being left.
    masters[0]->Exit();
    Ask(driver, {{"do", "wait"}, {"seconds", 3}});
    // Without this the error count alone would also pass if Exit did nothing.
    EXPECT_NE(Ask(driver, {{"do", "status"}})["scene"], "Yard") << "the map was left";
    EXPECT_EQ(driver.ErrorCount(), 0);
}

}  // namespace

namespace {

// The bottle man's cap shot off: a calm bottle flies off as a rocket behind its fired cap, a fully shaken one
// bursts into shards.
TEST(CharacterPlay, ABottleManShotInTheCapFliesAsARocketOrBurstsWhenShaken) {
    Yard yard;
    playtest::PlayDriver& driver = yard.driver;
    engine::Ref<LevelItemCharacter> calm(Place(driver, *yard.level, "BottleMan", {-1, 0, -3}));
    engine::Ref<LevelItemCharacter> shaken(Place(driver, *yard.level, "BottleMan", {1.5f, 0, -3}));
    Ask(driver, {{"do", "wait"}, {"frames", 20}});
    // The only difference between the two bottles: both take the same hit of 50 to the head below,
    // so the shake alone decides between rocket and burst.
    shaken->GetObject().GetComponent<CharacterBottle>()->AddShake(1);
    // The list holds copies of the two Refs, but they lead to the same characters, so the hits
    // land on calm and shaken themselves.
    for (auto& c : {calm, shaken}) {
        c->Aimed(true);
        HitInformation hit;
        hit.Type = HitInformation::HitType::Gun;
        hit.Direction = {0, 0, -1};
        hit.Place = c->Head->GetObject().Position();
        hit.Damage = 50;
        c->Head->TakeDamage(hit);
        EXPECT_TRUE(c->IsDead);
    }
    Ask(driver, {{"do", "wait"}, {"frames", 12}});
    Shot(driver, "bottleman-rocket-and-burst");
    // The rocket sprays from its neck; the burst leaves blood, a decal and the loose eyes.
    std::vector<LevelEffect*> effects;
    driver.World().FindAll(effects);
    // The three effects have to be active at the same moment, 12 frames after the shots; the id is
    // printed to show which one was missing.
    for (const char* id : {"BloodSprayBigReactive", "BloodExplosionBig", "BloodExplosionDecal"})
        EXPECT_TRUE(std::any_of(effects.begin(), effects.end(), [&](LevelEffect* e) {
            return e->GetObject().Name() == id && e->GetObject().ActiveInHierarchy();
        })) << id;
    std::vector<CharacterBodyPart*> loose;
    driver.World().FindAll(loose);
    EXPECT_GE(loose.size(), 2u) << "the burst bottle's eyes fly off";
    Ask(driver, {{"do", "wait"}, {"frames", 50}});
    Shot(driver, "bottleman-rocket-later");
    // The burst body has to be there still, as the shards are looked up from its root.
    ASSERT_TRUE(shaken);
    // A burst shard leaves the bottle for the level.
    int flying = 0;
    // Find gives null for a shard no longer under the bottle's glass, which counts as one flown.
    // Shard0 to Shard9 make ten.
    for (int i = 0; i < 10; ++i)
        flying += shaken->GetObject().Find("Ragdoll/Chest/Mesh/Glass/Shard" + std::to_string(i)) ? 0 : 1;
    EXPECT_EQ(flying, 10) << "every shard flew off";
    Ask(driver, {{"do", "wait"}, {"seconds", 10.5}});
    EXPECT_EQ(calm.Get(), nullptr);
    EXPECT_EQ(shaken.Get(), nullptr);
    EXPECT_EQ(driver.ErrorCount(), 0);
}

}  // namespace

namespace {

// Sent to the far side of the town square's kiosk, a bystander walks round it on the navigation mesh and arrives.
TEST(CharacterPlay, ABystanderWalksRoundTheKioskToItsFarSide) {
    playtest::DriverOptions options;
    options.scene = "Tervansk";
    playtest::PlayDriver driver(options);
    Ask(driver, {{"do", "wait"}, {"frames", 10}});
    engine::Object& level = Level(driver);
    const engine::Vec3 kiosk{22, 0, -18};
    // Only the walker goes about: the town's comers and goers could knock the player into a priced pick-up area,
    // whose ad card would hold the game before it arrives.
    playtest::QuietTown(driver.World());
    playtest::IgnorePickUpAreas(driver.World(), kiosk, 60);
    // Undoes a turn of 20 degrees, so that an offset from the kiosk's centre can be compared with
    // a box along the kiosk's own sides.
    const engine::Quat toKiosk = glm::inverse(engine::math::Euler({0, 20, 0}));
    engine::Ref<LevelItemCharacter> walker(Place(driver, level, "BystanderA", kiosk + engine::Vec3(0, 0, -4.5f)));
    // The player turns to watch, off to the right of where it starts.
    for (int i = 0; i < 20; ++i) {
        Ask(driver, {{"do", "mouse"}, {"by", {8.5, 0}}});
        Ask(driver, {{"do", "wait"}, {"frames", 1}});
    }
    // Start and goal lie 4.5 on either side of the centre, so the straight line between them runs
    // right through the kiosk.
    const engine::Vec3 goal = kiosk + engine::Vec3(0, 0, 4.5f);
    walker->Movement()->Move(goal);
    bool inside = false;
    float widest = 0;
    // At most 200 steps of 0.1 s, so 20 s of game time. Multiplying by (1, 0, 1) drops the height,
    // as the goal lies at y = 0 and only the distance over the ground matters.
    for (int i = 0; i < 20 * 10 && glm::distance(walker->GetObject().Position() * engine::Vec3(1, 0, 1), goal) > 0.8f;
         ++i) {
        Ask(driver, {{"do", "wait"}, {"seconds", 0.1}});
        engine::Vec3 local = toKiosk * (walker->GetObject().Position() - kiosk);
        // A box 3 wide and 2.5 deep about the centre. Once true it stays true, so one sample
        // inside is enough to fail; the straight line would pass through local (0, 0) and be
        // caught.
        inside = inside || (std::abs(local.x) < 1.5f && std::abs(local.z) < 1.25f);
        widest = std::max(widest, std::abs(local.x));
        if (i == 20 || i == 40) Shot(driver, "character-walking-round-the-kiosk-" + std::to_string(i));
    }
    // Arrival ends the loop, but so does running out of time, so the distance is measured once
    // more.
    EXPECT_LT(glm::distance(walker->GetObject().Position() * engine::Vec3(1, 0, 1), goal), 0.8f) << "it arrived";
    EXPECT_FALSE(inside) << "it never walked through the kiosk";
    EXPECT_GT(widest, 1.5f) << "it went round a side";
    EXPECT_EQ(driver.ErrorCount(), 0);
}

// Whoever turns a lying body's walking back on (an ability that ends, a mind switched on), it walks only once it
// stands again: an agent on the mesh would move the root and drag the limbs under it.
TEST(CharacterPlay, ARagdollIsNotWalkedUntilItStandsAgain) {
    Yard yard;
    playtest::PlayDriver& driver = yard.driver;
    engine::Ref<LevelItemCharacter> c(Place(driver, *yard.level, "BystanderA", {0, 0, -3}));
    Ask(driver, {{"do", "wait"}, {"frames", 5}});
    const engine::Vec3 from = c->GetObject().Position();
    // Set before the drop, so that the body can't begin to rise while the order to walk is being
    // tested.
    c->RagDoll()->SetCanGetUp(false);
    c->ForceDropAction();
    Ask(driver, {{"do", "wait"}, {"frames", 5}});
    ASSERT_EQ(c->RagDoll()->CurrentState(), CharacterRagDoll::State::RagDoll);
    // Stands in for whoever turns the walking back on; the Move that follows must still come to
    // nothing while the body lies.
    c->Movement()->EnableAgent(true);
    c->Movement()->Move(from + engine::Vec3(4, 0, 0));
    EXPECT_FALSE(c->Movement()->IsMoving()) << "no walking for a ragdoll";
    c->RagDoll()->SetCanGetUp(true);
    // Up to 720 frames, left as soon as the body stands.
    for (int i = 0; i < 12 * 60 && c->RagDoll()->CurrentState() != CharacterRagDoll::State::Animated; ++i)
        Ask(driver, {{"do", "wait"}, {"frames", 1}});
    ASSERT_EQ(c->RagDoll()->CurrentState(), CharacterRagDoll::State::Animated);
    // The order is given anew with the same goal, so the test does not depend on whether the
    // refused one is remembered.
    c->Movement()->Move(from + engine::Vec3(4, 0, 0));
    EXPECT_TRUE(c->Movement()->IsMoving()) << "standing, it walks again";
    EXPECT_EQ(driver.ErrorCount(), 0);
}

}  // namespace

namespace {

// A police officer handed a pistol, in combat, shoots the bystander across from it: the shot leaves at the clip's
// event through the gun and its projectile, and the bystander is hurt.
TEST(CharacterPlay, AnArmedOfficerFiresItsPistolAtABystander) {
    Yard yard;
    playtest::PlayDriver& driver = yard.driver;
    // Side on to the player's view, facing each other.
    engine::Ref<LevelItemCharacter> officer(Place(driver, *yard.level, "Police", {-3, 0, -6}));
    // Six units from the officer, against 0.8 in the melee test, and each is turned to face the
    // other along x.
    engine::Ref<LevelItemCharacter> victim(Place(driver, *yard.level, "BystanderC", {3, 0, -6}));
    // The quaternion is given with w first, so this is no rotation at all.
    engine::Object* pistol = driver.World().Instantiate("Game/Prefabs/Level/Items/Weapons/Pistol", {1, 0.3f, -3},
                                                        engine::Quat(1, 0, 0, 0), yard.level);
    ASSERT_NE(pistol, nullptr);
    Ask(driver, {{"do", "wait"}, {"frames", 20}});
    auto* gun = pistol->GetComponent<FPC::LevelGun>();
    // Has to succeed before combat starts, as the attack below is meant to go through the gun.
    ASSERT_TRUE(officer->TryEquip(gun));
    officer->Movement()->SetRotateAndLookDirectionInstant({1, 0, 0});
    victim->Movement()->SetRotateAndLookDirectionInstant({-1, 0, 0});
    officer->Combat()->SetCombat(true);
    Ask(driver, {{"do", "wait"}, {"frames", 20}});
    float was = victim->TotalHealthPercent();
    officer->Combat()->Attack(victim->Body.Get());
    // A short wait to catch the shot in the picture; the full second after it leaves the
    // projectile time to arrive.
    Ask(driver, {{"do", "wait"}, {"frames", 7}});
    Shot(driver, "character-firing");
    Ask(driver, {{"do", "wait"}, {"seconds", 1}});
    // Only asks for a loss, not for an amount, so the pistol's damage can be retuned freely.
    EXPECT_LT(victim->TotalHealthPercent(), was) << "the shot hurt the bystander";
    EXPECT_EQ(driver.ErrorCount(), 0);
}

}  // namespace

namespace {

// A bystander just in front of the first-person view shows its calm faces by turns, and its dead face when the
// player's shots kill it (as the bystander bursts, the face is read at the death's announcement).
TEST(CharacterPlay, AFaceChangesFromCalmToCalmAndToDeadWhenShotDead) {
    Yard yard;
    playtest::PlayDriver& driver = yard.driver;
    engine::Object& level = *yard.level;
    // The map's own player is used here, since the pictures are taken from its view and the
    // character has to stand in front of it.
    std::vector<LevelItemPlayer*> players;
    driver.World().FindAll(players);
    ASSERT_FALSE(players.empty());
    LevelItemPlayer& player = *players[0];
    engine::Vec3 forward = player.GetObject().Forward();
    // Flattened and then brought back to length 1, so that 1.1 is the true distance over the
    // ground even when the player looks up or down. It needs a view that is not straight up or
    // down.
    forward.y = 0;
    forward = glm::normalize(forward);
    engine::Vec3 at = player.GetObject().Position() + forward * 1.1f;
    at.y = 0;
    // Done by hand and not through Place, because the character has to face the player. Its AI is
    // therefore left as it is, not switched off.
    engine::Object* o = driver.World().Instantiate("Game/Prefabs/Level/Items/Characters/BystanderA", at,
                                                   engine::math::LookRotation(-forward), &level);
    ASSERT_NE(o, nullptr);
    engine::Ref<LevelItemCharacter> c(o->GetComponent<LevelItemCharacter>());
    c->SetSpawnedFromUi();
    c->Spawned();
    Ask(driver, {{"do", "wait"}, {"frames", 30}});
    engine::Ref<CharacterFace> face(c->Face());
    ASSERT_NE(face.Get(), nullptr);
    engine::Ref<engine::MeshRenderer> render(
        c->GetObject().Find("Ragdoll/Head/Mesh/Face")->GetComponent<engine::MeshRenderer>());
    // Looks the texture up at each call, so it gives the picture shown at that moment. Pictures
    // are told apart by their address.
    auto picture = [&] { return render->GetMaterial().GetTexture(engine::Material::TextureName); };
    ASSERT_NE(picture(), nullptr) << "the calm face's picture is on the face";
    Shot(driver, "face-calm");

    // Calm faces take turns every 3 s.
    std::set<const engine::Texture*> calm{picture()};
    // Stops at the second calm picture, or after 16 s. The insert reports true only for a picture
    // not seen before, so the extra shot is taken at the change.
    for (int i = 0; i < 16 && calm.size() < 2; ++i) {
        Ask(driver, {{"do", "wait"}, {"seconds", 1}});
        EXPECT_EQ(face->CurrentFace()->Type, CharacterFace::FaceType::Idle);
        if (calm.insert(picture()).second) Shot(driver, "face-calm-other");
    }
    EXPECT_GE(calm.size(), 2u) << "another calm face came";

    CharacterFace::FaceType atDeath = CharacterFace::FaceType::Idle;
    const engine::Texture* deadPicture = nullptr;
    // Subscribed before the first shot, because the death may be announced inside the TakeDamage
    // call that kills. Type and picture are copied out there and then, so the checks below don't
    // need the face to be there still.
    c->Master()->EventManager().Subscribe(Vexmor::EventHandler<LevelCharacterDeadEvent>([&](LevelCharacterDeadEvent&) {
        atDeath = face->CurrentFace()->Type;
        deadPicture = picture();
    }));
    engine::Object& head = *c->GetObject().Find("Ragdoll/Head");
    // The Ref is tested before it is followed. Up to 40 hits of 25 are allowed, so the character's
    // exact health does not matter.
    for (int i = 0; i < 40 && c.Get() && !c->IsDead; ++i) {
        HitInformation hit;
        hit.Type = HitInformation::HitType::Gun;
        hit.Owner = &player;
        hit.Direction = -forward;
        hit.Place = head.Position();
        hit.Damage = 25;
        head.GetComponent<LevelCharacterPart>()->TakeDamage(hit);
        // Frames pass only between shots that leave it alive; after the fatal one the loop ends at
        // once.
        if (!c->IsDead) Ask(driver, {{"do", "wait"}, {"frames", 1}});
    }
    // The value starts as Idle, so this also fails if the announcement never came.
    EXPECT_EQ(atDeath, CharacterFace::FaceType::Dead);
    EXPECT_NE(deadPicture, nullptr);
    EXPECT_EQ(calm.count(deadPicture), 0u) << "the dead face is a picture of its own";
    Ask(driver, {{"do", "wait"}, {"frames", 3}});
    Shot(driver, "face-dead-burst");
    EXPECT_EQ(driver.ErrorCount(), 0);
}

}  // namespace
