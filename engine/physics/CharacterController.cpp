// The capsule mover: unstick, step up, slide along what it meets, then settle down onto the ground.

#include "engine/physics/CharacterController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/detail/CapsuleMover.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

namespace engine {

namespace {
// Slides per move: enough for a corner of three walls.
constexpr int SlideRounds = 4;
// Shorter moves are rounding.
constexpr float Negligible = 1e-6f;
// Overlaps shallower than this are contact, not being inside.
constexpr float OverlapTolerance = 1e-3f;
// A normal pointing this much up counts as ground below.
constexpr float BelowCosine = 0.05f;
}  // namespace

void CharacterController::Describe(Fields<CharacterController>& fields) {
    fields.Add("height", &CharacterController::_height);
    fields.Add("radius", &CharacterController::_radius);
    fields.Add("skinWidth", &CharacterController::_skinWidth);
    fields.Add("stepOffset", &CharacterController::_stepOffset);
    fields.Add("slopeLimit", &CharacterController::_slopeLimit);
}

ShapeDesc CharacterController::Shape() const {
    return ShapeDesc::Capsule(std::max(_radius, 1e-3f), std::max(_height, 2.0f * _radius), 1);
}

void CharacterController::OnEnable() {
    Collider::OnEnable();
    PhysicsSystem::Of(GetWorld()).Track(*this);
}

void CharacterController::OnDisable() {
    if (auto* sys = GetWorld().GetSystem<PhysicsSystem>()) sys->Untrack(*this);
    Collider::OnDisable();
    _groundBody = {};
}

namespace {
bool FiniteOrSay(float v, const Component& c, const char* what) {
    if (std::isfinite(v)) return true;
    Log::Error("physics: a {} that is not finite is refused for '{}'", what, c.GetObject().Path());
    return false;
}
}  // namespace

void CharacterController::SetHeight(float height) {
    if (!FiniteOrSay(height, *this, "controller height")) return;
    _height = std::max(0.0f, height);
    ShapeChanged();
}
void CharacterController::SetRadius(float radius) {
    if (!FiniteOrSay(radius, *this, "controller radius")) return;
    _radius = std::max(0.0f, radius);
    ShapeChanged();
}
void CharacterController::SetSkinWidth(float width) {
    if (FiniteOrSay(width, *this, "skin width")) _skinWidth = std::max(0.0f, width);
}
void CharacterController::SetStepOffset(float offset) {
    if (FiniteOrSay(offset, *this, "step offset")) _stepOffset = std::max(0.0f, offset);
}
void CharacterController::SetSlopeLimit(float degrees) {
    if (FiniteOrSay(degrees, *this, "slope limit")) _slopeLimit = std::clamp(degrees, 0.0f, 180.0f);
}

Vec3 CharacterController::CentreNow() const { return GetObject().TransformPoint(Center()); }

void CharacterController::PlaceCentre(Vec3 centre) {
    Object& o = GetObject();
    _placing = true;
    o.SetPosition(o.Position() + (centre - CentreNow()));
    _placing = false;
}

void CharacterController::OnTransformChanged() {
    if (!_placing) _groundBody = {};
    Collider::OnTransformChanged();
}

// The sweeps of one move, with the capsule as the object's scale makes it.
struct CharacterController::Sweeper {
    const PhysicsWorld& world;
    detail::Capsule capsule;
    float skin;
    float walkable;  // cosine of the slope limit

    std::optional<detail::SweepHit> Cast(Vec3 from, Vec3 direction, float distance) const {
        return detail::SweepCapsule(world, capsule, from, direction, distance);
    }

    // Moves along up to distance, keeping the skin from what it meets; returns how far it went.
    float Reach(Vec3& centre, Vec3 direction, float distance, std::optional<detail::SweepHit>* hitOut) const {
        auto hit = Cast(centre, direction, distance + skin);
        float travel = distance;
        if (hit) travel = std::clamp(hit->distance - skin, 0.0f, distance);
        centre += direction * travel;
        if (hitOut) *hitOut = hit && hit->distance - skin <= distance ? hit : std::nullopt;
        return travel;
    }

    // Ground it may stand on. A capsule landing on an edge meets it with a slanted normal, so the surface
    // beyond the contact decides.
    bool Walkable(const detail::SweepHit& hit, Vec3 centre) const {
        if (hit.normal.y >= walkable) return true;
        constexpr float Probe = 0.05f;
        // Just past the contact, away from the capsule's axis: the top of the ledge it reaches over.
        const Vec3 outward = math::Normalized(Vec3{hit.point.x - centre.x, 0.0f, hit.point.z - centre.z});
        const Vec3 from = hit.point + outward * (Probe * 0.5f) + math::Up * Probe;
        auto below = world.Raycast(from, -math::Up, 2.0f * Probe, {AllLayers, TriggerRule::Ignore});
        return below && below->normal.y >= walkable;
    }

    // Slides along surfaces. Sideways moves treat ground too steep to walk as a wall.
    Vec3 Slide(Vec3 centre, Vec3 motion, bool sideways, uint8_t& flags) const {
        const Vec3 wanted = motion;
        Vec3 planes[SlideRounds];
        int count = 0;
        for (int round = 0; round < SlideRounds; ++round) {
            const float length = glm::length(motion);
            if (length < Negligible) break;
            const Vec3 direction = motion / length;
            std::optional<detail::SweepHit> hit;
            const float travel = Reach(centre, direction, length, &hit);
            if (!hit) break;
            Vec3 n = hit->normal;
            if (n.y < -BelowCosine) flags |= CollidedAbove;
            if (sideways) {
                if (n.y < walkable) {
                    // A wall, or a slope too steep to walk up: slide along it level.
                    flags |= CollidedSides;
                    Vec3 level{n.x, 0.0f, n.z};
                    n = math::Normalized(level);
                    if (n == Vec3{0.0f}) break;
                }
            } else if (n.y > BelowCosine) {
                flags |= CollidedBelow;
            }
            motion = direction * (length - travel);
            motion -= n * glm::dot(motion, n);
            // Into a crease of two surfaces: along the crease, or not at all.
            for (int i = 0; i < count; ++i) {
                if (glm::dot(motion, planes[i]) >= 0.0f) continue;
                const Vec3 crease = glm::cross(planes[i], n);
                const float c2 = glm::dot(crease, crease);
                motion = c2 > Negligible ? crease * (glm::dot(motion, crease) / c2) : Vec3{0.0f};
            }
            planes[count++] = n;
            // Never back against the wanted move: that is what shakes in acute corners.
            if (glm::dot(motion, wanted) <= 0.0f) break;
        }
        return centre;
    }
};

CharacterController::Sweeper CharacterController::MakeSweeper() const {
    const Vec3 scale = glm::abs(GetObject().LossyScale());
    const float radius = std::max(_radius, 1e-3f);
    return {PhysicsSystem::Of(GetWorld()).Simulation(),
            {radius * std::max(scale.x, scale.z), std::max(_height, 2.0f * radius) * scale.y, OwnBody(),
             GetObject().Layer()},
            _skinWidth,
            std::cos(_slopeLimit * math::Deg2Rad)};
}

uint8_t CharacterController::Move(Vec3 motion) {
    if (!math::IsFinite(motion)) {
        Log::Error("physics: a move that is not finite is refused for '{}'", GetObject().Path());
        return _flags;
    }
    // A controller that is off, or not yet made, does not move.
    if (!Id()) return CollisionNone;
    RidePlatform();
    const Sweeper s = MakeSweeper();
    const Vec3 start = CentreNow();
    Vec3 centre = start + detail::Unstick(s.world, s.capsule, start, OverlapTolerance);

    const Vec3 vertical{0.0f, motion.y, 0.0f};
    const Vec3 horizontal{motion.x, 0.0f, motion.z};
    const bool moving = glm::length(horizontal) > Negligible;
    uint8_t flags = CollisionNone;
    std::optional<detail::SweepHit> ground;

    // Sideways, stepped up first when on the ground, then down again by as much plus the fall.
    auto walk = [&](float stepUp, uint8_t& f, std::optional<detail::SweepHit>& below) {
        Vec3 c = centre;
        float lifted = stepUp > 0.0f ? s.Reach(c, math::Up, stepUp, nullptr) : 0.0f;
        c = s.Slide(c, horizontal, true, f);
        if (motion.y > 0.0f) return s.Slide(c, vertical, false, f);
        const float down = lifted - motion.y;
        s.Reach(c, -math::Up, down, &below);
        return c;
    };
    const float stepUp = _grounded && moving && motion.y <= 0.0f ? _stepOffset : 0.0f;
    Vec3 next = walk(stepUp, flags, ground);
    if (stepUp > 0.0f && (!ground || !s.Walkable(*ground, next)) && next.y > centre.y + Negligible) {
        // Stepped onto something it may not stand on: take the move without the step.
        flags = CollisionNone;
        ground.reset();
        next = walk(0.0f, flags, ground);
    }
    centre = next;
    if (motion.y > 0.0f) {
        ground.reset();
    } else if (ground && ground->normal.y > BelowCosine) {
        flags |= CollidedBelow;
    }
    centre += detail::Unstick(s.world, s.capsule, centre, OverlapTolerance);

    _flags = flags;
    _grounded = (flags & CollidedBelow) != 0;
    if (ground) _groundNormal = ground->normal;
    PlaceCentre(centre);
    _frameMotion += centre - start;
    RememberGround(_grounded && ground ? ground->body : BodyId{}, centre);
    return flags;
}

void CharacterController::RememberGround(BodyId body, Vec3 centre) {
    _groundBody = {};
    if (!body) return;
    const PhysicsWorld& w = PhysicsSystem::Of(GetWorld()).Simulation();
    if (!w.IsValid(body) || w.Kind(body) == BodyKind::Static) return;
    const Pose p = w.GetPose(body);
    _groundBody = body;
    _groundLocal = glm::inverse(p.rotation) * (centre - p.position);
}

void CharacterController::RidePlatform() {
    if (!_groundBody || !Id()) return;
    PhysicsSystem& sys = PhysicsSystem::Of(GetWorld());
    const PhysicsWorld& w = sys.Simulation();
    if (!w.IsValid(_groundBody)) {
        _groundBody = {};
        return;
    }
    const Pose p = w.GetPose(_groundBody);
    const Vec3 carried = p.position + p.rotation * _groundLocal;
    const Vec3 centre = CentreNow();
    const Vec3 delta = carried - centre;
    if (glm::dot(delta, delta) < Negligible * Negligible) return;
    // Carried through the world, not teleported: the platform may take it against a wall.
    const Sweeper s = MakeSweeper();
    uint8_t ignored = CollisionNone;
    Vec3 next = s.Slide(centre, Vec3{delta.x, 0.0f, delta.z}, false, ignored);
    next.y = carried.y;
    next += detail::Unstick(w, s.capsule, next, OverlapTolerance);
    const BodyId ground = _groundBody;
    PlaceCentre(next);
    RememberGround(ground, next);
}

void CharacterController::EndFrame(float dt) {
    if (dt > 0.0f) _velocity = _frameMotion / dt;
    _frameMotion = Vec3{0.0f};
}

}  // namespace engine
