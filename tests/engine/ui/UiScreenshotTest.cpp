// Draws a canvas built from the content's interface templates with OpenGL ES, checks what pixels prove, and
// leaves the picture in the build folder to look at.
#include <cstdlib>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/platform/Window.h"
#include "engine/render/detail/Screen.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"

using namespace engine;

namespace {

// The sample points below are worked out from this constant, while the input and the read-back use
// the window's drawable size, so the checks count on the two being equal.
constexpr IVec2 ScreenSize{1280, 720};

struct Pixel {
    int r, g, b;
};
// The point must lie inside the picture. Fractions are cut off, so x 833.3 reads column 833, and
// rows count upward from the bottom of the screen.
Pixel At(const ImageData& image, Vec2 p) {
    const std::uint8_t* px = image.Pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    return {px[0], px[1], px[2]};
}

// Holds one window, world and interface system for each test, run by hand a frame at a time.
// Without a content folder or a window the tests are skipped, not failed.
class UiScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        const char* content = std::getenv("TERVANSK_CONTENT");
        if (!content) GTEST_SKIP() << "no content folder";
        try {
            window = std::make_unique<Window>(WindowOptions{"interface", false, ScreenSize, false, 0});
        } catch (const std::exception& e) {
            // A machine that cannot open a window skips here. TearDown still runs after a skip,
            // and resetting the empty pointers does nothing.
            GTEST_SKIP() << e.what();
        }
        RegisterUiTypes();
        world = std::make_unique<World>(WorldSettings{content, 1});
        input.SetScreenSize(window->DrawableSize());
        // The system is given a pointer to the fixture's input, so the input has to outlive the
        // world.
        ui = &world->AddSystem<UiSystem>(&input);
        ui->SetDrawing(true);
    }
    void TearDown() override {
        // Left to the destructors, input would go before the world, as members die in reverse
        // order. Resetting here ends the world while both its input and its window still exist.
        world.reset();
        window.reset();
    }
    // Both anchors go to one point of the parent, so the position is an offset from there: anchor
    // {1, 1} with {-460, -190} in the 1500 by 860 window is the point {1040, 670}.
    RectTransform& Place(Object& o, Vec2 anchor, Vec2 position) {
        auto& rt = *o.GetComponent<RectTransform>();
        rt.SetAnchors(anchor);
        rt.SetAnchoredPosition(position);
        return rt;
    }
    Object& Make(const char* base, Object& parent, Vec2 anchor, Vec2 position) {
        Object* o = world->Instantiate(base, &parent);
        // Throwing fails the test with the template's name instead of going on with a null object.
        if (!o) throw std::runtime_error(std::string("no template ") + base);
        Place(*o, anchor, position);
        return *o;
    }
    void Label(Object& o, const std::string& text) { o.Find("Label")->GetComponent<Text>()->SetText(text); }
    ImageData Frame() {
        // The order matters: pushed events are taken in first, the clear comes before the world
        // draws over it, and the pixels are read last.
        input.NextFrame(1.0f / 60);
        detail::ClearScreen(Color{0.36f, 0.52f, 0.66f, 1});
        world->Frame(1.0f / 60);
        return detail::ReadScreen(window->DrawableSize());
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<World> world;
    Input input;
    UiSystem* ui = nullptr;
};

}  // namespace

TEST_F(UiScreenshot, TemplatesDrawTheThemedInterface) {
    Object* canvas = world->Instantiate("Game/UI/Canvas");
    ASSERT_NE(canvas, nullptr);
    // This local hides the fixture's window of the same name in the test body; Frame() still uses
    // the real one.
    Object& window = Make("Game/UI/Panel", *canvas, {0.5f, 0.5f}, {0, 0});
    window.GetComponent<RectTransform>()->SetSizeDelta({1500, 860});

    Object& title = Make("Game/UI/Label", window, {0, 1}, {420, -70});
    title.GetComponent<RectTransform>()->SetSizeDelta({760, 80});
    auto& titleText = *title.GetComponent<Text>();
    titleText.SetText("<icon=cube-outline> <b>Spawn</b> catalogue  <color=#ff8a1e>12</color> <icon=ticket>");
    titleText.SetFontSize(52);
    titleText.SetOutline(3, Color{0, 0, 0, 0.8f});

    // A list of tiles in a scroll view that clips them.
    Object& list = Make("Game/UI/ScrollView", window, {0, 0}, {320, 380});
    // Centred on {320, 380}, the view covers x 40 to 600 and y 80 to 680 of the window. The
    // samples at the end rely on these edges.
    list.GetComponent<RectTransform>()->SetSizeDelta({560, 600});
    Object& content = *list.Find("Content");
    for (int i = 0; i < 9; ++i) {
        // Every tile gets the same place here; spreading them out is left to the content. The
        // clipping check proves something only while the tiles reach past the view's bottom.
        Object& tile = Make("Game/UI/Button", content, {0.5f, 0.5f}, {0, 0});
        Label(tile, i == 0 ? "<icon=barrel> Barrel   <color=#ff8a1e>3</color> <icon=ticket>"
                           : "<icon=account> Character " + std::to_string(i + 1));
        tile.Find("Label")->GetComponent<Text>()->SetAlignment(TextAlign::Left, TextVerticalAlign::Middle);
    }

    // Controls in their states: hovered, normal, accent, disabled.
    Object& play = Make("Game/UI/Button", window, {1, 1}, {-200, -190});
    Label(play, "<icon=play> Play");
    play.GetComponent<Image>()->SetRole(ThemeColor::Accent);
    Object& settings = Make("Game/UI/Button", window, {1, 1}, {-460, -190});
    Label(settings, "<icon=settings> Settings");
    Object& locked = Make("Game/UI/Button", window, {1, 1}, {-720, -190});
    Label(locked, "<icon=lock> Locked");
    locked.GetComponent<UiButton>()->SetInteractable(false);

    Object& toggle = Make("Game/UI/Toggle", window, {1, 1}, {-630, -340});
    Label(toggle, "Slow motion");
    toggle.GetComponent<Toggle>()->SetIsOn(true);
    Object& toggleOff = Make("Game/UI/Toggle", window, {1, 1}, {-230, -340});
    Label(toggleOff, "AI");
    Object& slider = Make("Game/UI/Slider", window, {1, 1}, {-400, -480});
    slider.GetComponent<RectTransform>()->SetSizeDelta({780, 120});
    slider.GetComponent<Slider>()->SetValue(0.65f);

    // A radial timer and a health bar, filled part way.
    Object& timer = Make("Game/UI/Panel", window, {1, 0}, {-800, 170});
    timer.GetComponent<RectTransform>()->SetSizeDelta({130, 130});
    auto& timerImage = *timer.GetComponent<Image>();
    timerImage.SetRole(ThemeColor::Accent);
    timerImage.SetType(ImageType::Filled);
    timerImage.SetFillMethod(FillMethod::Radial);
    timerImage.SetFillAmount(0.7f);
    // Half of the 130 unit side, which rounds the square into a disc.
    timerImage.SetCornerRadius(65);
    Object& bar = Make("Game/UI/Panel", window, {1, 0}, {-380, 150});
    bar.GetComponent<RectTransform>()->SetSizeDelta({560, 48});
    bar.GetComponent<Image>()->SetRole(ThemeColor::Control);
    Object& fill = Make("Game/UI/Panel", bar, {0.5f, 0.5f}, {0, 0});
    auto& fillRect = *fill.GetComponent<RectTransform>();
    // Stretched over the whole bar: with anchors at opposite corners the size is added to the
    // parent's, so it must be zero. The fill amount then shows 0.4 of it, matching the 40 / 100 in
    // the note.
    fillRect.SetAnchorMin({0, 0});
    fillRect.SetAnchorMax({1, 1});
    fillRect.SetSizeDelta({0, 0});
    auto& fillImage = *fill.GetComponent<Image>();
    fillImage.SetRole(ThemeColor::Accent);
    fillImage.SetType(ImageType::Filled);
    fillImage.SetFillAmount(0.4f);
    Object& note = Make("Game/UI/Label", window, {1, 0}, {-380, 230});
    note.GetComponent<RectTransform>()->SetSizeDelta({560, 60});
    auto& noteText = *note.GetComponent<Text>();
    noteText.SetText("Health <color=#9aa1ad>40 / 100</color>   Press <b>F</b> to use");
    noteText.SetFontSize(34);

    // The mouse over Settings shows its hover tint.
    const float unit = static_cast<float>(ScreenSize.y) / 1080.0f;
    // Turns a point measured from the window's lower left corner into screen pixels. The window's
    // middle, {750, 430}, is the screen's middle and a unit is 720 / 1080 = 2/3 pixel, so {1040,
    // 670} becomes about {833, 520}.
    auto screen = [&](Vec2 windowPoint) { return Vec2(ScreenSize) * 0.5f + (windowPoint - Vec2{750, 430}) * unit; };
    const Vec2 settingsCenter = screen({1500 - 460, 860 - 190});
    input.Push(InputEvent::MouseMoved(settingsCenter, Vec2{0}));
    // The first frame takes in the mouse move; the picture comes from the second, when the hover
    // is already known.
    Frame();
    const ImageData picture = Frame();
    const auto path = std::filesystem::current_path() / "ui-screenshot.png";
    // Saved before the pixel checks, so the picture is there to look at when one of them fails.
    ASSERT_TRUE(SaveImage(picture, path));
    std::printf("interface picture: %s, %d draws\n", path.string().c_str(), ui->DrawCalls());
    // More than twenty template instances must share at most four draw calls, so a change that
    // breaks batching fails here.
    EXPECT_LE(ui->DrawCalls(), 4);

    const Pixel sky = At(picture, {4, 4});
    // A bare spot of the window: the list ends at x 600 and the timer starts at y 105.
    const Pixel panel = At(picture, screen({740, 60}));
    // The translucent dark panel darkens the sky behind it but lets a little through.
    EXPECT_LT(panel.r + panel.g + panel.b, (sky.r + sky.g + sky.b) / 2);
    // The sky has more blue than red, and that must still show through the panel.
    EXPECT_GT(panel.b, panel.r);
    // The accent button is orange.
    const Pixel accent = At(picture, screen({1500 - 200 - 110, 860 - 190 - 40}));
    EXPECT_GT(accent.r, 200);
    EXPECT_LT(accent.b, 80);
    // Hovered Settings is lighter than the same control not hovered (Locked is dimmed, so compare the list's).
    const Pixel hovered = At(picture, screen({1500 - 460 - 110, 860 - 190 - 40}));
    // 30 units in from the view's left and top edges, on the first tile.
    const Pixel plain = At(picture, screen({320 - 250, 380 + 300 - 20 - 10}));
    EXPECT_GT(hovered.r, plain.r + 8);
    // Tiles below the view's bottom edge are clipped: there the window's panel shows, not a tile.
    const Pixel belowList = At(picture, screen({320, 380 - 300 - 20}));
    EXPECT_NEAR(belowList.r, panel.r, 3);
}

TEST_F(UiScreenshot, WorldCanvasesStandInPerspective) {
    // A sign 4 by 2 m, one unit a centimetre, leaning back, seen from 6 m away.
    const Mat4 view = glm::lookAt(Vec3{0, 0, 6}, Vec3{0}, Vec3{0, 1, 0});
    // Cast before dividing, as whole numbers would give 1280 / 720 = 1.
    const float aspect = static_cast<float>(ScreenSize.x) / static_cast<float>(ScreenSize.y);
    ui->SetDefaultCamera({glm::perspective(glm::radians(60.0f), aspect, 0.1f, 100.0f) * view, Vec4{0}});
    Object& sign = world->CreateObject("Sign");
    sign.AddComponent<RectTransform>().SetSizeDelta({400, 200});
    auto& canvas = sign.AddComponent<Canvas>();
    canvas.SetMode(CanvasMode::World);
    sign.SetLocalScale(Vec3{0.01f});
    // Tips the top edge about 0.77 m away from the camera and the bottom edge as much toward it,
    // so they are seen from about 6.8 and 5.2 m.
    sign.SetLocalEulerAngles({-50, 0, 0});
    Object& panel = *world->Instantiate("Game/UI/Panel", &sign);
    auto& rect = *panel.GetComponent<RectTransform>();
    rect.SetAnchorMin(Vec2{0});
    rect.SetAnchorMax(Vec2{1});
    rect.SetSizeDelta(Vec2{0});
    Object& label = *world->Instantiate("Game/UI/Label", &panel);
    label.GetComponent<RectTransform>()->SetSizeDelta({360, 120});
    auto& text = *label.GetComponent<Text>();
    text.SetText("<icon=alert> <b>Danger</b>: <color=#ff8a1e>mines</color>");
    text.SetAlignment(TextAlign::Center, TextVerticalAlign::Middle);
    text.SetFontSize(44);
    Frame();
    const ImageData picture = Frame();
    const auto path = std::filesystem::current_path() / "ui-world-screenshot.png";
    ASSERT_TRUE(SaveImage(picture, path));
    std::printf("world canvas picture: %s\n", path.string().c_str());

    // Leaning back, the sign's far (top) edge is narrower on the screen than its near (bottom) edge.
    auto widthAt = [&](int y) {
        const Pixel sky = At(picture, {2, static_cast<float>(y)});
        int covered = 0;
        for (int x = 0; x < picture.width; ++x) {
            const Pixel p = At(picture, {static_cast<float>(x), static_cast<float>(y)});
            covered += std::abs(p.b - sky.b) > 30 ? 1 : 0;
        }
        return covered;
    };
    int top = -1, bottom = -1;
    for (int y = 0; y < picture.height; ++y)
        if (widthAt(y) > 0) {
            // Rows are scanned upward, so the first covered one is the bottom and the last one
            // seen is the top.
            if (bottom < 0) bottom = y;
            top = y;
        }
    // With nothing drawn both stay -1 and this fails. It also keeps the two rows read next inside
    // the sign.
    ASSERT_GT(top, bottom + 20);
    // Measured five rows in from each edge, where a row is less likely to be partly covered. By
    // perspective the widths are near 370 and 475 pixels, well over the margin of 20.
    EXPECT_GT(widthAt(bottom + 5), widthAt(top - 5) + 20);
}
