/*
 * Toggles a hinge between the rotation it had on waking and a configured end rotation, one step a
 * frame. Activate flips the state and starts a routine toward the matching rotation; a reset stops
 * that routine and restores the starting one.
 */
#include "game/vehicles/parts/DetailAction.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/vehicles/parts/CavityForDetail.h"

namespace Reconstruction {

namespace {
constexpr float SameRotation = 1 - 1e-6f;
}

void DetailAction::Describe(engine::Fields<DetailAction>& f) {
    f.Add("_endRot", &DetailAction::_endRot).Add("_speed", &DetailAction::_speed).Add("_axis", &DetailAction::_axis);
}

void DetailAction::Awake() {
    _cavityForDetail = engine::Ref<CavityForDetail>(GetComponent<CavityForDetail>());
    _finishQuaternion = engine::math::Euler(_endRot);
    if (engine::Object* axis = _axis.Get()) _startQuaternion = axis->LocalRotation();
}

void DetailAction::Activate() {
    CavityForDetail* slot = _cavityForDetail.Get();
    if (!slot || !slot->CurrentVariant()) return;
    _state = _state == 0 ? 1 : 0;
    // Two running routines would pull the axis toward opposite targets. The new one continues from
    // wherever the piece stands.
    StopRoutine(_rotation);
    _rotation = StartRoutine(Rotate(_state == 1 ? _finishQuaternion : _startQuaternion));
}

void DetailAction::ResetRotationToStart() {
    StopRoutine(_rotation);
    if (engine::Object* axis = _axis.Get()) axis->SetLocalRotation(_startQuaternion);
}

engine::Routine DetailAction::Rotate(engine::Quat target) {
    engine::Log::Debug("{}: turning", GetObject().Name());
    while (engine::Object* axis = _axis.Get()) {
        // The absolute value is needed because q and -q are the same rotation. The limit
        // corresponds to about 0.16 degrees.
        if (std::abs(glm::dot(axis->LocalRotation(), target)) >= SameRotation) co_return;
        // At 100 degrees a second and a 0.02 s frame, the step is 2 degrees.
        const float step = _speed * GetWorld().Time().DeltaTime();
        axis->SetLocalRotation(engine::math::RotateTowards(axis->LocalRotation(), target, step));
        co_await engine::WaitFrame();
    }
}

}  // namespace Reconstruction
