#pragma once
// The one look of the interface: colours, corner radius, fonts and the tints controls take when hovered, pressed
// or disabled. Elements that name a theme colour follow it, so a template states its role, not its paint.

#include <string>

#include "engine/core/Types.h"
#include "engine/math/Math.h"

namespace engine {

enum class ThemeColor { Custom, Panel, Control, Accent, Text, MutedText };

struct Theme {
    static void Describe(Fields<Theme>& fields);

    // Dark translucent panels with one accent colour.
    Color panel{0.010f, 0.012f, 0.018f, 0.82f};
    Color control{0.045f, 0.050f, 0.065f, 0.92f};
    Color accent{1.0f, 0.42f, 0.05f, 1.0f};
    Color text{0.92f, 0.93f, 0.95f, 1.0f};
    Color mutedText{0.45f, 0.48f, 0.54f, 1.0f};
    // Canvas units; images that follow the theme and give no radius of their own get this.
    float cornerRadius = 14;
    float fontSize = 28;
    // Font files, outside the content folder when they come from the system's font packages.
    std::string font = "/usr/share/fonts/opentype/inter/Inter-Regular.otf";
    std::string boldFont = "/usr/share/fonts/opentype/inter/Inter-Bold.otf";
    std::string iconFont = "/usr/share/fonts/truetype/materialdesignicons-webfont/materialdesignicons-webfont.ttf";
    std::string iconNames = "/usr/share/fonts-materialdesignicons-webfont/css/materialdesignicons.css";
    // Multiply a control's colour in each state.
    Color hoverTint{1.25f, 1.25f, 1.25f, 1.0f};
    Color pressedTint{0.7f, 0.7f, 0.7f, 1.0f};
    Color disabledTint{0.6f, 0.6f, 0.6f, 0.5f};

    Color Get(ThemeColor role, Color custom) const;
};

Color operator*(Color a, Color b);

}  // namespace engine
