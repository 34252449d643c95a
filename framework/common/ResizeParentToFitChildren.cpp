/*
 * Measures how far the rectangles under its object reach from the parent's origin, then scales
 * that object, not the parent, to fit the box. Setting _execute makes Update run ResizeParent
 * once; it can also be called directly.
 */
#include "framework/common/ResizeParentToFitChildren.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/ui/RectTransform.h"

namespace Vexmor {

void ResizeParentToFitChildren::Describe(engine::Fields<ResizeParentToFitChildren>& f) {
    f.Add("extraOffset", &ResizeParentToFitChildren::extraOffset);
    f.Add("maxWidth", &ResizeParentToFitChildren::maxWidth);
    f.Add("maxHeight", &ResizeParentToFitChildren::maxHeight);
    f.Add("_execute", &ResizeParentToFitChildren::_execute);
    f.Add("Parent", &ResizeParentToFitChildren::Parent);
}

void ResizeParentToFitChildren::Update() {
    if (!_execute) return;
    // Cleared first, so one request gives one run.
    _execute = false;
    ResizeParent();
}

void ResizeParentToFitChildren::ResizeParent() {
    // The reference is stored, so later runs go on measuring against this parent even if the
    // object is moved under another.
    if (!Parent) Parent = engine::Ref<engine::Object>(GetObject().Parent());
    engine::Object* parent = Parent.Get();
    if (!parent) {
        engine::Log::Info("No parent");
        return;
    }
    // Measuring has to start from scale 1; otherwise the previous run's scale would shrink or
    // enlarge the new measurement.
    GetObject().SetLocalScale(engine::Vec3(1));
    // The lowest float lets the first rectangle replace it whatever its size.
    float maxX = std::numeric_limits<float>::lowest(), maxY = std::numeric_limits<float>::lowest();
    std::vector<engine::RectTransform*> rects;
    GetObject().GetComponentsInChildren(rects);
    for (engine::RectTransform* rt : rects) {
        const engine::Object& child = rt->GetObject();
        engine::Vec3 world = child.Position();
        world.z = 0;
        const engine::Vec3 p = parent->InverseTransformPoint(world);
        const engine::Vec3 s = child.LocalScale();
        const engine::Vec2 size = rt->Rect().Size();
        const engine::Vec2 pivot = rt->Pivot();
        const float offX = size.x * (0.5f - pivot.x) * s.x;
        const float offY = size.y * (0.5f - pivot.y) * s.y;
        // With a centred pivot and scale 1, a width of 100 at x = -60 reaches 60 + 50 = 110. The
        // absolute value makes left and right count alike.
        const float halfW = std::abs(p.x * s.x) - offX + size.x * s.x * 0.5f;
        const float halfH = std::abs(p.y * s.y) - offY + size.y * s.y * 0.5f;
        maxX = std::max(maxX, halfW);
        maxY = std::max(maxY, halfH);
        engine::Log::Debug("({}, {})", offX, offY);
        engine::Log::Debug("{}:{}:({}, {})", child.Name(), halfW, size.x * s.x, size.y * s.y);
    }
    // The reach is one-sided, hence the doubling: 110 against a maxWidth of 200 gives 200 / 220,
    // about 0.91.
    const float sx = maxWidth / (maxX * 2);
    const float sy = maxHeight / (maxY * 2);
    // The smaller factor satisfies both dimensions. extraOffset is added to the scale itself, not
    // to a length: 0.1 turns 0.91 into 1.01.
    const float k = extraOffset + (sx < sy ? sx : sy);
    GetObject().SetLocalScale(engine::Vec3(k));
}

}  // namespace Vexmor
