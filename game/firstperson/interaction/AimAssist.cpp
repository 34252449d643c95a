/*
 * Measures how far a character's body part lies from the middle of the view and what turn would
 * close the gap. FixedUpdate casts the sphere and keeps the target found; Update takes that target
 * and works out the signed angles and the scaled turn. Both work from the main camera.
 */
#include "game/firstperson/interaction/AimAssist.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/scene/Camera.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/characters/damage/LevelCharacterPart.h"

namespace FPC {

namespace {

engine::Vec3 Unit(engine::Vec3 v) {
    const float l = glm::length(v);
    return l <= 1e-5f ? engine::Vec3{0} : v / l;
}

float AngleBetween(engine::Vec3 a, engine::Vec3 b) {
    const float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-15f || lb < 1e-15f) return 0;
    // Rounding can push the quotient just past 1, where acos gives NaN, hence the clamp.
    return glm::degrees(std::acos(glm::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)));
}

}  // namespace

void AimAssist::Describe(engine::Fields<AimAssist>& f) { f.Add("radius", &AimAssist::radius); }

void AimAssist::FixedUpdate() {
    // Without a weapon's strength the turn is nothing, and the long cast through a crowd would be wasted.
    if (strength <= 0) {
        _targetDetected = false;
        return;
    }
    auto* physics = GetWorld().GetSystem<engine::PhysicsSystem>();
    engine::Camera* camera = engine::Camera::Main(GetWorld());
    if (!physics || !camera) return;
    const engine::Object& eye = camera->GetObject();
    auto hit = physics->SphereCast(eye.Position(), radius, eye.Forward(), Reach, RagDollMask);
    if (!hit || !hit->collider) {
        _targetDetected = false;
        return;
    }
    // A held target is kept while the cast goes on touching the ragdoll layer.
    if (_targetDetected && _target) return;
    engine::Object& struck = hit->collider->GetObject();
    _targetDetected = struck.GetComponent<LevelCharacterPart>() != nullptr;
    if (_targetDetected) _target = engine::Ref<engine::Object>(struck);
}

void AimAssist::Update() {
    engine::Object* target = _target.Get();
    engine::Camera* camera = engine::Camera::Main(GetWorld());
    if (!_targetDetected || !camera) return;
    const engine::Object& eye = camera->GetObject();
    const engine::Vec3 forward = eye.Forward(), right = eye.Right(), up = eye.Up();
    // If the target has gone since the last cast, forward stands in for it and both angles come
    // out zero.
    const engine::Vec3 d = target ? target->Position() - eye.Position() : forward;
    // h drops the upward part and v the sideward part, so each angle is measured in its own plane.
    // With d (1, 0, 1) and forward (0, 0, 1), h gives 45 degrees, made positive below as it points
    // right, and v gives 0.
    engine::Vec3 h = d - glm::dot(d, up) * up;
    engine::Vec3 v = d - glm::dot(d, right) * right;
    xAngle = -AngleBetween(h, forward);
    yAngle = AngleBetween(v, forward);
    h = Unit(h - glm::dot(h, forward) * forward);
    v = Unit(v - glm::dot(v, forward) * forward);
    if (glm::dot(h, right) > 0) xAngle = -xAngle;
    if (glm::dot(v, up) < 0) yAngle = -yAngle;
    const float step = GetWorld().Time().FixedDeltaTime();
    // x comes from the vertical angle and y from the horizontal one. With strength 1 and a step of
    // 0.02, 10 degrees up gives -0.04 and 2 degrees right gives 0.6.
    _targetRot = engine::Vec2{yAngle / -5 * strength * step, xAngle * 15 * strength * step};
}

}  // namespace FPC
