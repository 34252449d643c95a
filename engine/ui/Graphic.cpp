/*
 * Stores a graphic's colours and skips writes that change nothing, since each real change raises
 * the version that tells cached geometry it is stale and dirties the canvas.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/Canvas.h"

namespace engine {

void Graphic::Describe(Fields<Graphic>& fields) {
    fields.Add("_color", &Graphic::_color);
    fields.Add("_role", &Graphic::_role);
    fields.Add("_raycastTarget", &Graphic::_raycastTarget);
}

void Graphic::SetColor(Color color) {
    if (color == _color) return;
    _color = color;
    MarkDirty();
}

void Graphic::SetRole(ThemeColor role) {
    if (role == _role) return;
    _role = role;
    MarkDirty();
}

void Graphic::SetTint(Color tint) {
    if (tint == _tint) return;
    _tint = tint;
    MarkDirty();
}

void Graphic::MarkDirty() const {
    ++_version;
    MarkCanvasDirty(GetObject());
}

}  // namespace engine
