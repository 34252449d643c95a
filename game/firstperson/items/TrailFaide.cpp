/*
 * Draws a gun's shots as straight lines that fade out. Show places the next line in world space,
 * stores alpha 1 in the matching fader and advances the turn. That fader's Update then eases the
 * alpha toward 0 and repaints both ends.
 */
#include "game/firstperson/items/TrailFaide.h"

#include "engine/render/scene/LineRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

namespace FPC {

void TrailFaide::Describe(engine::Fields<TrailFaide>& f) {
    f.Add("_speed", &TrailFaide::_speed).Action("SetAlpha", &TrailFaide::SetAlpha);
}

void TrailFaide::Start() {
    _lineRenderer = GetObject().GetComponent<engine::LineRenderer>();
    if (_lineRenderer) _color = _lineRenderer->StartColor();
    // The line starts invisible.
    _color.a = 0;
    Paint();
}

void TrailFaide::Update() {
    // Removes a share of the remaining alpha: speed 45 at 1/60 s gives 0.75, so 1 becomes 0.25,
    // then 0.0625. The clamp stops a long frame from overshooting below 0.
    _color.a += (0 - _color.a) * glm::clamp(GetWorld().Time().DeltaTime() * _speed, 0.0f, 1.0f);
    Paint();
}

void TrailFaide::Paint() {
    if (_lineRenderer) _lineRenderer->SetColors(_color, _color);
}

void BulletTrails::Show(const TrailLines& lines, const TrailFades& fades, engine::Vec3 from, engine::Vec3 direction) {
    if (lines.empty()) return;
    // The list may be shorter than on the previous call, so a stale index restarts at 0.
    if (TrailCycle < 0 || TrailCycle >= static_cast<int>(lines.size())) TrailCycle = 0;
    const auto i = static_cast<size_t>(TrailCycle);
    trailEnd = from + direction * Length;
    if (engine::LineRenderer* line = lines[i].Get()) {
        line->SetUseWorldSpace(true);
        line->SetPositions({from, trailEnd});
    }
    if (i < fades.size())
        if (TrailFaide* fade = fades[i].Get()) fade->SetAlpha(1);
    TrailCycle = (TrailCycle + 1) % static_cast<int>(lines.size());
}

}  // namespace FPC
