/*
 * Builds objects from JSON templates and by cloning live ones, and checks what the results hold.
 * Content is written into the fixture's folder, Instantiate is called with the path without its
 * extension, and the fields are read back through components whose Describe gives the JSON keys. A
 * component type must be registered before a template that names it is built; the fixture does
 * this for Recorder, a test for Tuned. The journal shows which creation hooks ran, and a log
 * listener catches load errors.
 */
#include "engine/core/Log.h"
#include "tests/engine/scene/SceneFixture.h"

using namespace engine;
using enginetest::Recorder;
using enginetest::SceneTest;

namespace {

struct Melee {
    float range = 0;
    int damage = 0;
    std::vector<int> size;
    static void Describe(Fields<Melee>& f) {
        f.Add("range", &Melee::range).Add("damage", &Melee::damage).Add("size", &Melee::size);
    }
};
struct Tuning {
    int health = 0;
    Melee melee;
    static void Describe(Fields<Tuning>& f) { f.Add("health", &Tuning::health).Add("melee", &Tuning::melee); }
};
// A component whose settings nest, as a character's do.
class Tuned : public Component {
public:
    static void Describe(Fields<Tuned>& f) { f.Add("settings", &Tuned::settings).Add("tags", &Tuned::tags); }
    Tuning settings;
    std::vector<std::string> tags;
};

}  // namespace

TEST_F(SceneTest, TemplatesInheritNestAndWireReferences) {
    Write("Props/Crate.jsonc", R"({
        // the base crate
        "name": "Crate", "tag": "Prop", "layer": 3,
        "components": {"Recorder": {"label": "crate", "numbers": [1, 2]}},
        "children": [{"name": "Lid", "position": [0, 1, 0]}]
    })");
    Write("Effects/Spark.json", R"({"name": "Spark", "components": {"Recorder": {"label": "spark"}}})");
    // Gives no name of its own, so it takes the base's. Children are matched by name: Lid changes
    // the inherited one, Spark is new and has a base of its own, and "@Spark" on the root refers
    // to that child.
    Write("Props/Fused.json", R"({
        "base": "Props/Crate",
        "components": {"Recorder": {"label": "fused", "target": "@Spark"}},
        "children": [{"name": "Lid", "position": [0, 2, 0]},
                     {"name": "Spark", "base": "Effects/Spark", "position": [0, 0.6, 0]}]
    })");
    Object* o = world->Instantiate("Props/Fused");
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->Name(), "Crate");
    EXPECT_EQ(o->Tag(), "Prop");
    EXPECT_EQ(o->Layer(), 3);
    auto* r = o->GetComponent<Recorder>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->label, "fused");
    EXPECT_EQ(r->numbers, (std::vector<int>{1, 2}));
    ASSERT_EQ(o->ChildCount(), 2);
    EXPECT_FLOAT_EQ(o->Find("Lid")->LocalPosition().y, 2);
    EXPECT_EQ(r->target.Get(), o->Find("Spark"));
    // Creation hooks ran inside the call, parents first.
    EXPECT_EQ(journal.Joined(), "fused:awake fused:enable spark:awake spark:enable");
}

TEST_F(SceneTest, ADerivedTemplateMergesNestedFieldsAndReplacesLists) {
    Types::Global().RegisterComponent<Tuned>("Tuned");
    Write("People/Person.json", R"({
        "components": {"Tuned": {"settings": {"health": 100, "melee": {"range": 0.45, "damage": 10, "size": [1, 2, 3]}},
                                 "tags": ["walks", "talks"]},
                       "Recorder": {"label": "person"}},
        "children": [{"name": "Hand", "components": {"Tuned": {"settings": {"health": 5, "melee": {"damage": 1}}}}}]
    })");
    // Names only what differs, down to a key two levels in; a list is given whole.
    Write("People/Officer.json", R"({
        "base": "People/Person",
        "components": {"Tuned": {"settings": {"melee": {"damage": 25, "size": [4]}}, "tags": ["arrests"]},
                       "Recorder": null},
        "children": [{"name": "Hand", "components": {"Tuned": {"settings": {"melee": {"range": 2}}}}}]
    })");
    Object* o = world->Instantiate("People/Officer");
    ASSERT_NE(o, nullptr);
    const Tuning& s = o->GetComponent<Tuned>()->settings;
    // Health 100 and range 0.45 come from Person, damage 25 from Officer. The list [4] takes the
    // place of [1, 2, 3] instead of changing its first element.
    EXPECT_EQ(s.health, 100);
    EXPECT_FLOAT_EQ(s.melee.range, 0.45f);
    EXPECT_EQ(s.melee.damage, 25);
    EXPECT_EQ(s.melee.size, (std::vector<int>{4}));
    EXPECT_EQ(o->GetComponent<Tuned>()->tags, (std::vector<std::string>{"arrests"}));
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr) << "null removes a component";
    // A child overridden by name merges the same way.
    ASSERT_EQ(o->ChildCount(), 1);
    const Tuning& hand = o->Find("Hand")->GetComponent<Tuned>()->settings;
    EXPECT_EQ(hand.health, 5);
    EXPECT_EQ(hand.melee.damage, 1);
    EXPECT_FLOAT_EQ(hand.melee.range, 2);
    // The base itself is untouched by what derives from it.
    Object* base = world->Instantiate("People/Person");
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->GetComponent<Tuned>()->settings.melee.damage, 10);
    // Person's Hand gives health and damage but no range, so the range stays at the struct's
    // default; the 0.45 of its parent object does not pass down to it.
    EXPECT_EQ(base->Find("Hand")->GetComponent<Tuned>()->settings.melee.range, 0);
}

TEST_F(SceneTest, CloneRemapsReferencesInsideTheClone) {
    Object& a = world->CreateObject("A");
    Object& child = world->CreateObject("Child", &a);
    Object& outside = world->CreateObject("Outside");
    auto& r = a.AddComponent<Recorder>();
    r.label = "orig";
    // One reference points into the cloned branch and the other out of it: the first must lead to
    // the copy's own child, the second must keep its object.
    r.target = child;
    auto& r2 = child.AddComponent<Recorder>();
    r2.target = outside;
    Object* copy = world->Instantiate(a);
    ASSERT_NE(copy, nullptr);
    auto* cr = copy->GetComponent<Recorder>();
    EXPECT_EQ(cr->label, "orig");
    EXPECT_EQ(cr->target.Get(), copy->Find("Child"));
    EXPECT_EQ(copy->Find("Child")->GetComponent<Recorder>()->target.Get(), &outside);
}

TEST_F(SceneTest, BrokenContentGivesOneErrorNamingFileAndPlace) {
    struct Case {
        const char* file;
        const char* text;
        const char* expect;  // part of the message
    };
    // Bad/Self is its own base and Bad/Nest its own child; either would recur without end if it
    // were followed, so both must end in an error.
    const Case cases[] = {
        {"Bad/Json.json", R"({"name": )", "Bad/Json"},
        {"Bad/Type.json", R"({"components": {"NoSuchThing": {}}})", "/components/NoSuchThing"},
        {"Bad/Field.json", R"({"components": {"Recorder": {"nope": 1}}})", "/components/Recorder/nope"},
        {"Bad/Value.json", R"({"components": {"Recorder": {"label": 5}}})", "expected a text"},
        {"Bad/Dangling.json", R"({"components": {"Recorder": {"target": "@Ghost"}}})", "dangling reference '@Ghost'"},
        {"Bad/Self.json", R"({"base": "Bad/Self"})", "inherits from or contains itself"},
        {"Bad/Nest.json", R"({"children": [{"base": "Bad/Nest"}]})", "inherits from or contains itself"},
        {"Bad/Key.json", R"({"colour": 1})", "unknown key 'colour'"},
    };
    for (const Case& c : cases) {
        Write(c.file, c.text);
        std::string message;
        int id = Log::AddListener([&](LogLevel level, std::string_view m) {
            // A newline closes each error, so counting newlines below counts errors; a second one
            // caused by the first would fail the case.
            if (level == LogLevel::Error) message += std::string(m) + "\n";
        });
        std::string path(c.file);
        // Cut at the first dot: "Bad/Json.json" is asked for as "Bad/Json".
        path = path.substr(0, path.find('.'));
        int objects = world->ObjectCount();
        EXPECT_EQ(world->Instantiate(path), nullptr) << c.file;
        // The listener refers to message, which lives for one turn of the loop, so it is removed
        // within that turn.
        Log::RemoveListener(id);
        EXPECT_NE(message.find(c.expect), std::string::npos) << c.file << ": " << message;
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
        EXPECT_EQ(world->ObjectCount(), objects) << "a failed build leaves nothing";
    }
    // The errors were found before a creation hook ran, even where the template held a known
    // component.
    EXPECT_TRUE(journal.lines.empty());
}

TEST_F(SceneTest, ResourcePathsCannotLeaveTheContent) {
    // "a/../../b" goes down one folder and up two, so it ends above the content root although it
    // does not start with a step up.
    for (const char* bad : {"../etc/passwd", "/etc/passwd", "a/../../b", "a\\b", ""})
        EXPECT_FALSE(Resources::IsSafePath(bad)) << bad;
    EXPECT_TRUE(Resources::IsSafePath("Game/Prefabs/Level/Items/Crate"));
    EXPECT_EQ(world->Instantiate("../outside"), nullptr);
}

TEST_F(SceneTest, NamedMessagesAndActions) {
    Object& o = world->CreateObject("O");
    o.AddComponent<Recorder>();
    EXPECT_TRUE(o.SendMessage("Poke"));
    EXPECT_FALSE(o.SendMessage("Nothing"));
    // Hooks may already have written lines when the component was added, so the last one is looked
    // at; "r" is the default label.
    EXPECT_EQ(journal.lines.back(), "r:poke");
}
