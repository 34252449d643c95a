#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Selectable.h"
#include "tests/engine/ui/TextFixture.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using engine::test::UiTest;

TEST_F(UiTest, TextFitsItsRectangleAndSizesItsLayout) {
    Canvas& canvas = MakeCanvas();
    RectTransform& box = Element(canvas.GetObject(), "Box", {400, 300}, {200, 40});
    Text& text = box.GetObject().AddComponent<Text>();
    text.SetText("A label far too long for its little box");
    Step();
    // Without best fit the theme's size is kept and the lines run out of the box.
    EXPECT_EQ(text.DrawnSize(), ui->GetTheme().fontSize);
    EXPECT_TRUE(text.Overflowed());

    Write("UI/Fit.json", R"({"components": {"RectTransform": {"_sizeDelta": [200, 40]},
        "Text": {"_text": "A label far too long for its little box", "_bestFit": true, "_minSize": 8, "_maxSize": 40}}})");
    Object* fitted = world->Instantiate("UI/Fit", &canvas.GetObject());
    ASSERT_NE(fitted, nullptr);
    Step();
    Text& fit = *fitted->GetComponent<Text>();
    EXPECT_LT(fit.DrawnSize(), 20.0f);
    EXPECT_GE(fit.DrawnSize(), 8.0f);
    EXPECT_FALSE(fit.Overflowed());
    // Room to grow: the size goes up, to the maximum at most.
    fitted->GetComponent<RectTransform>()->SetSizeDelta({800, 400});
    Step();
    EXPECT_EQ(fit.DrawnSize(), 40.0f);

    // A row sized to its texts: a longer label makes a wider row.
    Object& row = Element(canvas.GetObject(), "Row", {400, 100}, {0, 50}).GetObject();
    row.AddComponent<HorizontalLayoutGroup>();
    Write("UI/Label.json", R"({"components": {"RectTransform": {}, "Text": {"_text": "<icon=pause> Pause"}}})");
    Write("UI/FitRow.json", R"({"components": {"RectTransform": {"_sizeDelta": [0, 50]},
        "HorizontalLayoutGroup": {"_controlChildWidth": true, "_controlChildHeight": true},
        "ContentSizeFitter": {"_horizontalFit": "PreferredSize"}}, "children": [{"base": "UI/Label"}]})");
    Object* fitRow = world->Instantiate("UI/FitRow", &canvas.GetObject());
    ASSERT_NE(fitRow, nullptr);
    Step();
    const float narrow = fitRow->GetComponent<RectTransform>()->Rect().Size().x;
    EXPECT_GT(narrow, 60.0f);
    fitRow->Child(0).GetComponent<Text>()->SetText("<icon=pause> Pause the game");
    Step();
    EXPECT_GT(fitRow->GetComponent<RectTransform>()->Rect().Size().x, narrow + 60.0f);
}

TEST_F(UiTest, TemplatesWireClicksAndFollowTheTheme) {
    Write("UI/Theme.json", R"({"accent": "#ff0000", "cornerRadius": 6})");
    ASSERT_TRUE(ui->LoadTheme(*world, "UI/Theme"));
    // A themed button that other templates inherit, and a window whose button pokes the window.
    Write("UI/Button.json", R"({"name": "Button",
        "components": {"RectTransform": {"_sizeDelta": [160, 60]}, "Image": {"_role": "Accent"}, "UiButton": {}}})");
    Write("UI/Window.json", R"({"name": "Window",
        "components": {"RectTransform": {}, "Canvas": {"_scaling": "Constant"}, "Recorder": {"label": "win"}},
        "children": [{"base": "UI/Button", "name": "Close",
                      "components": {"UiButton": {"_onClick": [{"target": "@/", "action": "Poke"}]}}}]})");
    Object* window = world->Instantiate("UI/Window");
    ASSERT_NE(window, nullptr);
    Step();
    Object& close = *window->Find("Close");
    EXPECT_EQ(close.GetComponent<Image>()->DrawnColor(ui->GetTheme()), (Color{1, 0, 0, 1}));
    auto pokes = [&] { return std::count(journal.lines.begin(), journal.lines.end(), "win:poke"); };
    MouseTo({400, 300});
    MouseButton(true, {400, 300});
    Step();
    MouseButton(false, {400, 300});
    Step();
    EXPECT_EQ(pokes(), 1);
    // Buttons are pressed by name too, as play tests do.
    EXPECT_TRUE(close.SendMessage("Click"));
    EXPECT_EQ(pokes(), 2);

    // A misspelt action fails where it is written.
    Write("UI/Bad.json", R"({"components": {"RectTransform": {}, "Recorder": {}}, "children": [
        {"base": "UI/Button", "components": {"UiButton": {"_onClick": [{"target": "@/", "action": "Pokey"}]}}}]})");
    std::string errors;
    {
        engine::test::ErrorCatcher catcher;
        EXPECT_EQ(world->Instantiate("UI/Bad"), nullptr);
        for (const std::string& m : catcher.messages) errors += m;
    }
    EXPECT_NE(errors.find("UI/Bad"), std::string::npos) << errors;
    EXPECT_NE(errors.find("/children/0/components/UiButton/_onClick/0/action"), std::string::npos) << errors;
    EXPECT_NE(errors.find("Pokey"), std::string::npos) << errors;

    // A bad theme is refused with its file named, and the one in use stays.
    Write("UI/BadTheme.json", R"({"accent": 5})");
    errors.clear();
    {
        engine::test::ErrorCatcher catcher;
        EXPECT_FALSE(ui->LoadTheme(*world, "UI/BadTheme"));
        for (const std::string& m : catcher.messages) errors += m;
    }
    EXPECT_NE(errors.find("UI/BadTheme"), std::string::npos) << errors;
    EXPECT_EQ(ui->GetTheme().accent, (Color{1, 0, 0, 1}));
}

TEST_F(UiTest, AWindowOfTilesDrawsInAFewBatches) {
    Canvas& canvas = MakeCanvas();
    Image& window = Panel(canvas.GetObject(), "Window", {400, 300}, {780, 580});
    window.SetRole(ThemeColor::Panel);
    // A picture under the first tiles: they must draw after it, which costs a batch of their own.
    ImageData red{2, 2, std::vector<std::uint8_t>(16, 255)};
    ui->Resources().AddTexture("red", red);
    Panel(window.GetObject(), "Badge", {60, 60}, {30, 30}).SetPicture("red");
    for (int i = 0; i < 100; ++i) {
        Image& tile = Panel(window.GetObject(), "Tile", {40 + 70 * (i % 10), 40 + 50 * (i / 10)}, {64, 44});
        tile.SetRole(ThemeColor::Control);
        RectTransform& label = Element(tile.GetObject(), "Label", {32, 22}, {60, 40});
        label.GetObject().AddComponent<Text>().SetText(std::to_string(i));
    }
    Step();
    const UiDrawList& list = ui->DrawList();
    // The window with the tiles clear of the picture, the picture, then what lies over it.
    ASSERT_EQ(list.batches.size(), 3u);
    EXPECT_EQ(list.batches[0].texture, ui_texture::GlyphPage(0));
    EXPECT_GE(list.batches[1].texture, ui_texture::ImageBase);
    EXPECT_EQ(list.batches[2].texture, ui_texture::GlyphPage(0));
    EXPECT_LT(list.batches[2].indexCount, list.batches[0].indexCount / 10);
}

TEST_F(UiTest, SlicedPicturesKeepTheirCornersAndGroupsTurnControlsOff) {
    ui->Resources().AddTexture("frame", ImageData{30, 30, std::vector<std::uint8_t>(30 * 30 * 4, 255)});
    Write("UI/Frame.json", R"({"components": {"RectTransform": {"_anchorMin": [0, 0], "_anchorMax": [0, 0],
        "_pivot": [0, 0], "_sizeDelta": [200, 100]},
        "Image": {"_picture": "frame", "_type": "Sliced", "_border": [10, 10, 10, 10]}, "UiButton": {}}})");
    Canvas& canvas = MakeCanvas();
    Object* frame = world->Instantiate("UI/Frame", &canvas.GetObject());
    ASSERT_NE(frame, nullptr);
    auto columns = [&] {
        std::vector<float> xs;
        for (const UiVertex& v : ui->DrawList().vertices) xs.push_back(v.position.x);
        std::sort(xs.begin(), xs.end());
        xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
        return xs;
    };
    Step();
    EXPECT_EQ(columns(), (std::vector<float>{0, 10, 190, 200}));
    // Narrower than its two borders, the borders share what there is and the middle goes.
    frame->GetComponent<RectTransform>()->SetSizeDelta({12, 100});
    Step();
    EXPECT_EQ(columns(), (std::vector<float>{0, 6, 12}));

    // A canvas group that is not interactable silences the controls under it.
    int clicks = 0;
    auto& button = *frame->GetComponent<UiButton>();
    button.OnClick().AddListener([&] { ++clicks; });
    auto click = [&] {
        MouseTo({6, 50});
        MouseButton(true, {6, 50});
        Step();
        MouseButton(false, {6, 50});
        Step();
    };
    click();
    EXPECT_EQ(clicks, 1);
    auto& group = canvas.GetObject().AddComponent<CanvasGroup>();
    group.SetInteractable(false);
    click();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button.IsInteractable());
    // and they look it.
    EXPECT_EQ(frame->GetComponent<Image>()->DrawnColor(ui->GetTheme()), ui->GetTheme().disabledTint);
}
