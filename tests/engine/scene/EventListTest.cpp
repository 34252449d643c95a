/*
 * Exercises events that run calls wired in a template's JSON as well as listeners added from code.
 * Clicker holds two events, one without a value and one carrying an int; Counter offers an action
 * that writes down what it is given, and Recorder's journal shows the order. The fixture registers
 * both component names before a template is instantiated, since the JSON refers to them. Errors in
 * the wiring are gathered through a log listener, while the last test needs no world.
 */
#include "engine/core/Log.h"
#include "engine/scene/EventList.h"
#include "tests/engine/scene/SceneFixture.h"

using namespace engine;
using enginetest::Recorder;
using enginetest::SceneTest;

namespace {

class Clicker : public Component {
public:
    static void Describe(Fields<Clicker>& f) { f.Add("onClick", &Clicker::onClick).Add("onValue", &Clicker::onValue); }
    EventList<> onClick;
    EventList<int> onValue;
};

class Counter : public Component {
public:
    // The name given here is what a wired call's "action" spells; the parameter takes either the
    // call's fixed args or the invoked value.
    static void Describe(Fields<Counter>& f) { f.Action("Set", &Counter::Set); }
    void Set(int v) { values.push_back(v); }
    std::vector<int> values;
};

class EventListTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        Types::Global().RegisterComponent<Clicker>("Clicker");
        Types::Global().RegisterComponent<Counter>("Counter");
    }
};

TEST_F(EventListTest, WiredCallsRunBeforeListenersAndFollowClones) {
    Write("Ui/Button.json", R"({
        "name": "Button",
        "components": {"Clicker": {
            "onClick": [{"target": "@Label", "action": "Poke"}, {"action": "Set", "args": [7]}],
            "onValue": [{"target": "@Label", "action": "Set"}]}, "Counter": {}},
        "children": [{"name": "Label", "components": {"Recorder": {"label": "label"}, "Counter": {}}}]
    })");
    Object* button = world->Instantiate("Ui/Button");
    ASSERT_NE(button, nullptr);
    auto* clicker = button->GetComponent<Clicker>();
    // Emptied so that the joined text below holds what the click causes, without the hooks from
    // instantiation.
    journal.lines.clear();
    int heard = 0;
    clicker->onClick.AddListener([&] {
        EXPECT_EQ(journal.Joined(), "label:poke");  // the wired call went first
        ++heard;
    });
    clicker->onClick.Invoke();
    EXPECT_EQ(heard, 1);
    // The second wired call names no target, so it lands on the button's own Counter, with 7 from
    // its args.
    EXPECT_EQ(button->GetComponent<Counter>()->values, std::vector<int>{7});
    // A call without fixed arguments gets the invoked value.
    clicker->onValue.Invoke(42);
    EXPECT_EQ(button->Find("Label")->GetComponent<Counter>()->values, std::vector<int>{42});

    // A clone's calls go to the clone's own children.
    Object* copy = world->Instantiate(*button);
    ASSERT_NE(copy, nullptr);
    copy->GetComponent<Clicker>()->onValue.Invoke(5);
    EXPECT_EQ(copy->Find("Label")->GetComponent<Counter>()->values, std::vector<int>{5});
    // The 5 went to the copy; the original label still has its 42 alone.
    EXPECT_EQ(button->Find("Label")->GetComponent<Counter>()->values, std::vector<int>{42});
}

TEST_F(EventListTest, ACallToAGoneTargetIsSkippedAndBadWiringNamesThePlace) {
    Write("Ui/Button.json", R"({"name": "Button", "components": {"Clicker": {
        "onClick": [{"target": "@Label", "action": "Poke"}]}},
        "children": [{"name": "Label", "components": {"Recorder": {}}}]})");
    Object* button = world->Instantiate("Ui/Button");
    ASSERT_NE(button, nullptr);
    world->DestroyImmediate(*button->Find("Label"));
    Frames(1);
    button->GetComponent<Clicker>()->onClick.Invoke();  // nothing to call, nothing breaks

    Write("Ui/Broken.json", R"({"name": "Broken", "components": {"Clicker": {"onClick": [{"target": "@Label"}]}}})");
    std::vector<std::string> errors;
    int id = Log::AddListener([&](LogLevel level, std::string_view m) {
        if (level == LogLevel::Error) errors.emplace_back(m);
    });
    // The entry has a target but no action, and the whole template comes back as null.
    EXPECT_EQ(world->Instantiate("Ui/Broken"), nullptr);
    Log::RemoveListener(id);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Ui/Broken"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("onClick/0"), std::string::npos) << errors[0];

    // A misspelt action fails at load, at its place, rather than doing nothing at every click.
    Write("Ui/Misspelt.json", R"({"name": "Misspelt", "components": {"Clicker": {"onClick": [{"action": "Sett"}]},
        "Counter": {}}})");
    errors.clear();
    id = Log::AddListener([&](LogLevel level, std::string_view m) {
        if (level == LogLevel::Error) errors.emplace_back(m);
    });
    EXPECT_EQ(world->Instantiate("Ui/Misspelt"), nullptr);
    Log::RemoveListener(id);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("onClick/0/action"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("Sett"), std::string::npos) << errors[0];
}

TEST(EventList, ListenersAddedDuringAnInvokeWaitForTheNext) {
    EventList<int> e;
    int total = 0;
    // Adds to the list while the list is being run: the first Invoke gives 1, where running the
    // newcomer at once would give 101.
    e.AddListener([&](int v) {
        total += v;
        e.AddListener([&](int w) { total += 100 * w; });
    });
    e.Invoke(1);
    EXPECT_EQ(total, 1);
    e.RemoveAllListeners();
    // Both the first listener and the one it added must be gone: either would raise the total
    // above 1.
    e.Invoke(1);
    EXPECT_EQ(total, 1);
}

}  // namespace
