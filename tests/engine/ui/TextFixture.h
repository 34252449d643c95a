/*
 * Loads one glyph atlas, the fonts built on it and an icon name table once per test suite, and
 * keeps them in static members that the tests share. Tests lay text out through a helper that
 * joins those shared fonts with their own settings. A separate scope guard gathers error messages
 * and silences the console until it is destroyed.
 */
#pragma once
// Fonts and icons from the system packages the game ships with, loaded once for all text tests.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/text/Font.h"
#include "engine/ui/text/GlyphAtlas.h"
#include "engine/ui/text/IconMap.h"
#include "engine/ui/text/TextLayout.h"

namespace engine::test {

inline const std::string InterRegular = "/usr/share/fonts/opentype/inter/Inter-Regular.otf";
inline const std::string InterBold = "/usr/share/fonts/opentype/inter/Inter-Bold.otf";
inline const std::string IconFont =
    "/usr/share/fonts/truetype/materialdesignicons-webfont/materialdesignicons-webfont.ttf";
inline const std::string IconStyleSheet = "/usr/share/fonts-materialdesignicons-webfont/css/materialdesignicons.css";

class TextFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        atlas = std::make_unique<GlyphAtlas>();
        regular = std::make_unique<Font>(InterRegular, *atlas);
        bold = std::make_unique<Font>(InterBold, *atlas);
        icons = std::make_unique<Font>(IconFont, *atlas);
        iconNames = std::make_unique<IconMap>(IconMap::Load(IconStyleSheet));
    }
    // The fonts were built on a reference to the atlas, so they go first and the atlas last.
    static void TearDownTestSuite() {
        iconNames.reset();
        icons.reset();
        bold.reset();
        regular.reset();
        atlas.reset();
    }

    // These are borrowed pointers, valid only between the suite's set-up and tear-down.
    static TextFonts Fonts() { return {regular.get(), bold.get(), icons.get(), iconNames.get()}; }

    static TextLayoutResult Layout(const std::string& text, const TextSettings& settings) {
        return TextLayout::Build(text, Fonts(), settings);
    }

    static inline std::unique_ptr<GlyphAtlas> atlas;
    static inline std::unique_ptr<Font> regular, bold, icons;
    static inline std::unique_ptr<IconMap> iconNames;
};

// Keeps the errors logged while it lives, off the console, where a test expects them.
class ErrorCatcher {
public:
    ErrorCatcher()
        : _id(Log::AddListener([this](LogLevel level, std::string_view message) {
              if (level == LogLevel::Error) messages.emplace_back(message);
          })) {
        Log::SetConsoleEnabled(false);
    }
    // Runs even when a failed ASSERT leaves the test early, so the listener never outlives the
    // object whose pointer it captured.
    ~ErrorCatcher() {
        Log::SetConsoleEnabled(true);
        Log::RemoveListener(_id);
    }
    ErrorCatcher(const ErrorCatcher&) = delete;
    ErrorCatcher& operator=(const ErrorCatcher&) = delete;

    std::vector<std::string> messages;

private:
    // Declared after messages, so that the vector already exists when the listener filling it is
    // registered.
    int _id;
};

}  // namespace engine::test
