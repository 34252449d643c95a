/*
 * Stamps colour and width onto the draw items that mesh renderers on and below the object appended
 * this frame, so it must be gathered after them.
 */
#include "engine/render/scene/Outline.h"

#include <vector>

#include "engine/render/scene/MeshRenderer.h"
#include "engine/scene/Object.h"

namespace engine {

void Outline::Describe(Fields<Outline>& fields) {
    fields.Add("color", &Outline::_color);
    fields.Add("width", &Outline::_width);
}

void Outline::Gather(RenderGather& gather) {
    std::vector<MeshRenderer*> renderers;
    GetObject().GetComponentsInChildren(renderers);
    for (MeshRenderer* r : renderers) r->SetFrameOutline(gather, _color, _width);
}

}  // namespace engine
