/*
 * Builds a rope as an ordered list of segment objects, ties each one to its predecessor with a
 * joint, and splits the list when a joint is overloaded. Spawning only places segments and appends
 * them to _segments; InitRope then names and turns them, sets their links and makes the joints, so
 * SpawnNoInit has to be followed by it. FixedUpdate watches the joint forces and goes through Cut
 * and Copy, which hand the leading segments to a newly instantiated rope whose Init ends in the
 * same InitRope. Draw passes the segment centres to a Rope3DMeshRender on the same object, if
 * there is one.
 */
#include "game/tools/Rope3D.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Joints.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeColliders.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/tools/Rope3DMeshRender.h"

namespace Vexmor::Projects::Rope3D {

using engine::Vec3;

void RopeSegment3D::Describe(engine::Fields<RopeSegment3D>& f) {
    f.Add("_collider", &RopeSegment3D::_collider).Add("_colliderTrigger", &RopeSegment3D::_colliderTrigger);
}

// Rigid is looked up here, so Init and CreateJoint, which read it, depend on the segment having
// woken first.
void RopeSegment3D::Awake() {
    Rigid = engine::Ref<engine::Rigidbody>(GetObject().GetComponent<engine::Rigidbody>());
    if (auto* body = Rigid.Get()) body->SetCenterOfMass(Vec3{0});
}

// Called again whenever the rope's order changes; prev is null for the first segment and next for
// the last. Both spheres take the whole spacing as their radius, so neighbours at that distance
// overlap.
void RopeSegment3D::Init(Rope3D& rope, engine::Object* prev, engine::Object* next, float spacing) {
    Rope = engine::Ref<Rope3D>(rope);
    Prev = engine::Ref<engine::Object>(prev);
    Next = engine::Ref<engine::Object>(next);
    if (auto* body = Rigid.Get()) body->SetConstraints(0);
    if (auto* c = _collider.Get()) c->SetRadius(spacing);
    if (auto* c = _colliderTrigger.Get()) c->SetRadius(spacing);
}

void Rope3D::Describe(engine::Fields<Rope3D>& f) {
    f.Add("_pathToRope", &Rope3D::_pathToRope)
        .Add("_segmentPrefab", &Rope3D::_segmentPrefab)
        .Add("_container", &Rope3D::_container)
        .Add("_breakForce", &Rope3D::_breakForce)
        .Add("_segmentSpacing", &Rope3D::_segmentSpacing);
}

engine::Object& Rope3D::Container() { return _container.Get() ? *_container.Get() : GetObject(); }

// Lays segments from a towards b at the rope's spacing, which must be above zero for the loop to
// end. With a spacing of 0.25 and a distance of 1, the loop places them at 0, 0.25, 0.5 and 0.75,
// and the leftover 0.25 adds one at 1. When both points coincide the direction is zero and a
// single segment stands at a.
void Rope3D::CreateRopeBetweenPoints(Vec3 a, Vec3 b) {
    Clear();
    float d = glm::distance(a, b);
    Vec3 dir = d > 0.00001f ? (b - a) / d : Vec3{0};
    float remaining = d;
    Vec3 p = a;
    while (true) {
        SpawnNoInit(p);
        p += dir * _segmentSpacing;
        if (!(_segmentSpacing < remaining)) break;
        remaining -= _segmentSpacing;
    }
    // A leftover of at most half a spacing gets no segment, so the rope ends slightly short: a
    // distance of 1.1 leaves 0.1 and the last segment stays at 1. A longer leftover gets one a
    // full spacing on, which may lie past b.
    if (remaining > _segmentSpacing * 0.5f) SpawnNoInit(p);
    InitRope(false);
}

void Rope3D::Spawn(Vec3 place) {
    SpawnNoInit(place);
    InitRope(false);
}

void Rope3D::SpawnNoInit(Vec3 place) {
    engine::Object* o = GetWorld().Instantiate(_segmentPrefab, &Container());
    if (!o) return;
    auto* segment = o->GetComponent<RopeSegment3D>();
    if (!segment) {
        engine::Log::Error("{}: the rope segment template has no RopeSegment3D", _segmentPrefab);
        // The instance already hangs under the container, so it is removed before giving up.
        GetWorld().DestroyImmediate(*o);
        return;
    }
    o->SetPosition(place);
    o->SetName(std::to_string(_segments.size() + 1));
    _segments.emplace_back(*segment);
    ReCalculateDistance();
}

// Pulls segments closer but never pushes them apart. Going from front to back measures each one
// against a predecessor that has already been moved: with a spacing of 0.25, segments at 0, 1 and
// 2 end at 0, 0.25 and 0.5.
void Rope3D::ReCalculateDistance() {
    for (size_t i = 1; i < _segments.size(); ++i) {
        auto* a = _segments[i - 1].Get();
        auto* b = _segments[i].Get();
        if (!a || !b) continue;
        Vec3 pa = a->GetObject().Position(), pb = b->GetObject().Position();
        float d = glm::distance(pa, pb);
        if (d > _segmentSpacing) b->GetObject().SetPosition(pa + (pb - pa) / d * _segmentSpacing);
    }
}

void Rope3D::InitRope(bool /*breakRope*/) {
    // Segments destroyed elsewhere leave empty references; dropping them first lets the loops
    // below dereference every entry.
    std::erase_if(_segments, [](const engine::Ref<RopeSegment3D>& s) { return !s.Get(); });
    for (size_t i = 0; i < _segments.size(); ++i) {
        RopeSegment3D& s = *_segments[i].Get();
        engine::Object& o = s.GetObject();
        o.SetName(std::to_string(i));
        engine::Object* prev = i > 0 ? &_segments[i - 1]->GetObject() : nullptr;
        engine::Object* next = i + 1 < _segments.size() ? &_segments[i + 1]->GetObject() : nullptr;
        // Each segment faces the next one and the last continues the direction from its
        // predecessor; a lone segment has no direction and keeps its rotation.
        Vec3 look{0};
        if (next)
            look = next->Position() - o.Position();
        else if (prev)
            look = o.Position() - prev->Position();
        if (glm::length(look) > 0.00001f) o.SetRotation(engine::math::LookRotation(look, Vec3{0, 0, 1}));
        s.Init(*this, prev, next, _segmentSpacing);
    }
    // A second pass, so that both ends of a joint already have their final rotation when it is
    // made. The first segment ends up without a joint, which gives five segments four joints.
    for (size_t i = 0; i < _segments.size(); ++i) {
        DestroyJoint(*_segments[i].Get());
        if (i > 0) CreateJoint(*_segments[i].Get(), *_segments[i - 1].Get());
    }
    Draw();
}

void Rope3D::CreateJoint(RopeSegment3D& from, RopeSegment3D& to) {
    if (auto* old = from.Joint.Get()) GetWorld().DestroyImmediate(*old);
    // A new configurable joint starts free along its axes, which the physics does not serve: it is set up on the
    // inactive segment and made live with its position locked.
    engine::Object& o = from.GetObject();
    // Remembered so that a segment that was inactive beforehand stays inactive afterwards.
    bool active = o.ActiveSelf();
    o.SetActive(false);
    auto& joint = o.AddComponent<engine::ConfigurableJoint>();
    joint.SetMotion(engine::JointMotion::Locked, engine::JointMotion::Locked, engine::JointMotion::Locked);
    // Switched off so that the connected anchor set next, the centre of the other body, is kept.
    joint.SetAutoConfigureConnectedAnchor(false);
    joint.SetConnectedAnchor(Vec3{0});
    // InitRope turns local Z towards the next segment, so a negative Z puts the anchor on the side
    // of the previous one.
    joint.SetAnchor({0, 0, -2 * _segmentSpacing});
    joint.SetAxis({0, 0, -1});
    joint.SetConnectedBody(to.Rigid.Get());
    o.SetActive(active);
    from.Joint = engine::Ref<engine::ConfigurableJoint>(joint);
}

void Rope3D::DestroyJoint(RopeSegment3D& from) {
    if (auto* joint = from.Joint.Get()) GetWorld().DestroyImmediate(*joint);
    from.Joint = {};
}

// A break force of -1 marks a rope that cannot be torn by pulling.
void Rope3D::FixedUpdate() {
    if (_breakForce == -1) return;
    for (auto& ref : _segments) {
        auto* s = ref.Get();
        auto* joint = s ? s->Joint.Get() : nullptr;
        if (joint && glm::length(joint->CurrentForce()) > _breakForce) {
            Cut(*s);
            // Cut changes the list being walked, so the loop must stop here; another overloaded
            // joint waits for a later physics step.
            return;
        }
    }
}

// Respects the unbreakable setting, whereas the overload taking a position does not look at the
// break force.
void Rope3D::Cut(RopeSegment3D& s) {
    if (_breakForce == -1) return;
    auto it = std::find_if(_segments.begin(), _segments.end(), [&](auto& r) { return r.Get() == &s; });
    if (it != _segments.end()) Cut(static_cast<int>(it - _segments.begin()));
}

// Segment pos stays and becomes the new head, while everything before it moves to another rope:
// cutting ten segments at 4 sends 0 to 3 away and keeps 4 to 9. Ropes of fewer than four segments
// are left whole, and position 0 creates no second rope.
void Rope3D::Cut(int pos) {
    if (_segments.size() < 4) return;
    // A place outside the rope has nothing to part.
    if (pos < 0 || pos >= static_cast<int>(_segments.size())) return;
    std::vector<engine::Ref<RopeSegment3D>> front(_segments.begin(), _segments.begin() + pos);
    if (!front.empty())
        if (auto* first = front.front().Get()) DestroyJoint(*first);
    // Taken out of this list before Copy, so that the two ropes do not hold the same segments.
    _segments.erase(_segments.begin(), _segments.begin() + pos);
    if (!front.empty()) Copy(std::move(front));
    if (!_segments.empty())
        if (auto* first = _segments.front().Get()) {
            first->Prev = {};
            // A segment's joint points back to its predecessor, so removing the new head's joint
            // is what parts the two pieces.
            DestroyJoint(*first);
        }
}

// The new piece receives this rope's break force, but its spacing comes from the template.
void Rope3D::Copy(std::vector<engine::Ref<RopeSegment3D>> list) {
    engine::Log::Debug("{}", _pathToRope);
    engine::Object* o = GetWorld().Instantiate(_pathToRope);
    auto* rope = o ? o->GetComponent<Rope3D>() : nullptr;
    if (!rope) {
        engine::Log::Error("{}: the rope template has no Rope3D", _pathToRope);
        return;
    }
    o->SetName(std::to_string(GetWorld().Random().Range(0, 9999)));
    rope->Init(std::move(list), _breakForce);
}

// Takes over existing segments instead of spawning them. They move under this rope's container,
// which is where Clear looks for what it destroys.
void Rope3D::Init(std::vector<engine::Ref<RopeSegment3D>> list, float breakForce) {
    _breakForce = breakForce;
    _segments = std::move(list);
    for (auto& s : _segments)
        if (auto* seg = s.Get()) seg->GetObject().SetParent(&Container(), true);
    InitRope(false);
}

float Rope3D::GetLength() const {
    float sum = 0;
    for (size_t i = 1; i < _segments.size(); ++i)
        if (_segments[i].Get() && _segments[i - 1].Get())
            sum += glm::distance(_segments[i]->GetObject().Position(), _segments[i - 1]->GetObject().Position());
    return sum;
}

// Destroys every child of the container, not just listed segments; without a container set, that
// means all children of the rope's own object. Removal has to be immediate, because the loop waits
// for the child count to fall.
void Rope3D::Clear() {
    engine::Object& c = Container();
    while (c.ChildCount() > 0) GetWorld().DestroyImmediate(c.Child(c.ChildCount() - 1));
    _segments.clear();
    Draw();
}

// The entry leaves the list at once, so InitRope joins the neighbours on either side of the gap to
// each other.
void Rope3D::DestroySegmentAt(int point) {
    if (point < 0 || point >= static_cast<int>(_segments.size())) return;
    if (auto* s = _segments[point].Get()) GetWorld().Destroy(s->GetObject());
    _segments.erase(_segments.begin() + point);
    InitRope(false);
}

// Also runs every LateUpdate, so a thickness set on the tube by hand is overwritten with half the
// spacing, 0.125 for a spacing of 0.25.
void Rope3D::Draw() {
    _drawn.clear();
    for (auto& s : _segments)
        if (auto* seg = s.Get()) _drawn.push_back(seg->GetObject().Position());
    if (auto* tube = GetComponent<Rope3DMeshRender>()) {
        tube->SetPoints(_drawn);
        tube->SetThickness(_segmentSpacing * 0.5f);
    }
}

}  // namespace Vexmor::Projects::Rope3D
