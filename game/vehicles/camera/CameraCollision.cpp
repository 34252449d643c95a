/*
 * Casts a line from the parent to the farthest camera place each frame and eases the camera along
 * a fixed local direction toward the distance that leaves it clear.
 */
#include "game/vehicles/camera/CameraCollision.h"

#include <algorithm>

#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

namespace {
// A hit pulls the camera a little nearer than the hit, so that the near plane stays clear of the wall.
constexpr float HitShare = 0.87f;
}  // namespace

void CameraCollision::Describe(engine::Fields<CameraCollision>& f) {
    f.Add("minDistance", &CameraCollision::minDistance)
        .Add("maxDistance", &CameraCollision::maxDistance)
        .Add("smooth", &CameraCollision::smooth);
}

// The placement in the scene gives only the direction; Update measures from maxDistance.
void CameraCollision::Awake() {
    const engine::Vec3 local = GetObject().LocalPosition();
    _dollyDir = engine::math::Normalized(local);
    _distance = glm::length(local);
}

void CameraCollision::Update() {
    const engine::Object* parent = GetObject().Parent();
    if (!parent) return;
    const engine::Vec3 from = parent->Position();
    const engine::Vec3 wanted = parent->TransformPoint(_dollyDir * maxDistance);
    const auto hit = engine::PhysicsSystem::Of(GetWorld()).Linecast(from, wanted);
    // A hit at 4 gives 3.48, while one at 1 gives 0.87 and is raised to a minDistance of 1.
    _distance = hit ? std::clamp(hit->distance * HitShare, minDistance, maxDistance) : maxDistance;
    const float t = engine::math::Clamp01(GetWorld().Time().DeltaTime() * smooth);
    GetObject().SetLocalPosition(engine::math::Lerp(GetObject().LocalPosition(), _dollyDir * _distance, t));
}
