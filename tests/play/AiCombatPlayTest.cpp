// The town's people in a fight, by keys and mouse: a shot fired near passive characters sends some running from
// the shooter and some at him, by the draws they make; an aggressive character comes for the player. Pictures of
// the crowd fleeing and of the fight are written for looking at when TERVANSK_SHOTS names a folder.
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/ai/AiDraw.h"
#include "game/ai/CharacterAi.h"
#include "game/ai/behaviours/CharacterAiBehaviourAgressive.h"
#include "game/ai/behaviours/CharacterAiBehaviourPassive.h"
#include "game/ai/states/Attack.h"
#include "game/ai/states/FallowTarget.h"
#include "game/ai/states/RunAwayFromPlace.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/characters/damage/HitInformation.h"
#include "game/characters/damage/LevelCharacterPart.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "game/firstperson/interaction/CameraRayCast.h"
#include "game/firstperson/items/ItemManager.h"
#include "game/firstperson/items/LevelGun.h"
#include "game/level/master/LevelMasterWrapper.h"
#include "game/vehicles/LevelItemCar.h"
#include "tools/playtest/PlayDriver.h"
#include "tools/playtest/QuietTown.h"

namespace {

using CharacterAiDefaultStates::Attack;
using CharacterAiDefaultStates::RunAwayFromPlace;
using engine::Json;

// A missing "ok" counts as a failure, while a missing "errors" list counts as none: the index on
// the non-const reply adds a null, and null is empty. Both checks are EXPECT, so a refused request
// marks the test failed but the script runs on with the reply as it came.
Json Ask(playtest::PlayDriver& d, const Json& request) {
    Json a = d.Handle(request);
    EXPECT_TRUE(a.value("ok", false)) << request.dump() << " -> " << a.dump();
    EXPECT_TRUE(a["errors"].empty()) << a.dump();
    return a;
}

void Frames(playtest::PlayDriver& d, int n) { Ask(d, {{"do", "wait"}, {"frames", n}}); }
void Seconds(playtest::PlayDriver& d, double s) { Ask(d, {{"do", "wait"}, {"seconds", s}}); }

// With the variable unset nothing is sent to the driver, so no check may depend on a picture
// having been taken.
void Shot(playtest::PlayDriver& d, const std::string& name) {
    if (const char* dir = std::getenv("TERVANSK_SHOTS"))
        Ask(d, {{"do", "shot"}, {"file", std::string(dir) + "/" + name + ".png"}});
}

// The list is built anew at each call and its pointers own nothing, so they hold only while the
// objects live. Callers that take front() need at least one match in the scene.
template <class T>
std::vector<T*> All(playtest::PlayDriver& d) {
    std::vector<T*> all;
    d.World().FindAll(all, false);
    return all;
}

// The cast is not checked, so the character must have a CharacterAi as its host.
CharacterAi& AiOf(LevelItemCharacter& c) { return *dynamic_cast<CharacterAi*>(c.AiHost()); }

// The character an entity stands for: itself, or the owner of a body part.
const LevelItemCharacter* Whose(const LevelEntity* e) {
    // Targets and owners of blows may be a body part, which would never equal its character's
    // pointer, so the part is resolved first. A null entity fails both casts and comes back as
    // null.
    if (const auto* part = dynamic_cast<const LevelCharacterPart*>(e)) return part->Character();
    return dynamic_cast<const LevelItemCharacter*>(e);
}

// The square as the game opens it, with the player on it.
struct Square {
    // The scene runs for 60 frames before the player, the hand and the view ray are looked up,
    // since front() needs them to be there. The origin is the player's starting spot dropped to
    // height zero; it stays put when he walks later, and so do the places reckoned from it.
    Square() : driver(Options()) {
        Frames(driver, 60);
        player = All<LevelItemPlayer>(driver).front();
        hand = All<FPC::ItemManager>(driver).front();
        ray = All<FPC::CameraRayCast>(driver).front();
        const engine::Vec3 p = player->GetObject().Position();
        origin = {p.x, 0, p.z};
    }
    // Static because it is called while the driver, the first member, is still being built.
    static playtest::DriverOptions Options() {
        playtest::DriverOptions o;
        o.scene = "Tervansk";
        return o;
    }
    LevelMasterWrapper& Master() { return *All<LevelMasterWrapper>(driver).front(); }
    // Metres ahead of the player's view on the ground plane.
    engine::Vec3 Ahead(float metres) const {
        // The view is flattened before it is normalised, so looking up or down does not shorten
        // the step: a forward of (0, -0.6, 0.8) becomes (0, 0, 1), and 8 metres gives (0, 0, 8).
        // The result is an offset to add to the origin, not a place in the world. A view straight
        // up or down has no flat direction to normalise.
        const engine::Vec3 f = ray->GetObject().Forward();
        return glm::normalize(engine::Vec3(f.x, 0, f.z)) * metres;
    }
    // A character of that kind placed as the catalogue places it, ahead of where the player started.
    LevelItemCharacter& Character(const std::string& kind, engine::Vec3 at) {
        // The second argument is an offset from the origin, usually built from Ahead(). The world
        // owns the character, so a test in which it may die keeps the returned reference in an
        // engine::Ref.
        engine::Object* o = driver.World().Instantiate("Game/Prefabs/Level/Items/Characters/" + kind, origin + at,
                                                       engine::math::Euler({0, 180, 0}), Master().Field());
        auto& c = *o->GetComponent<LevelItemCharacter>();
        c.SetSpawnedFromUi();
        c.Spawned();
        return c;
    }
    // Moves the mouse by dy once a frame until the condition holds; a positive dy looks down, a
    // negative one up. The condition is tested before each move, so a view that already fits is
    // not touched, and once more after the last frame, so that the final move counts too.
    bool LookUntil(float dy, const std::function<bool()>& done, int frames = 240) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            Ask(driver, {{"do", "mouse"}, {"by", {0, dy}}});
            Frames(driver, 1);
        }
        return done();
    }
    // A pistol laid at the player's feet, taken with the interact key.
    FPC::LevelGun* TakePistol() {
        // The gun gets 30 frames to come to rest, then the view sinks until the ray rests on this
        // very gun and offers an interaction; only then is F of use. The result is null if the ray
        // never finds it or the hand ends up with something other than a gun. The view is left
        // pointing down, so callers raise it again before they shoot.
        const engine::Vec3 ahead = Ahead(1.8f);
        engine::Object* gun = driver.World().Instantiate("Game/Prefabs/Level/Items/Weapons/Pistol",
                                                         origin + ahead + engine::Vec3(0, 0.3f, 0),
                                                         engine::math::Euler({0, 90, 90}), Master().Field());
        gun->GetComponent<LevelItemEquip>()->SetSpawnedFromUi();
        Frames(driver, 30);
        if (!LookUntil(6, [&] { return ray->InteractableObjTransform.Get() == gun && ray->Interactable.Exists(); }))
            return nullptr;
        Ask(driver, {{"do", "key"}, {"key", "F"}, {"state", "tap"}});
        Frames(driver, 40);
        return dynamic_cast<FPC::LevelGun*>(hand->CurrentLevelItem());
    }
    // Two frames pass with the button down so that the game sees the press before the release. No
    // frame follows the release; the caller runs those before looking at the effect.
    void Fire() {
        Ask(driver, {{"do", "mouse"}, {"button", 0}, {"state", "down"}});
        Frames(driver, 2);
        Ask(driver, {{"do", "mouse"}, {"button", 0}, {"state", "up"}});
    }
    // Height is left out: a character 3 m to the side, 4 m ahead and 2 m up counts as 5 m away.
    float DistanceToPlayer(const LevelItemCharacter& c) const {
        const engine::Vec3 a = c.GetObject().Position(), b = player->GetObject().Position();
        return glm::distance(engine::Vec2(a.x, a.z), engine::Vec2(b.x, b.z));
    }

    // Declared first, so it is built before and destroyed after the pointers below, which point
    // into its world and own nothing.
    playtest::PlayDriver driver;
    LevelItemPlayer* player = nullptr;
    FPC::ItemManager* hand = nullptr;
    FPC::CameraRayCast* ray = nullptr;
    engine::Vec3 origin{0};
};

TEST(AiCombatPlay, AShotNearPassiveCharactersSendsSomeRunningFromTheShooterAndSomeAtHim) {
    Square s;
    ASSERT_NE(s.TakePistol(), nullptr);
    // Level again, looking across the square.
    ASSERT_TRUE(s.LookUntil(-6, [&] { return s.ray->GetObject().Forward().y > -0.05f; }));
    std::vector<engine::Ref<LevelItemCharacter>> crowd;
    const char* kinds[] = {"BystanderA", "BystanderB", "BystanderC", "ThinMan"};
    // A quarter turn of the flat forward: (0, 0, 1) gives (1, 0, 0).
    const engine::Vec3 ahead = s.Ahead(1), right(ahead.z, 0, -ahead.x);
    for (int i = 0; i < 8; ++i) {
        // Two staggered rows: the first stands 3.5 m to one side at 7.5 m, the last 3.5 m to the
        // other at 8.5 m, each a metre further across than the one before.
        const float side = -3.5f + static_cast<float>(i), depth = 7.5f + static_cast<float>(i % 2);
        crowd.emplace_back(&s.Character(kinds[i % 4], ahead * depth + right * side));
    }
    Seconds(s.driver, 1);
    for (auto& c : crowd) ASSERT_TRUE(AiOf(*c).IsActivate()) << c->GetObject().Name();
    std::vector<float> before;
    // Taken before the shot and in the crowd's order, so that before[i] belongs to crowd[i] when
    // the distances are compared below.
    for (auto& c : crowd) before.push_back(s.DistanceToPlayer(*c));
    // Every passive character within reach of the shot draws once: one in three fights (below 16), the rest flee.
    AiDraw::Force(s.driver.World(), {0, 99, 99, 0, 99, 99, 0, 99, 99, 0, 99, 99, 0, 99});
    Ask(s.driver, {{"do", "mouse"}, {"by", {0, -120}}});  // over their heads
    s.Fire();
    Frames(s.driver, 3);
    int fleeing = 0, fighting = 0;
    for (auto& c : crowd) {
        CharacterAiBehaviour* b = AiOf(*c).Behaviour();
        fleeing += b->IsCurrentState<RunAwayFromPlace>();
        if (b->IsCurrentState<Attack>()) {
            ++fighting;
            EXPECT_EQ(AiOf(*c).Target(), s.player) << "they go for the shooter";
        }
    }
    // Eight draws in a row from the forced list hold two or three zeros, the rest being 99. The
    // town is not emptied here, so other passive people in reach may take some of the draws; hence
    // lower bounds and not exact counts.
    EXPECT_GE(fleeing, 2);
    EXPECT_GE(fighting, 2);
    // Undoes the move that raised the aim, so the picture shows the crowd and not the sky.
    Ask(s.driver, {{"do", "mouse"}, {"by", {0, 120}}});
    Seconds(s.driver, 1.2);
    Shot(s.driver, "ai-crowd-fleeing");
    int away = 0, closer = 0;
    for (size_t i = 0; i < crowd.size(); ++i) {
        CharacterAiBehaviour* b = AiOf(*crowd[i]).Behaviour();
        const float now = s.DistanceToPlayer(*crowd[i]);
        // Being in the state is not enough: the character must also have gained more than a metre
        // on its distance before the shot, and a fighter must have lost more than one.
        if (b->IsCurrentState<RunAwayFromPlace>() && now > before[i] + 1) ++away;
        if (b->IsCurrentState<Attack>() && now < before[i] - 1) ++closer;
    }
    EXPECT_GE(away, 2) << "the fleeing run from the shooter";
    EXPECT_GE(closer, 1) << "the fighters come at him";
    Seconds(s.driver, 1.5);
    Shot(s.driver, "ai-crowd-fight");
}

TEST(AiCombatPlay, AnAggressiveCharacterComesForThePlayer) {
    Square s;
    LevelItemCharacter& brute = s.Character("Kachok", s.Ahead(8));
    Seconds(s.driver, 0.5);
    const float start = s.DistanceToPlayer(brute);
    bool attacking = false;
    for (int i = 0; i < 40 && !attacking; ++i) {
        Seconds(s.driver, 0.1);
        // The town is still full of people, so an attack alone could be on somebody else; the
        // target has to be the player.
        attacking = AiOf(brute).Behaviour()->IsCurrentState<Attack>() && AiOf(brute).Target() == s.player;
    }
    ASSERT_TRUE(attacking) << "it never picked the player";
    EXPECT_TRUE(brute.Combat()->IsCombat());
    // Up to six seconds of approach. The check after it is half a metre looser, so a brute still
    // between 2 and 2.5 m away when the time runs out passes.
    for (int i = 0; i < 60 && s.DistanceToPlayer(brute) > 2; ++i) Seconds(s.driver, 0.1);
    EXPECT_LT(s.DistanceToPlayer(brute), 2.5f) << "from " << start;
    Shot(s.driver, "ai-brute-fight");
}

TEST(AiCombatPlay, AGangMemberGoesForABystanderOfTheTownWhileThePlayerIsFarAway) {
    Square s;
    playtest::EmptyTown(s.driver.World());
    const engine::Vec3 right(s.Ahead(1).z, 0, -s.Ahead(1).x);
    engine::Ref<LevelItemCharacter> brute(&s.Character("Gang/Kachok", s.Ahead(40)));
    engine::Ref<LevelItemCharacter> bystander(&s.Character("BystanderA", s.Ahead(40) + right * 4.0f));
    // The attack is expected between teams, so the two kinds must differ in theirs for the rest to
    // mean anything.
    ASSERT_NE(brute->Team(), bystander->Team());
    int blows = 0;
    // Counts only the brute's blows; the owner of a hit may be a body part, so it is resolved to
    // its character first.
    bystander->OnHitEvent.AddCallback(*s.player,
                                      [&](HitInformation& h) { blows += Whose(h.Owner.Get()) == brute.Get(); });
    bool attacking = false;
    for (int i = 0; i < 30 && !attacking; ++i) {
        Seconds(s.driver, 0.1);
        attacking =
            AiOf(*brute).Behaviour()->IsCurrentState<Attack>() && Whose(AiOf(*brute).Target()) == bystander.Get();
    }
    ASSERT_TRUE(attacking) << "it never picked the bystander";
    EXPECT_GT(s.DistanceToPlayer(*brute), 30) << "the player is out of its reach";
    // Ends at the first blow, or when the bystander is gone, since nobody is left to hit then.
    for (int i = 0; i < 100 && blows == 0 && bystander.Get(); ++i) Seconds(s.driver, 0.1);
    EXPECT_GT(blows, 0) << "it never landed a blow";
    Ask(s.driver, {{"do", "aim"}, {"id", playtest::PlayDriver::IdOf(brute->GetObject())}});
    Frames(s.driver, 2);
    Shot(s.driver, "ai-gang-on-bystander");
}

TEST(AiCombatPlay, AGangMembersAttackOnThePlayerSendsAPassiveOneNearbyRunning) {
    Square s;
    playtest::EmptyTown(s.driver.World());
    const engine::Vec3 ahead = s.Ahead(1), right(ahead.z, 0, -ahead.x);
    // The bystander stands out of the brute's 10 m scan, well inside the 30 m its attack frightens.
    engine::Ref<LevelItemCharacter> brute(&s.Character("Gang/Kachok", ahead * 16.0f));
    // 13 m to the side of the brute at the same depth, which puts it about 20.6 m from the
    // player's start.
    engine::Ref<LevelItemCharacter> bystander(&s.Character("BystanderB", ahead * 16.0f + right * 13.0f));
    Seconds(s.driver, 1);
    // Both must be calm before the player moves, or the flight below could not be laid to the
    // attack.
    ASSERT_FALSE(AiOf(*brute).Behaviour()->IsCurrentState<Attack>());
    ASSERT_FALSE(AiOf(*bystander).Behaviour()->IsCurrentState<RunAwayFromPlace>());
    // The player walks up to it until it comes for him.
    Ask(s.driver, {{"do", "key"}, {"key", "W"}, {"state", "down"}});
    bool attacking = false;
    for (int i = 0; i < 60 && !attacking; ++i) {
        Seconds(s.driver, 0.1);
        attacking = AiOf(*brute).Behaviour()->IsCurrentState<Attack>();
    }
    // Released before the assert, which would leave the test with the key still down.
    Ask(s.driver, {{"do", "key"}, {"key", "W"}, {"state", "up"}});
    ASSERT_TRUE(attacking) << "it never came for the player";
    EXPECT_EQ(AiOf(*brute).Target(), s.player);
    // Measured between the two characters and not from the player, because the bystander runs from
    // the attacker.
    const auto apart = [&] { return glm::distance(brute->GetObject().Position(), bystander->GetObject().Position()); };
    const float before = apart();
    Frames(s.driver, 3);
    EXPECT_TRUE(AiOf(*bystander).Behaviour()->IsCurrentState<RunAwayFromPlace>()) << "the attack scared nobody";
    Seconds(s.driver, 1.5);
    EXPECT_GT(apart(), before + 1) << "it runs from the attacker";
    Ask(s.driver, {{"do", "aim"}, {"id", playtest::PlayDriver::IdOf(bystander->GetObject())}});
    Frames(s.driver, 2);
    Shot(s.driver, "ai-bystander-runs");
}

TEST(AiCombatPlay, AnOfficerGoesForThePlayerWhoseShotLandsClose) {
    Square s;
    ASSERT_NE(s.TakePistol(), nullptr);
    ASSERT_TRUE(s.LookUntil(-6, [&] { return s.ray->GetObject().Forward().y > -0.05f; }));
    LevelItemCharacter& officer = s.Character("Police", s.Ahead(7));
    Seconds(s.driver, 1);
    // A second at 7 m without an attack shows that the shot, and not the mere sight of the player,
    // sets the officer off.
    ASSERT_FALSE(AiOf(officer).Behaviour()->IsCurrentState<Attack>()) << "the player is left to the alarm";
    Ask(s.driver, {{"do", "mouse"}, {"by", {0, -120}}});  // over its head
    s.Fire();
    Frames(s.driver, 3);
    EXPECT_TRUE(AiOf(officer).Behaviour()->IsCurrentState<Attack>());
    EXPECT_EQ(AiOf(officer).Target(), s.player);
}

TEST(AiCombatPlay, APasserByStaredAtForMoreThanTwoSecondsTurnsToThePlayerAndFollowsHim) {
    Square s;
    // The square's loose pistol and parked cars would draw a walker that sees them off its walk, which the gaze
    // needs.
    for (FPC::LevelGun* gun : All<FPC::LevelGun>(s.driver)) s.driver.World().Destroy(gun->GetObject());
    for (LevelItemCar* car : All<LevelItemCar>(s.driver)) s.driver.World().Destroy(car->GetObject());
    Frames(s.driver, 1);
    // The player's gaze reaches a character through its body or its self-healing parts, which the bottle kinds
    // have.
    engine::Ref<LevelItemCharacter> walker(&s.Character("BottleMelon", s.Ahead(6)));
    Seconds(s.driver, 0.5);
    ASSERT_TRUE(AiOf(*walker).IsActivate());
    // It keeps walking towards the player, who keeps his eyes on it.
    bool looked = false, follows = false;
    const uint64_t chest = playtest::PlayDriver::IdOf(*walker->GetObject().Find("Ragdoll/Chest"));
    for (int i = 0; i < 200 && !follows; ++i) {
        ASSERT_TRUE(walker.Get()) << "the walker is gone after " << i << " steps";
        // Every half second the walk is ordered again and the view is turned back onto the chest,
        // which has moved on since the last aim.
        if (i % 5 == 0) {
            walker->Movement()->Move(s.player->GetObject().Position());
            Ask(s.driver, {{"do", "aim"}, {"id", chest}});
        }
        Seconds(s.driver, 0.1);
        // The walker may vanish during the wait, so it is not read again in this step; the assert
        // at the top of the next one reports it.
        if (!walker.Get()) continue;
        // Kept once seen, because the turn to the player and the following need not show in the
        // same step.
        looked = looked || AiOf(*walker).Target() == s.player;
        follows = AiOf(*walker).Behaviour()->IsCurrentState<CharacterAiDefaultStates::FallowTarget>();
    }
    EXPECT_TRUE(looked) << "it never turned to the player";
    EXPECT_TRUE(follows) << "in " << AiOf(*walker).Behaviour()->CurrentState();
}

}  // namespace
