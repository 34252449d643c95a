#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "TextFixture.h"
#include "engine/ui/text/TextDebugImage.h"

using namespace engine;
using namespace engine::test;

namespace {

bool Close(Color a, Color b, float tolerance = 0.01f) {
    return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance && std::abs(a.b - b.b) < tolerance;
}

bool IsPng(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    char signature[8] = {};
    file.read(signature, 8);
    return std::string_view(signature + 1, 3) == "PNG";
}

}  // namespace

TEST_F(TextFixture, RasterisedStrokeIsSharpWithItsOutlineAround) {
    constexpr float size = 100, outline = 3;
    const Color fill{1, 0.25f, 0, 1}, edge{0, 0, 0, 1}, background{0, 0, 0.2f, 1};
    TextSettings s;
    s.rectSize = {100, 150};
    s.size = size;
    s.color = fill;
    s.outlineWidth = outline;
    s.outlineColor = edge;
    TextLayoutResult r = Layout("l", s);
    ASSERT_EQ(r.quads.size(), 1u);
    const TextImage image = RasteriseText(r, *atlas, IVec2{100, 150}, background);

    // Across the stem of the l, halfway up the x-height: background, outline, fill, outline, background.
    const int row = static_cast<int>(r.lines[0].origin.y + 0.25f * size);
    std::string runs;
    int fillPixels = 0, outlinePixels = 0, between = 0;
    for (int x = 0; x < image.size.x; ++x) {
        const Color c = image.At(x, row);
        char kind = Close(c, fill) ? 'F' : Close(c, edge) ? 'O' : Close(c, background) ? 'B' : '~';
        fillPixels += kind == 'F';
        outlinePixels += kind == 'O';
        between += kind == '~';
        if (kind != '~' && (runs.empty() || runs.back() != kind)) runs.push_back(kind);
    }
    EXPECT_EQ(runs, "BOFOB");
    EXPECT_GE(fillPixels, 5);
    EXPECT_LE(fillPixels, 9);
    // Each soft edge is one pixel wide, centred on its distance: a pixel less of pure outline on each side.
    EXPECT_NEAR(static_cast<float>(outlinePixels), 2 * (outline - 1), 1.5f);
    // One blended pixel at each of the four edges, and a spare for an edge that falls between two.
    EXPECT_LE(between, 5);
}

TEST_F(TextFixture, WritesLayoutsAndAtlasPagesAsPng) {
    // One folder per process, so that test programs running side by side (release and sanitizer builds) do not
    // remove each other's files.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tervansk-text-png-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    TextSettings s;
    s.rectSize = {320, 60};
    s.size = 24;
    const TextImage image = RasteriseText(Layout("<b>Pause</b> <icon=pause>", s), *atlas, IVec2{320, 60}, Color{});
    const std::string text = (folder / "text.png").string(), page = (folder / "atlas.png").string();
    WriteTextPng(text, image);
    WriteAtlasPagePng(page, *atlas, 0);
    EXPECT_TRUE(IsPng(text));
    EXPECT_TRUE(IsPng(page));
    EXPECT_THROW(WriteTextPng((folder / "no-folder" / "x.png").string(), image), std::runtime_error);
    std::filesystem::remove_all(folder);
}
