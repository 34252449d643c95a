#pragma once
// The label a localizer fills: its text, font and font material. The interface's text component takes this place
// once it exists; until then the label only holds what it was given.

#include <string>

#include "engine/scene/Component.h"

namespace Vexmor {

class TextLabel : public engine::Component {
public:
    static void Describe(engine::Fields<TextLabel>& f) {
        f.Add("text", &TextLabel::text);
        f.Add("font", &TextLabel::font);
        f.Add("material", &TextLabel::material);
    }
    std::string text;
    std::string font;
    // Empty when the label has no material.
    std::string material;
};

}  // namespace Vexmor
