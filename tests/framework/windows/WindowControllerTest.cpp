/*
 * Checks how the window controller opens, stacks, closes and clears windows, and in which order
 * windows and listeners hear of it. The fixture writes small window templates, registers a window
 * type for each and installs the controller. Hooks of the windows and events on the world's bus
 * are written to one shared list, so a test can compare their exact order. Tests often clear that
 * list just before the step they look at.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/scene/Camera.h"
#include "engine/ui/UiSystem.h"
#include "framework/windows/WindowController.h"
#include "tests/framework/FrameworkFixture.h"

using namespace Vexmor;

namespace {
// Points at the running test's list. TearDown sets it to null before the base fixture's teardown,
// so hooks called from then on write nothing.
std::vector<std::string>* gHooks = nullptr;

// The letter makes each window a type of its own, as windows are shown, closed and registered by
// type. It also starts the log entry, as in "A:show".
template <char Name>
class TestWindow : public WindowControllerWindow {
    void Note(const char* what) {
        if (gHooks) gHooks->push_back(std::string(1, Name) + ":" + what);
    }

protected:
    void OnAwake() override { Note("awake"); }
    void OnReady() override { Note("ready"); }
    void OnShow() override { Note("show"); }
    void OnShowFinished() override { Note("finished"); }
    void OnBecameCurrent() override { Note("current"); }
    void OnClose() override {
        Note("close");
        // A close asked for again from inside the close changes nothing, by the window or by its type.
        if (_controller()) _controller()->Close(this);
        if (_controller()) _controller()->template Close<TestWindow<Name>>();
    }
    void OnRefreshLanguage() override { Note("language"); }
    WindowController* _controller() { return GameManager::FindController<WindowController>(GetWorld()); }
};
using WindowA = TestWindow<'A'>;
using WindowB = TestWindow<'B'>;
using WindowC = TestWindow<'C'>;
using WindowMissing = TestWindow<'M'>;

struct Settings : WindowControllerWindowSettings {
    int value = 3;
};

class WindowTest : public fwtest::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        auto& types = engine::Types::Global();
        types.RegisterComponent<WindowA, WindowControllerWindow>("WindowA");
        types.RegisterComponent<WindowB, WindowControllerWindow>("WindowB");
        types.RegisterComponent<WindowC, WindowControllerWindow>("WindowC");
        // Registered without a template file on purpose, so that showing it fails.
        types.RegisterComponent<WindowMissing, WindowControllerWindow>("WindowMissing");
        // The inactive inner canvas has order 5, which is added to the window's own: 101 + 5 = 106
        // once shown.
        Write("Game/Windows/WindowA.json",
              R"({ "components": { "WindowA": {}, "RectTransform": {}, "Canvas": { "_sortingOrder": 0 } },
            "children": [ { "name": "Inner", "active": false, "components": { "RectTransform": {}, "Canvas": { "_sortingOrder": 5 } } } ] })");
        Write("Game/Windows/WindowB.json", R"({ "components": { "WindowB": {}, "RectTransform": {}, "Canvas": {} } })");
        // Unlike A and B, this window carries a tag and has no canvas. It is the one that Clear
        // leaves alive.
        Write("Game/Windows/WindowC.json", R"({ "tag": "UiWindowSystem", "components": { "WindowC": {} } })");
        engine::Object& m = world->CreateObject("Manager");
        manager = &m.AddComponent<GameManager>();
        windows = &manager->AddController<WindowController>();
        windows->Install();
        // Bus entries put the event first ("open:A") and hook entries the window first ("A:show"),
        // so the two sources stay apart in the shared list.
        auto* bus = EventManager::Of(*world);
        bus->Subscribe(EventHandler<WindowOpenEvent>([this](WindowOpenEvent& e) { Note("open", e.Window.Get()); }));
        bus->Subscribe(EventHandler<WindowCloseEvent>([this](WindowCloseEvent& e) { Note("closed", e.Window.Get()); }));
        bus->Subscribe(EventHandler<WindowBecomeCurrentEvent>(
            [this](WindowBecomeCurrentEvent& e) { Note("became", e.Window.Get()); }));
        gHooks = &hooks;
    }
    void TearDown() override {
        gHooks = nullptr;
        FrameworkTest::TearDown();
    }
    void Note(const char* what, WindowControllerWindow* w) {
        hooks.push_back(std::string(what) + ":" +
                        (dynamic_cast<WindowA*>(w)   ? "A"
                         : dynamic_cast<WindowB*>(w) ? "B"
                                                     : "C"));
    }
    GameManager* manager = nullptr;
    WindowController* windows = nullptr;
    std::vector<std::string> hooks;
};
}  // namespace

TEST_F(WindowTest, ShowingStacksAndClosingTheTopGivesTheOrderBack) {
    EXPECT_TRUE(windows->IsClosed<WindowA>());
    auto& a = windows->Show<WindowA>();
    EXPECT_EQ(a.SortingOrder(), 101);
    EXPECT_EQ(a.Canvases().size(), 2u);
    EXPECT_EQ(a.Canvases()[1]->SortingOrder(), 106);
    auto& b = windows->Show<WindowB>(std::make_shared<Settings>());
    EXPECT_EQ(b.SortingOrder(), 102);
    EXPECT_NE(b.SettingsAs<Settings>(), nullptr);
    EXPECT_EQ(windows->GetActiveWindow(), &b);
    hooks.clear();
    // B holds the top order, 102, so closing it takes the counter back to 101 and makes A current.
    // The closed event comes last, after A has heard of it. The repeated close calls inside
    // OnClose add no entries.
    b.ClickClose();
    EXPECT_EQ(windows->SortingOrder, 101);
    EXPECT_EQ(hooks, (std::vector<std::string>{"B:close", "became:A", "A:current", "closed:B"}));
    EXPECT_TRUE(windows->IsClosed<WindowB>());

    hooks.clear();
    // Showing a window that is already open raises it to the next order without the ready and show
    // hooks, and the settings passed here are not taken.
    windows->Show<WindowA>(std::make_shared<Settings>());
    EXPECT_EQ(a.SortingOrder(), 102);
    EXPECT_EQ(hooks, (std::vector<std::string>{"became:A", "A:current"}));
    EXPECT_EQ(a.SettingsAs<Settings>(), nullptr);

    hooks.clear();
    // A closed window is kept and used again: same object, no second awake. Shown without
    // settings, it also loses those of its first showing.
    auto& again = windows->Show<WindowB>();
    EXPECT_EQ(&again, &b);
    EXPECT_EQ(hooks, (std::vector<std::string>{"B:ready", "B:show", "open:B", "B:finished"}));
    EXPECT_EQ(b.SettingsAs<Settings>(), nullptr);
}

TEST_F(WindowTest, ClosingTheTopWindowByTypeGivesTheOrderBackOnce) {
    windows->Show<WindowA>();
    windows->Show<WindowB>();
    hooks.clear();
    windows->Close<WindowB>();
    EXPECT_EQ(windows->SortingOrder, 101);
    EXPECT_EQ(hooks, (std::vector<std::string>{"B:close", "became:A", "A:current", "closed:B"}));
}

TEST_F(WindowTest, ClosingAWindowThatIsNotOnTopKeepsTheCounter) {
    auto& a = windows->Show<WindowA>();
    windows->Show<WindowB>();
    // A has order 101 while the counter stands at 102, so the counter does not move. Closing A
    // again below is silent.
    windows->Close<WindowA>();
    EXPECT_EQ(windows->SortingOrder, 102);
    EXPECT_FALSE(a.GetObject().ActiveSelf());
    hooks.clear();
    windows->Close(&a);
    EXPECT_TRUE(hooks.empty());
    int before = windows->SortingOrder;
    // The failed call still uses up one order number.
    EXPECT_THROW(windows->Show<WindowMissing>(), std::runtime_error);
    EXPECT_EQ(windows->SortingOrder, before + 1);
}

TEST_F(WindowTest, ClearKeepsSystemWindowsAndResetsTheCounter) {
    windows->Show<WindowA>();
    auto& c = windows->Show<WindowC>();
    windows->Show<WindowB>();
    hooks.clear();
    // No close hook or event is sent for the windows removed. C keeps its order of 102 although
    // the counter is back at 100, and it alone answers the language event.
    windows->Clear();
    EXPECT_TRUE(hooks.empty());
    EXPECT_EQ(windows->SortingOrder, 100);
    EXPECT_EQ(windows->Live().size(), 1u);
    EXPECT_EQ(windows->Live()[0], &c);
    EXPECT_EQ(c.SortingOrder(), 102);
    EventManager::Of(*world)->Publish(ChangeLocalizationEvent{});
    EXPECT_EQ(hooks, std::vector<std::string>{"C:language"});
    // With no canvas on C and no camera in this test, the result is the zero vector.
    EXPECT_EQ(c.GetWorldToUi(engine::Vec3(1)), engine::Vec3(0));
}

TEST_F(WindowTest, AWindowFindsTheCameraForItsCanvasesAndPlacesOverAWorldPoint) {
    world->Input().SetScreenSize({1280, 720});
    world->AddSystem<engine::UiSystem>(&world->Input());
    engine::Object& eye = world->CreateObject("Eye");
    // The tagged camera exists before B is shown, and B's canvas ends up pointing at it.
    eye.SetTag("MainCamera");
    eye.AddComponent<engine::Camera>();
    auto& b = windows->Show<WindowB>();
    ASSERT_EQ(b.Canvases().size(), 1u);
    EXPECT_EQ(b.Canvases()[0]->Camera(), &eye);
    Frames(1);
    // Straight ahead of the camera is the middle of the window's screen canvas, in canvas units.
    const float scale = b.Canvases()[0]->ScaleFactor();
    ASSERT_GT(scale, 0);
    engine::Vec3 middle = b.GetWorldToUi({0, 0, 5});
    // Half of 1280 by 720 is 640 by 360 pixels, divided by the scale to get canvas units. A scale
    // of 2 would give 320 and 180.
    EXPECT_NEAR(middle.x, 640 / scale, 1e-2f);
    EXPECT_NEAR(middle.y, 360 / scale, 1e-2f);
}
