// The interface: a window of 100 tiles with text must draw in a few batches, and a canvas that did not change
// must not be laid out again.
#include <string>

#include <benchmark/benchmark.h>

#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"

namespace {
using namespace engine;

// A themed window with a grid of 100 tiles, each a panel with a label.
Canvas& MakeTileWindow(World& world) {
    Object& root = world.CreateObject("Canvas");
    root.AddComponent<RectTransform>();
    auto& canvas = root.AddComponent<Canvas>();
    Object& window = world.CreateObject("Window", &root);
    auto& rect = window.AddComponent<RectTransform>();
    rect.SetAnchorMin(Vec2{0});
    rect.SetAnchorMax(Vec2{1});
    rect.SetSizeDelta(Vec2{-40});
    window.AddComponent<Image>().SetRole(ThemeColor::Panel);
    auto& grid = window.AddComponent<GridLayoutGroup>();
    grid.SetCellSize({180, 90});
    for (int i = 0; i < 100; ++i) {
        Object& tile = world.CreateObject("Tile", &window);
        tile.AddComponent<RectTransform>();
        tile.AddComponent<Image>().SetRole(ThemeColor::Control);
        Object& label = world.CreateObject("Label", &tile);
        auto& labelRect = label.AddComponent<RectTransform>();
        labelRect.SetAnchorMin(Vec2{0});
        labelRect.SetAnchorMax(Vec2{1});
        labelRect.SetSizeDelta(Vec2{-16});
        auto& text = label.AddComponent<Text>();
        text.SetText("<icon=cube-outline> Item " + std::to_string(i + 1) + "  <color=#ff8a1e>" + std::to_string(i % 7) +
                     "</color>");
        text.SetFontSize(24);
    }
    return canvas;
}

void UiTileWindowDraws(benchmark::State& state) {
    RegisterUiTypes();
    World world;
    auto& ui = world.AddSystem<UiSystem>();
    ui.SetScreenSize({1920, 1080});
    MakeTileWindow(world);
    world.Frame(1.0f / 60);
    for (auto _ : state) world.Frame(1.0f / 60);
    state.counters["measured"] = ui.DrawCalls();
    state.counters["limit"] = 10;
}
BENCHMARK(UiTileWindowDraws)->Iterations(10);

void UiUnchangedCanvasLayouts(benchmark::State& state) {
    RegisterUiTypes();
    World world;
    auto& ui = world.AddSystem<UiSystem>();
    ui.SetScreenSize({1920, 1080});
    Canvas& canvas = MakeTileWindow(world);
    world.Frame(1.0f / 60);
    const std::uint64_t before = canvas.LayoutCount();
    for (auto _ : state) world.Frame(1.0f / 60);
    state.counters["measured"] = static_cast<double>(canvas.LayoutCount() - before);
    state.counters["limit"] = 0;
}
BENCHMARK(UiUnchangedCanvasLayouts)->Iterations(200);

// What one layout of the window costs, for scale: a change to one label lays out the whole canvas again.
void UiTileWindowRelayout(benchmark::State& state) {
    RegisterUiTypes();
    World world;
    auto& ui = world.AddSystem<UiSystem>();
    ui.SetScreenSize({1920, 1080});
    Canvas& canvas = MakeTileWindow(world);
    world.Frame(1.0f / 60);
    for (auto _ : state) {
        canvas.SetDirty();
        world.Frame(1.0f / 60);
    }
}
BENCHMARK(UiTileWindowRelayout)->Unit(benchmark::kMillisecond);

}  // namespace
