#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using engine::test::UiTest;

namespace {

// Writes down every pointer event its object gets.
class PointerLog final : public Component,
                         public PointerDownHandler,
                         public PointerUpHandler,
                         public PointerClickHandler,
                         public PointerEnterHandler,
                         public PointerExitHandler,
                         public DragHandler {
public:
    void OnPointerDown(PointerEvent& e) override { Note("down", e); }
    void OnPointerUp(PointerEvent& e) override { Note("up", e); }
    void OnPointerClick(PointerEvent& e) override { Note("click", e); }
    void OnPointerEnter(PointerEvent& e) override { Note("enter", e); }
    void OnPointerExit(PointerEvent& e) override { Note("exit", e); }
    void OnBeginDrag(PointerEvent& e) override { Note("begindrag", e); }
    void OnDrag(PointerEvent& e) override { Note("drag", e); }
    void OnEndDrag(PointerEvent& e) override { Note("enddrag", e); }
    void Note(const char* what, const PointerEvent& e) {
        if (!log) return;
        *log += (log->empty() ? "" : " ") + GetObject().Name() + ":" + what;
        if (e.pointerId != MousePointerId) *log += "#" + std::to_string(e.pointerId);
    }
    std::string* log = nullptr;
};

}  // namespace

TEST_F(UiTest, HitsGoToTheFrontMostGraphic) {
    Canvas& back = MakeCanvas("Back", 0);
    Canvas& front = MakeCanvas("Front", 5);
    Object& low = Panel(back.GetObject(), "Low", {200, 200}, {200, 200}).GetObject();
    Object& later = Panel(back.GetObject(), "Later", {250, 200}, {100, 100}).GetObject();
    Object& top = Panel(front.GetObject(), "Top", {300, 200}, {100, 100}).GetObject();
    // A graphic that lets pointers through, and a faded group that does not block.
    Panel(front.GetObject(), "Glass", {150, 200}, {60, 60}).SetRaycastTarget(false);
    Object& ghostly = world->CreateObject("Ghostly", &front.GetObject());
    ghostly.AddComponent<RectTransform>();
    ghostly.AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
    Panel(ghostly, "Ghost", {120, 160}, {40, 40});
    // A masked child is hit only inside its mask.
    Object& clip = Panel(front.GetObject(), "Clip", {600, 400}, {100, 100}).GetObject();
    clip.AddComponent<Mask>();
    Object& wide = Panel(clip, "Wide", {50, 50}, {300, 50}).GetObject();
    Step();
    struct Case {
        Vec2 point;
        Object* expected;
    };
    const Case cases[] = {
        {{120, 120}, &low},     // only the low panel
        {{230, 200}, &later},   // drawn after low in the same canvas
        {{280, 200}, &top},     // a canvas of higher order
        {{150, 200}, &low},     // through the glass
        {{120, 160}, &low},     // through the group that does not block
        {{600, 400}, &wide},    // the child over its mask
        {{680, 400}, nullptr},  // the child outside its mask
        {{20, 580}, nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(ui->FrontMost(c.point), c.expected) << c.point.x << "," << c.point.y;
    std::vector<UiHit> hits;
    ui->Raycast({280, 200}, hits);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[1].object, &later);
    EXPECT_EQ(hits[2].object, &low);

    // Raising the back canvas brings its panels in front.
    back.SetSortingOrder(10);
    Step();
    EXPECT_EQ(ui->FrontMost({280, 200}), &later);

    // A canvas nested in another is laid out with it but sorted by its own order, as a window's canvases are.
    back.SetSortingOrder(0);
    Object& popup = world->CreateObject("Popup", &back.GetObject());
    auto& popupRect = popup.AddComponent<RectTransform>();
    popupRect.SetAnchorMin(Vec2{0});
    popupRect.SetAnchorMax(Vec2{1});
    popupRect.SetSizeDelta(Vec2{0});
    popup.AddComponent<Canvas>().SetSortingOrder(20);
    Object& dialog = Panel(popup, "Dialog", {300, 200}, {40, 40}).GetObject();
    Step();
    EXPECT_EQ(ui->FrontMost({300, 200}), &dialog);
    EXPECT_EQ(ui->FrontMost({270, 200}), &top);
}

TEST_F(UiTest, MousePressReleaseClickDragAndHover) {
    Canvas& canvas = MakeCanvas();
    std::string log;
    Object& a = Panel(canvas.GetObject(), "A", {100, 100}, {100, 100}).GetObject();
    Object& b = Panel(canvas.GetObject(), "B", {300, 100}, {100, 100}).GetObject();
    a.AddComponent<PointerLog>().log = &log;
    b.AddComponent<PointerLog>().log = &log;
    Step();

    MouseTo({100, 100});
    Step();
    MouseButton(true, {100, 100});
    Step();
    MouseButton(false, {102, 100});
    Step();
    EXPECT_EQ(log, "A:enter A:down A:up A:click");

    // Pressed on A, let go over B: A hears the up but nobody clicks; the move past the threshold drags A.
    log.clear();
    MouseButton(true, {100, 100});
    Step();
    MouseTo({300, 100});
    Step();
    MouseButton(false, {300, 100});
    Step();
    EXPECT_EQ(log, "A:down A:exit B:enter A:begindrag A:drag A:up A:enddrag");

    // A cursor locked for looking is hidden: wherever it drifts it hovers and presses nothing, and what it hovered
    // or held is left as it locks. Let go, it points again where it is.
    log.clear();
    MouseTo({100, 100});
    MouseButton(true, {100, 100});
    Step();
    input.SetCursorLocked(true);
    Step();
    EXPECT_EQ(log, "B:exit A:enter A:down A:up A:exit") << "the press held as the cursor locked clicked";
    log.clear();
    MouseButton(false, {100, 100});
    MouseTo({300, 100});
    const auto clickOnB = [&] {
        MouseButton(true, {300, 100});
        Step();
        MouseButton(false, {300, 100});
        Step();
    };
    clickOnB();
    EXPECT_EQ(log, "");
    EXPECT_EQ(ui->Pointers().Hovered(MousePointerId), nullptr);
    input.SetCursorLocked(false);
    Step();
    clickOnB();
    EXPECT_EQ(log, "B:enter B:down B:up B:click");
}

TEST_F(UiTest, EachFingerIsItsOwnPointer) {
    Canvas& canvas = MakeCanvas();
    std::string log;
    Panel(canvas.GetObject(), "A", {100, 100}, {100, 100}).GetObject().AddComponent<PointerLog>().log = &log;
    Panel(canvas.GetObject(), "B", {300, 100}, {100, 100}).GetObject().AddComponent<PointerLog>().log = &log;
    Step();
    Finger(InputEvent::Type::FingerDown, 11, {100, 100});
    Finger(InputEvent::Type::FingerDown, 12, {300, 100});
    Step();
    EXPECT_EQ(log, "A:enter#0 A:down#0 B:enter#1 B:down#1");
    log.clear();
    Finger(InputEvent::Type::FingerUp, 12, {300, 100});
    Step();
    EXPECT_EQ(log, "B:up#1 B:click#1 B:exit#1");
    log.clear();
    // A cancelled finger releases without a click.
    Finger(InputEvent::Type::FingerCancel, 11, {100, 100});
    Step();
    EXPECT_EQ(log, "A:up#0 A:exit#0");
}

TEST_F(UiTest, ButtonsTogglesAndSlidersAnswerPointers) {
    Canvas& canvas = MakeCanvas();
    Object& buttonObject = Panel(canvas.GetObject(), "Button", {100, 100}, {100, 60}).GetObject();
    auto& button = buttonObject.AddComponent<UiButton>();
    int clicks = 0;
    button.OnClick().AddListener([&] { ++clicks; });

    ToggleGroup& group = world->CreateObject("Tabs", &canvas.GetObject()).AddComponent<ToggleGroup>();
    std::vector<Toggle*> tabs;
    for (int i = 0; i < 3; ++i) {
        Object& t = Panel(canvas.GetObject(), "Tab" + std::to_string(i), {300 + 100 * i, 100}, {80, 40}).GetObject();
        tabs.push_back(&t.AddComponent<Toggle>());
        tabs.back()->SetGroup(&group);
    }
    tabs[0]->SetIsOn(true);

    Object& sliderObject = Panel(canvas.GetObject(), "Slider", {400, 300}, {200, 20}).GetObject();
    auto& slider = sliderObject.AddComponent<Slider>();
    slider.SetRange(0, 10);
    float lastValue = -1;
    slider.OnValueChanged().AddListener([&](float v) { lastValue = v; });
    Step();

    auto click = [&](Vec2 p) {
        MouseTo(p);
        MouseButton(true, p);
        Step();
        MouseButton(false, p);
        Step();
    };
    click({100, 100});
    EXPECT_EQ(clicks, 1);
    // Hovered and then pressed, the button shows the theme's tints.
    MouseTo({100, 100});
    MouseButton(true, {100, 100});
    Step();
    EXPECT_TRUE(button.IsPressed());
    EXPECT_EQ(buttonObject.GetComponent<Image>()->DrawnColor(ui->GetTheme()), ui->GetTheme().pressedTint);
    MouseButton(false, {100, 100});
    Step();
    EXPECT_EQ(clicks, 2);
    // A button that does not take input stays silent.
    button.SetInteractable(false);
    click({100, 100});
    EXPECT_EQ(clicks, 2);

    // One tab on at a time, and the one that is on stays on when clicked again.
    click({500, 100});
    EXPECT_FALSE(tabs[0]->IsOn());
    EXPECT_TRUE(tabs[2]->IsOn());
    EXPECT_EQ(group.ActiveToggle(), tabs[2]);
    click({500, 100});
    EXPECT_TRUE(tabs[2]->IsOn());

    // Pressing at three quarters of the slider, then dragging to its end and beyond.
    MouseTo({450, 300});
    MouseButton(true, {450, 300});
    Step();
    EXPECT_NEAR(slider.Value(), 7.5f, 1e-4f);
    MouseTo({700, 300});
    Step();
    MouseButton(false, {700, 300});
    Step();
    EXPECT_EQ(slider.Value(), 10.0f);
    EXPECT_EQ(lastValue, 10.0f);
}

TEST_F(UiTest, ScrollViewsFollowDragsGlideAndTakeTheWheel) {
    Canvas& canvas = MakeCanvas();
    // A view 200 high onto a list 1000 high, its top at the view's top.
    Object& view = Panel(canvas.GetObject(), "View", {400, 300}, {200, 200}).GetObject();
    view.AddComponent<Mask>();
    RectTransform& content = Element(view, "Content", {0, 0}, {200, 1000});
    content.SetAnchors(Vec2{0.5f, 1});
    content.SetPivot(Vec2{0.5f, 1});
    Panel(content.GetObject(), "Item", {100, 500}, {200, 1000});
    auto& scroll = view.AddComponent<ScrollRect>();
    scroll.SetContent(&content);
    Step();
    EXPECT_NEAR(scroll.NormalizedPosition().y, 1.0f, 1e-3f);

    // A wheel notch away from the player moves the list up by the sensitivity.
    MouseTo({400, 300});
    input.Push(InputEvent::Wheel({0, -1}));
    Step();
    EXPECT_NEAR(content.AnchoredPosition().y, 40.0f, 1e-3f);

    // A flick upward: the content follows the pointer, then glides on and slows down.
    MouseButton(true, {400, 250});
    Step();
    for (int i = 1; i <= 5; ++i) {
        MouseTo({400, 250.0f + 30.0f * static_cast<float>(i)});
        Step();
    }
    const float released = content.AnchoredPosition().y;
    EXPECT_NEAR(released, 40.0f + 150.0f, 0.01f);
    MouseButton(false, {400, 400});
    Step();
    const Vec2 speed = scroll.Velocity();
    EXPECT_GT(speed.y, 100.0f);
    for (int i = 0; i < 30; ++i) Step();
    EXPECT_GT(content.AnchoredPosition().y, released + 20.0f);
    EXPECT_LT(scroll.Velocity().y, speed.y);

    // Pulled past its top, it comes back.
    scroll.SetNormalizedPosition({0, 1});
    Step();
    content.SetAnchoredPosition({0, -120});
    for (int i = 0; i < 120; ++i) Step();
    EXPECT_NEAR(content.AnchoredPosition().y, 0.0f, 0.5f);
}

TEST_F(UiTest, WorldCanvasesAreHitThroughTheirCameraAndUnderOverlays) {
    // A 4 by 3 m board at the origin, one unit a centimetre, seen from 10 m away: a metre is 52 pixels.
    const Mat4 view = glm::lookAt(Vec3{0, 0, 10}, Vec3{0}, Vec3{0, 1, 0});
    ui->SetDefaultCamera({glm::perspective(glm::radians(60.0f), 800.0f / 600.0f, 0.1f, 100.0f) * view, Vec4{0}});
    Canvas& board = MakeCanvas("Board");
    board.SetMode(CanvasMode::World);
    board.GetObject().SetLocalScale(Vec3{0.01f});
    board.GetObject().GetComponent<RectTransform>()->SetSizeDelta({400, 300});
    Object& left = Panel(board.GetObject(), "Left", {100, 150}, {180, 280}).GetObject();
    Object& right = Panel(board.GetObject(), "Right", {300, 150}, {180, 280}).GetObject();
    Step();
    EXPECT_EQ(ui->FrontMost({350, 300}), &left);
    EXPECT_EQ(ui->FrontMost({450, 300}), &right);
    EXPECT_EQ(ui->FrontMost({790, 300}), nullptr);
    // Carried a metre to the right by what it hangs on, the board is hit there, without a new layout.
    Object& carrier = world->CreateObject("Carrier");
    board.GetObject().SetParent(&carrier);
    Step();
    const std::uint64_t layouts = board.LayoutCount();
    carrier.SetPosition(Vec3{1, 0, 0});
    Step();
    EXPECT_EQ(ui->FrontMost({350, 300}), nullptr);
    EXPECT_EQ(ui->FrontMost({402, 300}), &left);
    EXPECT_EQ(board.LayoutCount(), layouts);
    carrier.SetPosition(Vec3{0});
    // An overlay is in front of any world canvas, whatever the orders.
    board.SetSortingOrder(100);
    Canvas& hud = MakeCanvas("Hud", -5);
    Object& bar = Panel(hud.GetObject(), "Bar", {400, 300}, {800, 40}).GetObject();
    Step();
    EXPECT_EQ(ui->FrontMost({450, 300}), &bar);
    // A camera canvas fills its camera's part of the screen, here a camera on the right half.
    Object& sideCamera = world->CreateObject("SideCamera");
    ui->SetCameraResolver([&](Object& camera) -> std::optional<UiCamera> {
        if (&camera == &sideCamera) return UiCamera{Mat4{1}, Vec4{400, 0, 400, 600}};
        return std::nullopt;
    });
    Canvas& side = MakeCanvas("Side", 50);
    side.SetMode(CanvasMode::Camera);
    side.SetCamera(&sideCamera);
    Object& sidePanel = Panel(side.GetObject(), "SidePanel", {200, 500}, {100, 100}).GetObject();
    Step();
    EXPECT_EQ(ui->FrontMost({600, 500}), &sidePanel);
    EXPECT_EQ(ui->FrontMost({200, 500}), nullptr);
    // A faded group draws its graphics at its alpha.
    hud.GetObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);
    const UiDrawList& list = ui->DrawList();
    bool sawHalf = false;
    for (const UiVertex& v : list.vertices) sawHalf = sawHalf || v.color[3] == 128;
    EXPECT_TRUE(sawHalf);
}
