/*
 * Probes the player's surroundings with four sphere casts a frame, then turns changes in ground
 * contact into events. The casts start from the capsule's centre or its lower sphere, and their
 * results stay in public fields for the movement code to read. The landing logic runs last, so a
 * callback sees this frame's ground, slope and head room. Triggers are ignored throughout.
 */
#include "game/firstperson/movement/Collisions.h"

#include <cmath>

#include "engine/physics/CharacterController.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/firstperson/LevelItemPlayer.h"

namespace FPC {

namespace {
float AngleBetween(engine::Vec3 a, engine::Vec3 b) {
    const float la = glm::length(a), lb = glm::length(b);
    // A zero vector has no direction, so it gives 0 degrees instead of a division by zero.
    if (la < 1e-15f || lb < 1e-15f) return 0;
    // Rounding can push the cosine just past 1, where acos would return NaN.
    return glm::degrees(std::acos(glm::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)));
}
}  // namespace

void Collisions::Describe(engine::Fields<Collisions>& f) {
    f.Add("groundLayer", &Collisions::groundLayer).Add("ignoredLayers", &Collisions::ignoredLayers);
}

void Collisions::Awake() { levelPlayerController = GetObject().GetComponent<LevelItemPlayer>(); }

void Collisions::Start() {
    _CC = GetObject().GetComponent<engine::CharacterController>();
    if (_CC) _initialHeight = _CC->Height();
    _lastYPos = GetObject().Position().y;
}

void Collisions::Update() {
    auto* physics = GetWorld().GetSystem<engine::PhysicsSystem>();
    if (!physics || !_CC) return;
    engine::Object& o = GetObject();
    const float r = _CC->Radius(), h = _CC->Height(), s = _CC->SkinWidth();
    _castPos = o.Position();
    const engine::Vec3 up{0, 1, 0};
    // The capsule must not find itself.
    const uint32_t all = engine::AllLayers & ~(1u << o.Layer());
    const uint32_t some = all & ~ignoredLayers.bits;
    const auto ignore = engine::TriggerRule::Ignore;

    // The sphere must travel h/2 - r to reach the capsule's bottom, and two skin widths are slack:
    // h 2, r 0.5 and s 0.08 give 0.66.
    auto ground = physics->SphereCast(_castPos, r, -up, h * 0.5f - r + 2 * s, all, ignore);
    isGrounded = ground.has_value();
    groundHit = ground.value_or(engine::RaycastHit{});

    // Reaches further than the ground test, so a slope is still known shortly after the feet leave
    // it.
    auto down = physics->SphereCast(_castPos, r, -up, h + 2 * s, all, ignore);
    downHit = down.value_or(engine::RaycastHit{});
    slopeAngle = AngleBetween(up, downHit.normal);
    slopeNormal = downHit.normal;

    auto front = physics->SphereCast(_castPos - up * (h * 0.5f - r), r, o.Forward(), r * 0.5f, some, ignore);
    frontCollision = front.has_value();
    frontHit = front.value_or(engine::RaycastHit{});
    _frontCollider = engine::Ref<engine::Collider>(frontHit.collider);

    const float reach = (_initialHeight + s) * 2;
    // Starting at the centre, the distance is reduced by half the height and the skin: a hit 1.58
    // up with h 2 and s 0.08 leaves 0.5.
    auto above = physics->SphereCast(_castPos, r, up, reach, some, ignore);
    aboveHit = above.value_or(engine::RaycastHit{});
    // Nothing above is as much room as the cast could see, not a distance from the world's origin.
    aboveDistance = (above ? glm::length(aboveHit.point - _castPos) : reach + r) - (s + h * 0.5f);

    const float y = o.Position().y;
    // Records the height where descent begins, once per fall. For a jump that is near its top, not
    // the take-off point.
    if (!_fallingStarted && !isGrounded && levelPlayerController && levelPlayerController->playerVelocity.y < 0) {
        _fallingStarted = true;
        _lastYPos = y;
    }
    if (!isGrounded) {
        _landed = false;
        return;
    }
    // The events below fire on the first grounded frame alone. The flag starts false, so the first
    // contact after spawning counts too.
    if (_landed) return;
    _landed = true;
    _fallingStarted = false;
    Vexmor::detail::Raise(OnGrounded, "a grounded callback");
    // A fall begun at 5 and ended at 2 reports 3. Ending level or higher raises OnGrounded but
    // neither fall event.
    if (y < _lastYPos) {
        Vexmor::detail::Raise(OnLand, "a landing callback");
        const float height = std::abs(y - _lastYPos);
        for (auto& f : onFall) f(height);
    }
    _lastYPos = y;
}

}  // namespace FPC
