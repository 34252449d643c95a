/*
 * Checks fonts from both sides: files cut short or overwritten must be refused or reported, and an
 * intact one must give metrics, glyph images and kerning. The damaged files are made as the tests
 * run: a real font is read into memory, shortened or passed through Spoilt, and written to a
 * folder that lives as long as one test. The constructor reports trouble with a FontError, while
 * TryLoad, UiResources and GetGlyph log it, so an ErrorCatcher has to stand before those calls.
 */
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>
#include <unistd.h>

#include "TextFixture.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UiResources.h"

using namespace engine;
using namespace engine::test;

namespace {

std::vector<char> ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A file in the test's own folder, removed with it.
class BadFontFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side apart, and the test's name does
        // the same for the tests of one program.
        _folder =
            std::filesystem::temp_directory_path() / ("tervansk-font-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(_folder);
    }
    void TearDown() override { std::filesystem::remove_all(_folder); }

    std::string Write(const std::string& name, const std::vector<char>& bytes) {
        const std::string path = (_folder / name).string();
        // The temporary stream closes the file at the end of this statement, so the returned path
        // can be opened at once.
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    std::filesystem::path _folder;
};

// Font files store numbers with the high byte first: bytes 00 01 02 03 give 0x00010203. Without
// the cast to unsigned char, a byte such as 0xFF could be negative and set all the higher bits.
// The caller must leave four bytes from at onwards.
std::uint32_t ReadU32(const std::vector<char>& d, size_t at) {
    std::uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(d[at + i]);
    return v;
}

// The font with one of its tables overwritten, from the given fraction of it to its end.
std::vector<char> Spoilt(std::vector<char> font, const char* tag, char with, double from = 0) {
    const size_t tables = (static_cast<unsigned char>(font[4]) << 8) | static_cast<unsigned char>(font[5]);
    for (size_t i = 0; i < tables; ++i) {
        // A 12-byte header comes first, then one 16-byte record per table, holding its tag at 0,
        // its offset at 8 and its length at 12. The record for i = 2 starts at byte 44.
        const size_t record = 12 + i * 16;
        if (std::string_view(&font[record], 4) != tag) continue;
        const size_t offset = ReadU32(font, record + 8), length = ReadU32(font, record + 12);
        // Only the table's contents change. Its record and the file's size stay as they were, so
        // the table is still found where it should be. The start is rounded down: with from = 0.5
        // and a length of 1001, bytes 500 to 1000 are overwritten.
        std::fill(font.begin() + static_cast<std::ptrdiff_t>(offset + static_cast<size_t>(length * from)),
                  font.begin() + static_cast<std::ptrdiff_t>(offset + length), with);
        return font;
    }
    // Marks the test as failed but lets it go on with the unchanged font, as the fatal macros
    // cannot be used in a function that returns a value.
    ADD_FAILURE() << "no table " << tag;
    return font;
}

}  // namespace

TEST_F(BadFontFiles, EachGivesAnErrorNamingTheFile) {
    const std::vector<char> inter = ReadAll(InterRegular);
    const std::vector<char> icons = ReadAll(IconFont);
    // Stops here if the font was not read: ReadAll gives an empty vector for a file it cannot
    // open, and the cases below take iterators 40 bytes in and 1000 from the end.
    ASSERT_GT(inter.size(), 100000u);
    struct Case {
        const char* name;
        std::vector<char> bytes;
    };
    const Case cases[] = {
        {"empty.otf", {}},
        {"header-only.otf", {inter.begin(), inter.begin() + 40}},
        {"half.otf", {inter.begin(), inter.begin() + static_cast<std::ptrdiff_t>(inter.size() / 2)}},
        // FreeType alone opens these and fails only when a glyph is drawn.
        {"last-kilobyte-missing.otf", {inter.begin(), inter.end() - 1000}},
        {"cut-outlines.ttf", {icons.begin(), icons.begin() + 100000}},
        {"text.otf", {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't', ' ', 'a', 't', ' ', 'a', 'l', 'l'}},
        // Whole files whose character map or glyph locations are damaged: FreeType opens them, and each text
        // would draw nothing.
        {"no-cmap.otf", Spoilt(inter, "cmap", 0)},
        {"no-loca.ttf", Spoilt(icons, "loca", 0)},
    };
    GlyphAtlas atlas;
    for (const Case& c : cases) {
        const std::string path = Write(c.name, c.bytes);
        try {
            Font font(path, atlas);
            ADD_FAILURE() << c.name << " loaded";
        } catch (const FontError& e) {
            EXPECT_TRUE(std::string_view(e.what()).starts_with(path + ": ")) << e.what();
        }
    }
    // One atlas serves all the cases, so a page opened by any refused font would show here.
    EXPECT_EQ(atlas.PageCount(), 0);
}

TEST_F(BadFontFiles, TryLoadLogsAndTheGameGoesOn) {
    GlyphAtlas atlas;
    const std::string missing = (_folder / "missing.otf").string();
    ErrorCatcher errors;
    std::unique_ptr<Font> font = Font::TryLoad(missing, atlas);
    EXPECT_EQ(font, nullptr);
    ASSERT_EQ(errors.messages.size(), 1u);
    EXPECT_EQ(errors.messages[0], missing + ": cannot be opened");

    // Text without its font lays out to nothing rather than failing.
    TextSettings settings;
    settings.rectSize = {200, 50};
    TextLayoutResult result = TextLayout::Build("Hello", TextFonts{font.get()}, settings);
    EXPECT_TRUE(result.quads.empty());
}

TEST_F(BadFontFiles, DamagedGlyphsSayItOnceAndATextFallsBackToTheThemeFont) {
    // The latter part of the outlines is garbage: the first glyphs draw, the last do not.
    const std::string path = Write("late-damage.ttf", Spoilt(ReadAll(IconFont), "glyf", '\xff', 0.5));
    ErrorCatcher errors;
    GlyphAtlas atlas;
    Font font(path, atlas);
    EXPECT_TRUE(errors.messages.empty());
    int blank = 0;
    // Each glyph without an image adds one. More than 10 of these 40 must be blank, yet the log
    // may hold a single message for the whole font.
    for (std::uint32_t index = 6000; index < 6040; ++index) blank += !font.GetGlyph(index).HasImage();
    EXPECT_GT(blank, 10);
    ASSERT_EQ(errors.messages.size(), 1u);
    EXPECT_TRUE(errors.messages[0].starts_with(path + ": glyph ")) << errors.messages[0];
    errors.messages.clear();

    // A text naming a font that cannot be read draws with the theme's.
    UiResources resources;
    Theme theme;
    theme.font = InterRegular;
    resources.SetTheme(theme);
    const std::string missing = (_folder / "missing.otf").string();
    TextFonts fonts = resources.Fonts(missing);
    ASSERT_NE(fonts.regular, nullptr);
    EXPECT_EQ(fonts.regular->Path(), InterRegular);
    // The second request gives the same font again. The messages are counted after both requests,
    // so a repeated complaint would be noticed.
    EXPECT_EQ(resources.Fonts(missing).regular, fonts.regular);
    ASSERT_EQ(errors.messages.size(), 1u) << "the file is named once";
    EXPECT_EQ(errors.messages[0], missing + ": cannot be opened");
}

TEST_F(TextFixture, FontReadsMetricsGlyphsAndKerning) {
    const FontMetrics& m = regular->Metrics();
    EXPECT_GT(m.ascender, 0.7f);
    EXPECT_LT(m.descender, -0.1f);
    EXPECT_GT(m.LineHeight(), 1.0f);
    EXPECT_NE(regular->GlyphIndex(U'A'), 0u);
    // Index 0 stands for a character the font does not have, here a Chinese one.
    EXPECT_EQ(regular->GlyphIndex(0x4E00), 0u);

    const Glyph& a = regular->GetGlyph(regular->GlyphIndex(U'A'));
    ASSERT_TRUE(a.HasImage());
    // The field's reach pads the outline's box on every side.
    EXPECT_LT(a.planeMin.y, -0.1f);
    // The spread is in pixels, so dividing by the pixels per em brings it to the unit of the plane
    // box. It counts twice, once above and once below the letter's own height of about 0.73.
    EXPECT_NEAR(a.planeMax.y - a.planeMin.y, 0.73f + 2 * Font::FieldSpread / Font::FieldPixelsPerEm, 0.05f);
    EXPECT_FALSE(regular->GetGlyph(regular->GlyphIndex(U' ')).HasImage());

    // The font's pair kerning pulls A and V together.
    std::vector<ShapedGlyph> pair, apart;
    regular->Shape(U"AV", pair);
    regular->Shape(U"AH", apart);
    ASSERT_EQ(pair.size(), 2u);
    // The A alone is the measure: before V it must be narrower, before H just as wide, so the
    // difference comes from the pair and not from having a neighbour.
    std::vector<ShapedGlyph> single;
    regular->Shape(U"A", single);
    EXPECT_LT(pair[0].advance, single[0].advance - 0.02f);
    EXPECT_FLOAT_EQ(apart[0].advance, single[0].advance);
}
