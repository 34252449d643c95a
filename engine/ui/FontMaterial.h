#pragma once
// How a label's glyphs are drawn beyond their font, as content: a record ("Game/UI/Fonts/Outlined.json") that a
// label can take in place of its own outline.

#include "engine/core/Types.h"
#include "engine/math/Math.h"

namespace engine {

struct FontMaterial {
    // Canvas units around each glyph; 0 for none.
    float outlineWidth = 0;
    Color outlineColor{0, 0, 0, 1};

    static void Describe(Fields<FontMaterial>& fields) {
        fields.Add("outlineWidth", &FontMaterial::outlineWidth);
        fields.Add("outlineColor", &FontMaterial::outlineColor);
    }
};

}  // namespace engine
