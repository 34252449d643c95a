#include "engine/ui/LayoutGroup.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using engine::test::UiTest;

namespace {
void ExpectRect(const RectTransform& rt, Vec2 min, Vec2 max) {
    const UiRect b = rt.CanvasBounds();
    EXPECT_NEAR(b.min.x, min.x, 0.01f) << rt.GetObject().Name();
    EXPECT_NEAR(b.min.y, min.y, 0.01f) << rt.GetObject().Name();
    EXPECT_NEAR(b.max.x, max.x, 0.01f) << rt.GetObject().Name();
    EXPECT_NEAR(b.max.y, max.y, 0.01f) << rt.GetObject().Name();
}
}  // namespace

TEST_F(UiTest, AnchorsPivotsAndOwnTransformPlaceRectangles) {
    Canvas& canvas = MakeCanvas();
    Object& root = canvas.GetObject();
    struct Case {
        Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        Vec2 min, max;
    };
    const Case cases[] = {
        // Fixed size at the centre.
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {350, 275}, {450, 325}},
        // Stretched with a 10 unit inset all round.
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {10, 10}, {790, 590}},
        // Top-right corner, pivot at its own top right, moved in.
        {{1, 1}, {1, 1}, {1, 1}, {-5, -5}, {40, 30}, {755, 565}, {795, 595}},
        // A bar along the bottom, 60 high.
        {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 60}, {0, 0}, {800, 60}},
    };
    std::vector<RectTransform*> rects;
    for (const Case& c : cases) {
        Object& o = world->CreateObject("E", &root);
        auto& rt = o.AddComponent<RectTransform>();
        rt.SetAnchorMin(c.anchorMin);
        rt.SetAnchorMax(c.anchorMax);
        rt.SetPivot(c.pivot);
        rt.SetAnchoredPosition(c.position);
        rt.SetSizeDelta(c.sizeDelta);
        rects.push_back(&rt);
    }
    // The object's own transform scales about the pivot, after the anchors.
    RectTransform& scaled = Element(root, "Scaled", {100, 100}, {40, 40});
    scaled.GetObject().SetLocalScale(Vec3{2, 2, 1});
    Step();
    for (std::size_t i = 0; i < rects.size(); ++i) ExpectRect(*rects[i], cases[i].min, cases[i].max);
    ExpectRect(scaled, {60, 60}, {140, 140});
}

TEST_F(UiTest, CanvasScalesWithTheScreenFromItsReferenceResolution) {
    Canvas& canvas = MakeCanvas();
    canvas.SetScaling(CanvasScaling::Screen);
    canvas.SetReferenceResolution({1600, 1200});
    RectTransform& full = Element(canvas.GetObject(), "Full", {0, 0}, {0, 0});
    full.SetAnchorMin(Vec2{0});
    full.SetAnchorMax(Vec2{1});
    struct Case {
        IVec2 screen;
        float match, scale;
    };
    // Width match follows the width alone, height match the height; halfway blends them geometrically.
    const Case cases[] = {{{800, 600}, 0, 0.5f},
                          {{800, 1200}, 0, 0.5f},
                          {{800, 1200}, 1, 1.0f},
                          {{1600, 600}, 0.5f, 0.7071f},
                          {{3200, 2400}, 0.5f, 2.0f}};
    for (const Case& c : cases) {
        input.SetScreenSize(c.screen);
        canvas.SetMatchWidthOrHeight(c.match);
        Step();
        EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-3f) << c.screen.x << "x" << c.screen.y << " match " << c.match;
        // The canvas fills the screen at any scale: nothing is cut off.
        EXPECT_NEAR(full.Rect().Size().x * canvas.ScaleFactor(), static_cast<float>(c.screen.x), 0.05f);
        EXPECT_NEAR(full.Rect().Size().y * canvas.ScaleFactor(), static_cast<float>(c.screen.y), 0.05f);
    }
}

TEST_F(UiTest, RowsColumnsAndGridsPlaceTheirChildren) {
    // A column with padding and spacing that stretches its children across; the middle child takes the spare height.
    // A row of fixed-size children centred in its height and pushed right. A grid of three columns.
    Write("UI/Layouts.json", R"({
        "name": "Layouts",
        "components": {"RectTransform": {"_anchorMin": [0, 0], "_anchorMax": [1, 1], "_sizeDelta": [0, 0]},
                       "Canvas": {"_scaling": "Constant"}},
        "children": [
          {"name": "Column",
           "components": {"RectTransform": {"_anchorMin": [0, 0], "_anchorMax": [0, 0], "_anchoredPosition": [150, 300],
                                            "_sizeDelta": [200, 300]},
                          "VerticalLayoutGroup": {"_padding": [10, 10, 20, 20], "_spacing": 5,
                                                  "_controlChildWidth": true, "_controlChildHeight": true,
                                                  "_expandChildWidth": true}},
           "children": [
             {"name": "A", "components": {"RectTransform": {}, "LayoutElement": {"_preferredSize": [-1, 40]}}},
             {"name": "B", "components": {"RectTransform": {}, "LayoutElement": {"_preferredSize": [-1, 40],
                                                                                   "_flexibleSize": [-1, 1]}}},
             {"name": "Hidden", "active": false, "components": {"RectTransform": {}}},
             {"name": "C", "components": {"RectTransform": {}, "LayoutElement": {"_preferredSize": [-1, 40]}}}
           ]},
          {"name": "Row",
           "components": {"RectTransform": {"_anchorMin": [0, 0], "_anchorMax": [0, 0], "_anchoredPosition": [500, 500],
                                            "_sizeDelta": [300, 100]},
                          "HorizontalLayoutGroup": {"_spacing": 10, "_childAlignment": "MiddleRight"}},
           "children": [
             {"name": "R1", "components": {"RectTransform": {"_sizeDelta": [50, 20]}}},
             {"name": "R2", "components": {"RectTransform": {"_sizeDelta": [60, 40]}}}
           ]},
          {"name": "Grid",
           "components": {"RectTransform": {"_anchorMin": [0, 0], "_anchorMax": [0, 0], "_pivot": [0, 1],
                                            "_anchoredPosition": [400, 300], "_sizeDelta": [340, 0]},
                          "GridLayoutGroup": {"_cellSize": [100, 50], "_spacing": [10, 5]},
                          "ContentSizeFitter": {"_verticalFit": "PreferredSize"}},
           "children": [
             {"name": "G0", "components": {"RectTransform": {}}}, {"name": "G1", "components": {"RectTransform": {}}},
             {"name": "G2", "components": {"RectTransform": {}}}, {"name": "G3", "components": {"RectTransform": {}}}
           ]}
        ]})");
    Object* root = world->Instantiate("UI/Layouts");
    ASSERT_NE(root, nullptr);
    Step();
    auto rect = [&](const char* path) -> RectTransform& { return *root->Find(path)->GetComponent<RectTransform>(); };
    // Column: x 50..250, y 150..450; inner width 180 from x 60; 260 of height less 2 gaps of 5 and 120 asked.
    ExpectRect(rect("Column/A"), {60, 390}, {240, 430});
    ExpectRect(rect("Column/B"), {60, 215}, {240, 385});
    ExpectRect(rect("Column/C"), {60, 170}, {240, 210});
    // Row: x 350..650, y 450..550; 120 wide in all, pushed to the right edge, centred vertically.
    ExpectRect(rect("Row/R1"), {530, 490}, {580, 510});
    ExpectRect(rect("Row/R2"), {590, 480}, {650, 520});
    // Grid: three 100-wide columns fit in 340; two rows, and the fitter makes it 105 tall from its top at 300.
    ExpectRect(rect("Grid"), {400, 195}, {740, 300});
    ExpectRect(rect("Grid/G0"), {400, 250}, {500, 300});
    ExpectRect(rect("Grid/G2"), {620, 250}, {720, 300});
    ExpectRect(rect("Grid/G3"), {400, 195}, {500, 245});

    // Showing the hidden child makes room for it.
    root->Find("Column/Hidden")->SetActive(true);
    Step();
    EXPECT_LT(rect("Column/B").Rect().Size().y, 170.0f);
    EXPECT_GT(rect("Column/Hidden").Rect().Size().x, 179.0f);
}

TEST_F(UiTest, UnchangedCanvasIsNotLaidOutAgain) {
    Canvas& a = MakeCanvas("A");
    Canvas& b = MakeCanvas("B");
    Image& panel = Panel(a.GetObject(), "Panel", {100, 100}, {50, 50});
    Object& tile = Panel(b.GetObject(), "Tile", {300, 300}, {50, 50}).GetObject();
    Step();
    const std::uint64_t layoutsA = a.LayoutCount(), layoutsB = b.LayoutCount();
    Step();
    Step();
    EXPECT_EQ(a.LayoutCount(), layoutsA);
    EXPECT_EQ(b.LayoutCount(), layoutsB);
    // A change lays out its own canvas only: a colour, a move, a new child, a sibling swap.
    panel.SetColor(Color{1, 0, 0, 1});
    Step();
    EXPECT_EQ(a.LayoutCount(), layoutsA + 1);
    EXPECT_EQ(b.LayoutCount(), layoutsB);
    // Unchanged graphics are reused and changed ones built again: the drawing shows the new colour and place.
    auto extent = [&](std::uint8_t red, std::uint8_t green) {
        UiRect r{Vec2{1e9f}, Vec2{-1e9f}};
        for (const UiVertex& v : ui->DrawList().vertices)
            if (v.color[0] == red && v.color[1] == green) {
                r.min = glm::min(r.min, Vec2(v.position));
                r.max = glm::max(r.max, Vec2(v.position));
            }
        return r;
    };
    EXPECT_EQ(extent(255, 0).min, (Vec2{75, 75}));
    EXPECT_EQ(extent(255, 255).min, (Vec2{275, 275}));
    tile.SetLocalPosition(Vec3{5, 0, 0});
    Step();
    EXPECT_EQ(b.LayoutCount(), layoutsB + 1);
    EXPECT_EQ(extent(255, 0).min, (Vec2{75, 75}));
    EXPECT_EQ(extent(255, 255).min, (Vec2{280, 275}));
    Panel(b.GetObject(), "Second", {10, 10}, {5, 5});
    Step();
    EXPECT_EQ(b.LayoutCount(), layoutsB + 2);
    tile.SetAsLastSibling();
    Step();
    EXPECT_EQ(b.LayoutCount(), layoutsB + 3);
    EXPECT_EQ(a.LayoutCount(), layoutsA + 1);
}
