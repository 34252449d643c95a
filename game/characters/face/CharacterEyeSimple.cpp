/*
 * Blinks one eye by swapping its mesh between two materials, and turns its back to a target. Awake
 * fixes the first rotation and finds the closed material, Start copies the open one, and
 * LateUpdate then runs blinking and turning from _blink and _lock. A lock stops only the turning;
 * blinking goes on.
 */
#include "game/characters/face/CharacterEyeSimple.h"

#include <algorithm>

#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/RenderSystem.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

void CharacterEyeSimple::Describe(engine::Fields<CharacterEyeSimple>& f) {
    using E = CharacterEyeSimple;
    f.Add("_blinkMaterial", &E::_blinkMaterial)
        .Add("_otherEye", &E::_otherEye)
        .Add("_eyeMesh", &E::_eyeMesh)
        .Add("_blinkCoolDown", &E::_blinkCoolDown)
        .Add("_blinkCloseTime", &E::_blinkCloseTime)
        .Add("_target", &E::_target);
    f.Action("Blink", &E::Blink);
}

// Without a target, or with one within 1e-5 of the eye, the present rotation comes back, so that
// nothing is divided by zero. For an eye without a parent and a target 2 units along +z, -to / len
// is (0, 0, -1).
engine::Quat CharacterEyeSimple::AwayFromTarget() const {
    engine::Object* target = _target.Get();
    if (!target) return GetObject().LocalRotation();
    // Measured in the parent's space, so that an eye on a turning head keeps facing the same way.
    engine::Object* parent = GetObject().Parent();
    engine::Vec3 to = target->Position() - GetObject().Position();
    if (parent) to = glm::inverse(parent->Rotation()) * to;
    const float len = glm::length(to);
    if (len <= 1e-5f) return GetObject().LocalRotation();
    return engine::math::LookRotation(-to / len);
}

void CharacterEyeSimple::Awake() {
    _random.Seed(GetWorld().Random().Next());
    GetObject().SetLocalRotation(AwayFromTarget());
    _startRotation = GetObject().LocalRotation();
    if (auto* render = GetWorld().GetSystem<engine::RenderSystem>(); render && !_blinkMaterial.empty())
        _blink.shut = render->Content(GetWorld()).SharedMaterial(_blinkMaterial);
}

void CharacterEyeSimple::Start() {
    // The eye's own copy of its material, to return to after each blink.
    if (engine::MeshRenderer* m = _eyeMesh.Get()) {
        _blink.open = std::make_shared<engine::Material>(m->GetMaterial());
        m->SetSharedMaterial(_blink.open);
    }
}

void CharacterEyeSimple::Blink() {
    // With the default times, a draw of 0.4 and now at 10, the eye opens after 10.06 and blinks
    // again after 12.4.
    const float now = static_cast<float>(GetWorld().Time().Time());
    _blink.Close(_eyeMesh.Get(), now, _blinkCoolDown + _random.Range(0.0f, 1.0f), _blinkCloseTime);
}

void CharacterEyeSimple::LateUpdate() {
    const float now = static_cast<float>(GetWorld().Time().Time());
    if (_blink.count > 0 && _blink.openAfter < now) {
        _blink.Show(_eyeMesh.Get(), false);
        --_blink.count;
    }
    if (_blink.nextBlink < now) {
        Blink();
        // This also renews the other eye's nextBlink, so whichever timer runs out first leads the
        // pair. Blink does not pass the call on, so two eyes that name each other do not loop.
        if (CharacterEyeSimple* other = _otherEye.Get()) other->Blink();
    }
    if (_lock) {
        GetObject().SetLocalRotation(_startRotation);
        return;
    }
    GetObject().SetLocalRotation(
        engine::math::Lerp(GetObject().LocalRotation(), AwayFromTarget(), 5 * GetWorld().Time().DeltaTime()));
}

void CharacterEyeSimple::LookAtStart(float time) {
    // The earlier routine must stop, or its end would clear _lock too soon: calls of 5 seconds at
    // times 0 and 3 hold until 8, not 5.
    StopRoutine(_lockRoutine);
    _lockRoutine = StartRoutine(Lock(time));
}

engine::Routine CharacterEyeSimple::Lock(float time) {
    _lock = true;
    co_await engine::WaitSeconds(time);
    _lock = false;
}
