/*
 * Holds jointed bodies near the local pose they had at Awake, pulling each towards it every frame
 * with a weight that grows from zero. CurrentLerp is where the two sides meet: Push sets it to
 * zero so that a knock can play out, and LateUpdate raises it again until the pose is regained. A
 * second, independent component shows a skeleton as lines: Start pairs each bone with its children
 * and gives each pair a line object, and Update moves the line ends and drops pairs that have lost
 * an object.
 */
#include "game/characters/body/RagDoll.h"

#include <algorithm>
#include <limits>

#include "engine/physics/Joints.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/scene/LineRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

namespace {
// A torn piece flies sideways by up to this and upward by between these, in metres a second.
constexpr float TearSideways = 7.5f, TearUp = 5;
// The line's width at factor 1.
constexpr float LineWidth = 0.02f;
}  // namespace

void RagDoll::Describe(engine::Fields<RagDoll>& f) {
    f.Add("Rigids", &RagDoll::Rigids)
        .Add("CurrentLerp", &RagDoll::CurrentLerp)
        .Add("MaxWeight", &RagDoll::MaxWeight)
        .Add("ComeBackTime", &RagDoll::ComeBackTime)
        .Add("PushForce", &RagDoll::PushForce)
        .Add("CanPush", &RagDoll::CanPush)
        .Add("IsActive", &RagDoll::IsActive)
        .Add("_canTearIntoPieces", &RagDoll::_canTearIntoPieces)
        .Action("TearIntoPieces", &RagDoll::TearIntoPieces)
        .Action("Free", &RagDoll::Free);
}

// Rigids takes each body found, while Parts leaves out the root and bodies on another layer, so
// those are not blended back but are still thrown by TearIntoPieces. The rest pose is whatever the
// local transforms hold now, so the pieces must not have moved yet.
void RagDoll::Awake() {
    std::vector<engine::Rigidbody*> bodies;
    GetObject().GetComponentsInChildren(bodies);
    Rigids.clear();
    Parts.clear();
    for (engine::Rigidbody* r : bodies) {
        Rigids.emplace_back(*r);
        const engine::Object& o = r->GetObject();
        if (&o == &GetObject() || o.Layer() != GetObject().Layer()) continue;
        Parts.push_back({engine::Ref<engine::Rigidbody>(*r), o.LocalPosition(), o.LocalRotation()});
    }
    IsActive = true;
}

void RagDoll::LateUpdate() {
    if (!IsActive) return;
    // ComeBackTime is a rate: at 0.5 the weight gains 0.5 a second and takes two seconds from 0 to
    // 1. The second clamp is for a MaxWeight above 1, which would carry the mix past the rest
    // pose.
    CurrentLerp = std::clamp(CurrentLerp + GetWorld().Time().DeltaTime() * ComeBackTime, 0.0f, MaxWeight);
    const float t = std::clamp(CurrentLerp, 0.0f, 1.0f);
    for (const RigPart& p : Parts) {
        engine::Rigidbody* r = p.Rig.Get();
        if (!r) continue;
        engine::Object& o = r->GetObject();
        o.SetLocalPositionAndRotation(glm::mix(o.LocalPosition(), p.Pos, t),
                                      glm::slerp(o.LocalRotation(), p.Rotation, t));
        // The velocity fades with the same weight, or physics would keep carrying the piece off
        // the pose just set.
        r->SetVelocity(glm::mix(r->Velocity(), engine::Vec3(0), t));
    }
}

engine::Object* RagDoll::Push(engine::Vec3 place, engine::Vec3 dir, engine::Object* hit) {
    if (!CanPush) return hit;
    engine::Object* chosen = hit;
    // A hit on the root names no piece, so the nearest one stands in; with no live part the root
    // itself stays chosen.
    if (hit == &GetObject()) {
        float best = std::numeric_limits<float>::infinity();
        for (const RigPart& p : Parts)
            if (engine::Rigidbody* r = p.Rig.Get()) {
                const float d = glm::distance(r->GetObject().Position(), place);
                if (d < best) best = d, chosen = &r->GetObject();
            }
    }
    for (const RigPart& p : Parts)
        if (engine::Rigidbody* r = p.Rig.Get()) {
            r->SetVelocity(engine::Vec3(0));
            r->SetAngularVelocity(engine::Vec3(0));
        }
    // Without this restart a weight of 1 would cancel the knock in the next LateUpdate.
    CurrentLerp = 0;
    // The push stays in the plane of the screen: along x and y only.
    if (auto* body = chosen ? chosen->GetComponent<engine::Rigidbody>() : nullptr)
        body->AddForce({PushForce * dir.x, PushForce * dir.y, 0}, engine::ForceMode::Impulse);
    return chosen;
}

void RagDoll::TearIntoPieces() {
    if (!_canTearIntoPieces) return;
    _canTearIntoPieces = false;
    engine::Random& random = GetWorld().Random();
    for (const auto& ref : Rigids) {
        engine::Rigidbody* r = ref.Get();
        if (!r) continue;
        // The piece's hinge goes, so that it comes loose; a joint is never tied to its own body.
        if (auto* hinge = r->GetObject().GetComponent<engine::HingeJoint>()) GetWorld().Destroy(*hinge);
        // Replaces the old velocity: up to 7.5 either way along x and 5 to 10 upward, so rolls of
        // -0.5 and 1.5 give (-3.75, 7.5, 0).
        r->SetVelocity({random.Range(-1.0f, 1.0f) * TearSideways, random.Range(1.0f, 2.0f) * TearUp, 0});
    }
}

void RagDoll::Free() {
    CurrentLerp = 0;
    IsActive = false;
}

void CharacterBoneLiner::Describe(engine::Fields<CharacterBoneLiner>& f) {
    f.Add("_root", &CharacterBoneLiner::_root).Add("_width", &CharacterBoneLiner::_width);
}

void CharacterBoneLiner::AddRoutes(engine::Object& bone) {
    for (int i = 0; i < bone.ChildCount(); ++i) {
        engine::Object& child = bone.Child(i);
        _routes.push_back({engine::Ref<engine::Object>(bone), engine::Ref<engine::Object>(child), {}});
        AddRoutes(child);
    }
}

void CharacterBoneLiner::Start() {
    _routes.clear();
    // The bones are gathered before any line object is made; otherwise, with this object inside
    // the skeleton, the lines would be taken for bones.
    if (engine::Object* root = _root.Get()) AddRoutes(*root);
    engine::World& world = GetWorld();
    engine::Object& lines = world.CreateObject("Lines", &GetObject());
    for (Route& route : _routes) {
        engine::Object& line = world.CreateObject("line", &lines);
        auto& renderer = line.AddComponent<engine::LineRenderer>();
        renderer.SetWidth(LineWidth * _width);
        renderer.SetPositionCount(2);
        route.line = line;
    }
}

void CharacterBoneLiner::Update() {
    for (size_t i = 0; i < _routes.size();) {
        Route& route = _routes[i];
        engine::Object* a = route.parent.Get();
        engine::Object* b = route.child.Get();
        engine::Object* line = route.line.Get();
        auto* renderer = line ? line->GetComponent<engine::LineRenderer>() : nullptr;
        if (!a || !b || !renderer) {
            if (line) GetWorld().Destroy(*line);
            // The next route slides into index i, so the loop continues without advancing; route
            // is a dangling reference from here on.
            _routes.erase(_routes.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        renderer->SetPosition(0, a->Position());
        renderer->SetPosition(1, b->Position());
        ++i;
    }
}
