/*
 * Lists the theme's fields by name, looks up the colour for a role and multiplies colours for
 * tinting.
 */
#include "engine/ui/Theme.h"

namespace engine {

void Theme::Describe(Fields<Theme>& fields) {
    fields.Add("panel", &Theme::panel);
    fields.Add("control", &Theme::control);
    fields.Add("accent", &Theme::accent);
    fields.Add("text", &Theme::text);
    fields.Add("mutedText", &Theme::mutedText);
    fields.Add("cornerRadius", &Theme::cornerRadius);
    fields.Add("fontSize", &Theme::fontSize);
    fields.Add("font", &Theme::font);
    fields.Add("boldFont", &Theme::boldFont);
    fields.Add("iconFont", &Theme::iconFont);
    fields.Add("iconNames", &Theme::iconNames);
    fields.Add("hoverTint", &Theme::hoverTint);
    fields.Add("pressedTint", &Theme::pressedTint);
    fields.Add("disabledTint", &Theme::disabledTint);
}

Color Theme::Get(ThemeColor role, Color custom) const {
    // Without a default case, compilers that warn about unhandled enum values point here when a
    // role is added. Custom, or a number outside the enum, ends at the caller's own colour.
    switch (role) {
        case ThemeColor::Panel:
            return panel;
        case ThemeColor::Control:
            return control;
        case ThemeColor::Accent:
            return accent;
        case ThemeColor::Text:
            return text;
        case ThemeColor::MutedText:
            return mutedText;
        case ThemeColor::Custom:
            break;
    }
    return custom;
}

// Works channel by channel, alpha included, and does not clamp: 0.92 under a tint of 1.25 gives
// 1.15.
Color operator*(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace engine
