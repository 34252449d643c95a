// What one blast does to each kind of thing, for the plain blast, the mine's and the kachok's: each thing in range
// takes it once, what it does is the thing's own answer, and the blast's own body is spared.
#include <functional>
#include <map>

#include <gtest/gtest.h>

#include "engine/physics/ShapeColliders.h"
#include "game/characters/damage/Blast.h"
#include "game/level/props/Explosives.h"
#include "game/vehicles/LevelItemCar.h"
#include "tests/game/characters/CharacterFixture.h"
#include "tests/game/firstperson/FirstPersonFixture.h"

namespace {

// A car that counts the blasts that set it off.
class BlastCountingCar : public LevelItemCar {
public:
    // A count and not a flag: the car has two colliders in range, and only a number shows whether
    // each set it off.
    int detonations = 0;
    // The base is not called, so the car does not go off for real and can still be read
    // afterwards.
    void Detonate() override { ++detonations; }
};

// A kind the rule has never heard of plugs in by answering the blast itself.
class BlastChest : public LevelItem {
public:
    // Whole hits are kept, so that damage, owner and type can all be checked later.
    std::vector<HitInformation> hits;
    void TakeBlast(const Blast&, HitInformation& hit) override { hits.push_back(hit); }
};

// The three switches are copied onto the Blast as they are, and they also choose the column of the
// table to compare with.
struct Flavour {
    const char* name;
    bool hurtsSharedHealth;
    bool oncePerBody;
    bool knocksDown;
};
constexpr Flavour Plain{"plain", true, false, false};
constexpr Flavour Mines{"mine's", false, false, false};
constexpr Flavour Kachoks{"kachok's", true, true, true};

// Each kind of thing, and what each blast does to it.
struct Row {
    // The name is the key into the observers and must match one exactly, or at() throws. The other
    // three must equal, letter for letter, the words an observer puts together.
    const char* thing;
    const char* plain;
    const char* mines;
    const char* kachoks;
};
const Row Table[] = {
    {"car of two parts", "goes off once", "goes off once", "goes off once"},
    {"barrel", "goes off", "goes off", "goes off"},
    {"mine", "goes off", "goes off", "goes off"},
    {"player", "hurt 20 by the source", "hurt 20 by the source", "hurt 20 by the source"},
    {"character", "hurt on 2 limbs", "untouched", "hurt on 1 limb, thrown down"},
    {"bottle", "hurt on 2 limbs", "hurt on 2 limbs", "hurt on 1 limb, thrown down"},
    {"crate", "pushed away", "pushed away", "pushed away"},
    {"chest", "hurt 20 by the source", "hurt 20 by the source", "hurt 20 by the source"},
    {"source", "untouched", "untouched", "untouched"},
    {"crate out of range", "untouched", "untouched", "untouched"},
};

const engine::Vec3 Centre{0, 1, 3};
constexpr int Damage = 20;

class BlastRuleTest : public fptest::FirstPersonTest, public testing::WithParamInterface<Flavour> {
protected:
    void SetUp() override {
        FirstPersonTest::SetUp();
        // The two kinds are registered before any template that names them is instantiated.
        auto& types = engine::Types::Global();
        types.RegisterComponent<BlastCountingCar, LevelItemCar>("BlastCountingCar");
        types.RegisterComponent<BlastChest, LevelItem>("BlastChest");
        // The text stops inside the open "components", so each template adds its own components
        // and closes three braces. Without gravity the things hang where they are put, and only a
        // push moves them.
        const std::string body = R"("layer": 11, "components": {"Rigidbody": {"mass": 10, "useGravity": false}, )";
        // The barrel and the mine reach nothing with their own blasts, so that each row shows one blast only.
        Write("Blast/Barrel.json", "{" + body + R"("BoxCollider": {}, "LevelBarrel": {"_radius": 0.01}}})");
        Write("Blast/Mine.json", "{" + body + R"("BoxCollider": {}, "LevelMine": {"_radius": 0.01}}})");
        Write("Blast/Crate.json", "{" + body + R"("BoxCollider": {}, "LevelItem": {}}})");
        Write("Blast/Chest.json", "{" + body + R"("BoxCollider": {}, "BlastChest": {}}})");
        // The colliders sit on two children and the root has none, so one blast meets the same car
        // twice.
        Write("Blast/Car.json",
              R"({"layer": 11, "components": {"Rigidbody": {"isKinematic": true}, "BlastCountingCar": {}},
            "children": [{"name": "Front", "layer": 11, "position": [0, 0, 0.6], "components": {"BoxCollider": {}}},
                         {"name": "Back", "layer": 11, "position": [0, 0, -0.6], "components": {"BoxCollider": {}}}]})");
        // The two people differ only in their health system and kind of limb. That is what the
        // mine's blast tells apart: it leaves the first untouched and hurts the second.
        WriteCharacter("Character", "CharacterHealthSystem", "LevelCharacterPart");
        WriteCharacter("Bottle", "CharacterPartsHealthSystem", "LevelCharacterPartSelfHealth");
        OpenPlay();
        Master().StartMode(GameModeE::Play);
        Step(2);
    }
    // Two limbs on the ragdoll layer, the hips and the chest, which is the body.
    void WriteCharacter(const std::string& name, const std::string& health, const std::string& limb) {
        // The opening brace is cut off and put back with the layer behind it: {"name": ...}
        // becomes {"layer": 9, "name": ...}. The limb's text must therefore start with its brace.
        auto onLayer = [](const std::string& l) { return R"({"layer": 9, )" + l.substr(1); };
        Write("Blast/" + name + ".json", R"({"components": {
                "LevelItemCharacter": {"_healthSystem": "@.", "_characterRagDoll": "@.",
                                       "_settings": {"CanDrop": true}, "_limbs": ["@Hips", "@Chest"]},
                ")" + health + R"(": {"_character": "@."}, "CharacterRagDoll": {"_character": "@."},
                "Rigidbody": {"mass": 60}},
            "children": [)" + onLayer(chartest::Limb("Hips", "Hips", 1.0f, "", limb)) +
                                             "," + onLayer(chartest::Limb("Chest", "Chest", 1.4f, "", limb)) + "]}");
    }
    template <class T = LevelItem>
    T& Make(const std::string& name, const std::string& kind, engine::Vec3 at) {
        engine::Object* o = world->Instantiate("Blast/" + kind, at, engine::Quat(1, 0, 0, 0), Master().Field());
        o->SetName(name);
        auto* item = o->GetComponent<LevelItem>();
        // Placed as the catalogue places it: awake at once.
        item->SetSpawnedFromUi();
        item->Spawned();
        return *o->GetComponent<T>();
    }
    LevelItemCharacter& MakeCharacter(const std::string& name, const std::string& kind, engine::Vec3 at) {
        auto& c = Make<LevelItemCharacter>(name, kind, at);
        hits[name] = 0;
        // The event comes once for each limb hurt, so the count is the number of limbs. The name
        // is captured by copy because the callback outlives this call.
        c.OnHitEvent.AddCallback(c, [this, name](HitInformation&) { ++hits[name]; });
        return c;
    }
    // What happened to each thing, in the words of the table.
    std::string Outcome(const std::string& thing) { return observers.at(thing)(); }
    std::map<std::string, int> hits;
    // The observers hold references to locals of the test body, so they may be run only before it
    // returns.
    std::map<std::string, std::function<std::string()>> observers;
};

// No hits always reads as untouched, even for a body that is down; Hurt(1, true) gives "hurt on 1
// limb, thrown down".
std::string Hurt(int n, bool down) {
    if (n == 0) return "untouched";
    return "hurt on " + std::to_string(n) + (n == 1 ? " limb" : " limbs") + (down ? ", thrown down" : "");
}

TEST_P(BlastRuleTest, EachKindOfThingAnswersTheBlastInItsOwnWay) {
    const Flavour flavour = GetParam();
    // The source stands at the centre: a character, whose limbs the blast must not count as others'.
    LevelItemCharacter& source = MakeCharacter("source", "Character", Centre - engine::Vec3{0, 1, 0});
    auto& car = Make<BlastCountingCar>("car", "Car", {3, 1, 3});
    // Whatever goes off is gone by the time the outcomes are read.
    engine::Ref<LevelBarrel> barrel(Make<LevelBarrel>("barrel", "Barrel", {-3, 1, 3}));
    engine::Ref<LevelMine> mine(Make<LevelMine>("mine", "Mine", {0, 1, 6}));
    LevelItemCharacter& character = MakeCharacter("character", "Character", {2, 0, 5});
    LevelItemCharacter& bottle = MakeCharacter("bottle", "Bottle", {-2, 0, 5});
    // The crate is 2.5 from the centre and the car, barrel and mine 3, all within the radius of 4;
    // the far crate below is 9 away.
    LevelItem& crate = Make("crate", "Crate", {-1.5f, 1, 1});
    auto& chest = Make<BlastChest>("chest", "Chest", {1.5f, 1, 1});
    LevelItem& far = Make("far", "Crate", {0, 1, 12});
    std::vector<HitInformation> playerHits;
    Player().OnTakeDamageEvent.AddCallback(Player(), [&](HitInformation& h) { playerHits.push_back(h); });
    Step(2);
    // Standing characters stay up; only a body already tumbling can be thrown down.
    for (LevelItemCharacter* c : {&character, &bottle})
        c->ShowVisualState(LevelItemCharacter::VisualState::Heavy, true, true);
    // Taken after the settling steps and right before the blast, so that any movement measured
    // later comes after it.
    const engine::Vec3 crateWas = crate.GetObject().Position(), farWas = far.GetObject().Position();
    const engine::Vec3 playerWas = Pos();

    Blast blast;
    blast.Centre = Centre;
    blast.Radius = 4;
    blast.Damage = Damage;
    blast.Force = 100;
    // The owner is who the hits are put down to, and Spared is whose body is left out. They are
    // set separately, and here both are the source.
    blast.Owner = engine::Ref<LevelEntity>(source);
    blast.Spared = &source.GetObject();
    blast.HurtsSharedHealth = flavour.hurtsSharedHealth;
    blast.OncePerBody = flavour.oncePerBody;
    blast.KnocksDown = flavour.knocksDown;
    blast.Explode(*world);
    // The push on the crate becomes movement only when the physics steps.
    Step(3);

    // Anything unexpected changes the words: a second hit adds "2 times", and a wrong owner or
    // type drops "by the source". A failing row then prints what went wrong.
    auto byTheSource = [&](const std::vector<HitInformation>& got) -> std::string {
        if (got.empty()) return "untouched";
        std::string s = "hurt " + std::to_string(got[0].Damage);
        if (got.size() != 1) s += " " + std::to_string(got.size()) + " times";
        if (got[0].Owner == &source && got[0].Type == HitInformation::HitType::Explosion) s += " by the source";
        return s;
    };
    observers["car of two parts"] = [&] {
        return car.detonations == 1 ? "goes off once" : std::to_string(car.detonations) + " times";
    };
    // An empty reference means it went off and is gone; testing that first keeps Detonated from
    // being read through it.
    observers["barrel"] = [&] { return !barrel || barrel->Detonated ? "goes off" : "untouched"; };
    observers["mine"] = [&] { return !mine || mine->Detonated ? "goes off" : "untouched"; };
    observers["player"] = [&] {
        std::string s = byTheSource(playerHits);
        // 100 less 20 for each hit received, so damage that was announced but not taken, or taken
        // twice, adds words that the table does not have.
        if (Player().healthManager->Health() != 100 - Damage * static_cast<int>(playerHits.size())) s += ", health?";
        if (glm::distance(Pos(), playerWas) > 0.01f) s += ", moved";
        return s;
    };
    // Being down is read for each flavour, so a blast that should not knock down fails here if it
    // does.
    observers["character"] = [&] { return Hurt(hits["character"], character.IsRagDoll()); };
    observers["bottle"] = [&] { return Hurt(hits["bottle"], bottle.IsRagDoll()); };
    observers["crate"] = [&] {
        const engine::Vec3 moved = crate.GetObject().Position() - crateWas;
        // The movement is projected on the direction away from the centre, so drifting sideways or
        // inwards does not pass for a push.
        return glm::dot(moved, blast.Away(crateWas)) > 0.01f ? "pushed away" : "untouched";
    };
    observers["chest"] = [&] { return byTheSource(chest.hits); };
    observers["source"] = [&] { return hits["source"] == 0 ? "untouched" : Hurt(hits["source"], false); };
    observers["crate out of range"] = [&] {
        return glm::distance(far.GetObject().Position(), farWas) > 0.001f ? "moved" : "untouched";
    };

    for (const Row& row : Table) {
        // oncePerBody is asked first because the kachok's blast hurts shared health too and would
        // otherwise be held against the plain column.
        const char* expected = flavour.oncePerBody ? row.kachoks : flavour.hurtsSharedHealth ? row.plain : row.mines;
        EXPECT_EQ(Outcome(row.thing), expected) << row.thing << ", " << flavour.name << " blast";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Blasts, BlastRuleTest, testing::Values(Plain, Mines, Kachoks), [](const testing::TestParamInfo<Flavour>& i) {
        // GoogleTest allows only letters, digits and underscores in these names, so the flavour's
        // own name with its apostrophe will not do.
        return std::string(i.param.oncePerBody ? "Kachoks" : i.param.hurtsSharedHealth ? "Plain" : "Mines");
    });

}  // namespace
