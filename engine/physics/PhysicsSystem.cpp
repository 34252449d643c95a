// The physics system: stepping, writing poses back, delivering events, and queries in component terms.

#include "engine/physics/PhysicsSystem.h"

#include <algorithm>

#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

namespace engine {

// Joins the scene's components to the simulated world in _world. Components are known to that
// world by 64-bit keys built from their handles, so contacts, hits and moved bodies are resolved
// afresh and give null once a component is gone. Transform changes wait in lists by layer until
// SyncMoves passes them on, before a step and before a query. Step then runs the world, writes
// poses back to the objects, and only after that breaks joints and calls contact and trigger
// hooks, so that handlers find the objects where the step left them.
const ContactInfo& Collision::GetContact(int index) const {
    // Tested while still signed: -1 cast to size_t would become a huge index. A collision without
    // points throws for every index.
    if (index < 0 || index >= ContactCount()) throw std::out_of_range("Collision::GetContact: no such contact");
    return contacts[static_cast<size_t>(index)];
}

PhysicsSystem::PhysicsSystem() = default;
PhysicsSystem::~PhysicsSystem() = default;

// Adds the system on the first request, so callers get a reference and have no null to handle.
PhysicsSystem& PhysicsSystem::Of(World& world) {
    if (auto* s = world.GetSystem<PhysicsSystem>()) return *s;
    return world.AddSystem<PhysicsSystem>();
}

namespace {
// The top bits of a key say what kind of component it names; generations never reach them.
constexpr uint64_t ColliderKeyBit = uint64_t{1} << 62;
constexpr uint64_t RigidbodyKeyBit = uint64_t{1} << 63;
// Strips both kind bits at once. What remains is the slot in bits 0 to 31 and the generation in
// bits 32 to 61.
constexpr uint64_t KeyBits = ColliderKeyBit | RigidbodyKeyBit;

// Undoes KeyOf: the key 0x300000005, with or without a kind bit, gives back slot 5 of generation
// 3. It does not check the kind, so a caller that casts the result must have tested the bit or use
// dynamic_cast.
Tracked* Resolve(uint64_t key) {
    key &= ~KeyBits;
    return Tracked::Resolve({static_cast<uint32_t>(key & 0xffffffffu), static_cast<uint32_t>(key >> 32)});
}
}  // namespace

// The part shared by the two overloads below. It carries no kind bit, so neither ColliderOf nor
// RigidbodyOf accepts this key as it stands.
uint64_t PhysicsSystem::KeyOf(const Tracked& t) {
    const Handle h = t.GetHandle();
    return ((uint64_t{h.generation} << 32) | h.slot) & ~KeyBits;
}
// The cast picks the Tracked overload; without it the call would choose this same function and
// never end.
uint64_t PhysicsSystem::KeyOf(const Collider& c) { return KeyOf(static_cast<const Tracked&>(c)) | ColliderKeyBit; }
uint64_t PhysicsSystem::KeyOf(const Rigidbody& r) { return KeyOf(static_cast<const Tracked&>(r)) | RigidbodyKeyBit; }

// The bit is what makes the static_cast valid. A rigidbody's key, or a key of 0, gives null
// without a lookup.
Collider* PhysicsSystem::ColliderOf(uint64_t key) {
    return (key & ColliderKeyBit) ? static_cast<Collider*>(Resolve(key)) : nullptr;
}
Rigidbody* PhysicsSystem::RigidbodyOf(uint64_t key) {
    return (key & RigidbodyKeyBit) ? static_cast<Rigidbody*>(Resolve(key)) : nullptr;
}

// ---- Layers ----

void PhysicsSystem::Attached(World& world) {
    const LayerTable& table = world.Resources().Layers();
    // A table without names is not applied, and the world keeps the layer rules it already has.
    if (!table.HasNames()) return;
    // Starting b at a visits each unordered pair once, a layer with itself included: 4 layers
    // would take 10 calls, not 16. This relies on one call covering both orders of a pair.
    for (int a = 0; a < LayerCount; ++a)
        for (int b = a; b < LayerCount; ++b) _world.SetLayerCollision(a, b, table.Meet(a, b));
}

// The colliders of the scene that ended are gone, the lists of those that never woke among them too.
void PhysicsSystem::SceneLoaded(World& /*world*/, Scene& /*scene*/) { ForgetGoneColliders(); }

// The world stores whether two layers collide, the opposite of ignoring, hence the negation here
// and in the getter below.
void PhysicsSystem::IgnoreLayerCollision(int a, int b, bool ignore) { _world.SetLayerCollision(a, b, !ignore); }
bool PhysicsSystem::GetIgnoreLayerCollision(int a, int b) const { return !_world.LayersCollide(a, b); }

// Notes the pair under both colliders' keys and, where both have bodies, tells the world at once.
// The notes outlast the bodies, which lets ColliderPlaced apply the pair again to a new one. The
// world is told in bodies, the notes are kept in colliders.
void PhysicsSystem::IgnoreCollision(const Collider& a, const Collider& b, bool ignore) {
    if (&a == &b) return;
    constexpr size_t FewLists = 256;
    // Sweeps only once the map has doubled since the last sweep, and not below 512 lists, so the
    // cost is spread over many calls. If 400 lists were left last time, the next sweep comes at
    // 800; if 100 were left, at 512.
    if (_ignored.size() >= 2 * std::max(_ignoredAfterSweep, FewLists)) ForgetGoneColliders();
    const uint64_t ka = KeyOf(a), kb = KeyOf(b);
    // Erasing before adding keeps one entry however often a pair is ignored. Indexing creates a
    // list even when a pair is being allowed again, so an empty one is dropped at the end.
    auto note = [this, ignore](uint64_t self, uint64_t other) {
        std::vector<uint64_t>& list = _ignored[self];
        std::erase(list, other);
        if (ignore) list.push_back(other);
        if (list.empty()) _ignored.erase(self);
    };
    note(ka, kb);
    note(kb, ka);
    const BodyId ba = a.Body(), bb = b.Body();
    // A collider without a body has only its note for now, which ColliderPlaced turns into an
    // ignored pair later. Two colliders on one body make no pair of bodies to ignore.
    if (!ba || !bb || ba == bb) return;
    _world.IgnorePair(ba, bb, ignore);
}

// Applies the noted pairs to the body the collider has now. Partners that have no valid shape or
// body yet are passed over; since the pair is noted on both sides, it is applied when the partner
// is placed in its turn.
void PhysicsSystem::ColliderPlaced(const Collider& collider) {
    const auto found = _ignored.find(KeyOf(collider));
    const BodyId own = collider.Body();
    if (found == _ignored.end() || !own) return;
    for (uint64_t key : found->second) {
        // The other may still hold a shape that went with its body, while its own object is being switched off.
        const Collider* other = ColliderOf(key);
        if (!other || !other->Id() || !_world.IsValid(other->Id())) continue;
        const BodyId body = _world.ColliderBody(other->Id());
        if (body && body != own && _world.IsValid(body)) _world.IgnorePair(own, body, true);
    }
}

// Takes the collider out of each partner's list before dropping its own, so that no key of it
// stays behind.
void PhysicsSystem::ColliderGone(const Collider& collider) {
    const auto found = _ignored.find(KeyOf(collider));
    if (found == _ignored.end()) return;
    const uint64_t self = found->first;
    for (uint64_t key : found->second) {
        auto other = _ignored.find(key);
        if (other == _ignored.end()) continue;
        std::erase(other->second, self);
        // A collider never lists itself, as IgnoreCollision turns that away, so the list erased
        // here is not the one being walked.
        if (other->second.empty()) _ignored.erase(other);
    }
    _ignored.erase(self);
}

// A collider destroyed before it ever woke runs no destroy hook, so nothing told us it went: colliders set aside in
// switched-off children, such as the pieces a body breaks into, would stay listed for ever, game after game.
void PhysicsSystem::ForgetGoneColliders() {
    // The order of the three passes matters. If A and B list each other and B is gone, the first
    // drops B's list, the second empties A's, and the third removes A's empty list. The size left
    // over sets the next threshold in IgnoreCollision.
    std::erase_if(_ignored, [](const auto& entry) { return !Resolve(entry.first); });
    for (auto& [self, list] : _ignored) std::erase_if(list, [](uint64_t key) { return !Resolve(key); });
    std::erase_if(_ignored, [](const auto& entry) { return entry.second.empty(); });
    _ignoredAfterSweep = _ignored.size();
}

// ---- Tracking ----

void PhysicsSystem::Track(Rigidbody& body) { _bodies.push_back(body.GetHandle()); }
// The tracking lists hold handles, not pointers: an entry whose component has gone resolves to
// null and is skipped by the loops that walk them. Untracking something that is not listed does
// nothing.
void PhysicsSystem::Untrack(const Rigidbody& body) { std::erase(_bodies, body.GetHandle()); }
void PhysicsSystem::Track(CharacterController& controller) { _controllers.push_back(controller.GetHandle()); }
void PhysicsSystem::Untrack(const CharacterController& controller) { std::erase(_controllers, controller.GetHandle()); }
void PhysicsSystem::Track(WheelCollider& wheel) { _wheels.push_back(wheel.GetHandle()); }
void PhysicsSystem::Untrack(const WheelCollider& wheel) { std::erase(_wheels, wheel.GetHandle()); }

// ---- Moves owed ----

void PhysicsSystem::OweMove(Rigidbody& body) {
    // The flag keeps a body to one entry until SyncMoves clears it, however often it moves in
    // between.
    if (body._moveOwed) return;
    body._moveOwed = true;
    // Filed under the layer last applied by FollowLayers rather than the object's present one,
    // because the world goes on filtering the body by the applied layer until the next step.
    const int list = std::clamp(body._appliedLayer, 0, LayerCount - 1);
    _owedMoves[static_cast<size_t>(list)].push_back(KeyOf(body));
    _owedLists |= uint64_t{1} << list;
}

// Files the collider under the layer MovedLayer reports, or under AnyLayer when that is negative.
// A collider waiting in list 3 that now reports 5 is added to AnyLayer as well, and further moves
// then return at the first line, so it has at most two entries from this.
void PhysicsSystem::OweMove(Collider& collider) {
    if (collider._moveOwed && collider._owedList == AnyLayer) return;
    const int layer = collider.MovedLayer();
    int list = layer < 0 ? AnyLayer : std::clamp(layer, 0, LayerCount - 1);
    if (collider._moveOwed) {
        if (collider._owedList == list) return;
        // Moved again towards another body: it waits in both lists, and whichever is passed on first applies it.
        list = AnyLayer;
    }
    collider._moveOwed = true;
    collider._owedList = list;
    _owedMoves[static_cast<size_t>(list)].push_back(KeyOf(collider));
    // The bit marks the list as not empty, which lets SyncMoves skip idle lists without looking at
    // them.
    _owedLists |= uint64_t{1} << list;
}

// Passes on the owed moves that a read of these layers could notice. With mask 0b101 and moves
// owed in lists 0, 1 and AnyLayer, lists 0 and AnyLayer are passed on and list 1 keeps waiting.
// The mask is widened to 64 bits to make room for the AnyLayer bit.
void PhysicsSystem::SyncMoves(uint32_t layers) const {
    const uint64_t lists = (uint64_t{layers} | (uint64_t{1} << AnyLayer)) & _owedLists;
    // A query made while moves are being passed on comes back here and must return: a nested pass
    // would swap _passing while it is being walked.
    if (_syncing || lists == 0) return;
    _syncing = true;
    for (int list = 0; list <= AnyLayer; ++list) {
        if (!((lists >> list) & 1u)) continue;
        // Taken out first, so that a move owed while these pass theirs on waits for the next read. The two lists
        // trade places and both keep their room, so that a busy frame allocates nothing here.
        _passing.swap(_owedMoves[static_cast<size_t>(list)]);
        _owedLists &= ~(uint64_t{1} << list);
        for (uint64_t key : _passing) {
            if (Rigidbody* rb = RigidbodyOf(key)) {
                // A cleared flag means that this entry was already dealt with through another
                // list. The flag is cleared before the call below, so that a move made during that
                // call can be queued again.
                if (!rb->_moveOwed) continue;
                rb->_moveOwed = false;
                if (rb->_body) Lifecycle::Guard(*rb, "OnTransformChanged", [rb] { rb->PushPose(); });
            } else if (Collider* c = ColliderOf(key)) {
                if (!c->_moveOwed) continue;
                c->_moveOwed = false;
                Lifecycle::Guard(*c, "OnTransformChanged", [c] { c->ApplyMove(); });
            }
        }
        _passing.clear();
    }
    _syncing = false;
}

// ---- The step ----

void PhysicsSystem::Step(World&, float dt) {
    // Moves and layers must reach the world before it steps, or it would simulate old poses and
    // filters. Wheels act before the step as well, so that what they do counts in it.
    SyncMoves();
    FollowLayers();
    StepWheels(dt);
    _world.Step(dt);
    WriteBack();
    for (size_t i = 0; i < _controllers.size(); ++i)
        if (auto* c = static_cast<CharacterController*>(Tracked::Resolve(_controllers[i]))) c->RidePlatform();
    BreakJoints();
    DeliverContacts();
    DeliverTriggers();
}

// Takes its time from the world's clock, while Step is handed its own dt. The list is walked by
// index with its size read each turn, so a change to it during EndFrame cannot leave a dangling
// iterator.
void PhysicsSystem::Update(World& world) {
    const float dt = world.Time().DeltaTime();
    for (size_t i = 0; i < _controllers.size(); ++i)
        if (auto* c = static_cast<CharacterController*>(Tracked::Resolve(_controllers[i]))) c->EndFrame(dt);
}

void PhysicsSystem::StepWheels(float dt) {
    if (_wheels.empty()) return;
    // The weight a wheel carries is its body's shared out among the body's enabled wheels.
    std::vector<std::pair<WheelCollider*, Rigidbody*>> live;
    live.reserve(_wheels.size());
    for (Handle h : _wheels)
        if (auto* w = static_cast<WheelCollider*>(Tracked::Resolve(h))) live.emplace_back(w, w->AttachedRigidbody());
    // Four live wheels on one body are each told 4. Wheels whose handle no longer resolves are not
    // in the list, so they take no share. The bodies were read beforehand, so every count rests on
    // the same pairs.
    for (auto& [wheel, body] : live) {
        const auto sharing =
            std::count_if(live.begin(), live.end(), [b = body](const auto& p) { return p.second == b; });
        wheel->StepWheel(*this, dt, static_cast<int>(sharing));
    }
}

// Layers are compared once per step instead of being reported on change, so a new layer takes
// effect in the world at the next step.
void PhysicsSystem::FollowLayers() {
    auto follow = [this](const Object& o, BodyId body) {
        if (body && _world.IsValid(body) && _world.Layer(body) != o.Layer()) _world.SetLayer(body, o.Layer());
    };
    for (Handle h : _bodies) {
        auto* rb = static_cast<Rigidbody*>(Tracked::Resolve(h));
        // Comparing with the remembered layer spares most bodies a lookup in the world. The
        // remembered value also chooses the list in OweMove, so it must change together with the
        // world's.
        if (!rb || rb->GetObject().Layer() == rb->_appliedLayer) continue;
        rb->_appliedLayer = rb->GetObject().Layer();
        follow(rb->GetObject(), rb->_body);
    }
    // Controllers keep no remembered layer here, so each one's body is asked in the world every
    // step.
    for (Handle h : _controllers)
        if (auto* c = static_cast<CharacterController*>(Tracked::Resolve(h))) follow(c->GetObject(), c->Body());
}

// Copies the poses of the moved bodies to their objects, then puts back the bodies that asked for
// it through PutBack. Both passes gather handles and poses first and resolve each handle again
// just before writing, since moving one object can run code that removes another.
void PhysicsSystem::WriteBack() {
    struct Move {
        int depth;
        Handle body;
        Pose pose;
    };
    std::vector<Move> moves;
    for (BodyId body : _world.MovedBodies()) {
        Rigidbody* rb = RigidbodyOf(_world.Key(body));
        // The component may have taken a new body since; the pose of the old one must not be
        // written to it.
        if (!rb || rb->_body != body) continue;
        moves.push_back({rb->GetObject().Depth(), rb->GetHandle(), _world.GetPose(body)});
    }
    // Parents first, so that a child's pose is written after the parent it hangs from.
    std::stable_sort(moves.begin(), moves.end(), [](const Move& a, const Move& b) { return a.depth < b.depth; });
    _writingBack = true;
    for (const Move& m : moves)
        if (auto* rb = static_cast<Rigidbody*>(Tracked::Resolve(m.body)))
            rb->GetObject().MoveWithBody(m.pose.position, m.pose.rotation);
    // Checked after the first pass, so requests made during that pass are met in this same call.
    // The poses are read from the world again, not reused from above.
    if (!_putBack.empty()) {
        // Upper ones first: putting one back moves those below it again.
        moves.clear();
        for (Handle h : _putBack)
            if (auto* rb = static_cast<Rigidbody*>(Tracked::Resolve(h)); rb && _world.IsValid(rb->_body))
                moves.push_back({rb->GetObject().Depth(), h, _world.GetPose(rb->_body)});
        std::stable_sort(moves.begin(), moves.end(), [](const Move& a, const Move& b) { return a.depth < b.depth; });
        _puttingBack = true;
        for (const Move& m : moves)
            if (auto* rb = static_cast<Rigidbody*>(Tracked::Resolve(m.body)))
                rb->GetObject().SetPositionAndRotation(m.pose.position, m.pose.rotation);
        _puttingBack = false;
        _putBack.clear();
    }
    _writingBack = false;
}

// Lists a body once for the next put-back pass. Requests made during that pass are refused,
// because putting a parent back moves its children and their requests would otherwise grow the
// list while it is being worked off.
void PhysicsSystem::PutBack(Rigidbody& body) {
    if (_puttingBack || std::find(_putBack.begin(), _putBack.end(), body.GetHandle()) != _putBack.end()) return;
    _putBack.push_back(body.GetHandle());
}

void PhysicsSystem::BreakJoints() {
    // Copied, so that whatever Broken does to the world's joints cannot disturb the loop.
    std::vector<JointBreakEvent> broken = _world.BrokenJoints();
    // A joint's key has no kind bit of its own to test, hence the dynamic_cast, which also yields
    // null for a joint that has gone.
    for (const JointBreakEvent& e : broken)
        if (auto* j = dynamic_cast<Joint*>(Resolve(e.key))) j->Broken(e.load);
}

namespace {

// Calls a hook on every created component of an object, by index: handlers add and remove things.
template <class F>
void Deliver(Handle objectHandle, std::string_view hook, F&& call) {
    for (int i = 0;; ++i) {
        // Resolved again on every turn, since the handler just called may have destroyed the
        // object or changed its number of components.
        auto* o = static_cast<Object*>(Tracked::Resolve(objectHandle));
        if (!o || o->IsDestroying() || i >= o->ComponentCount()) return;
        Component& c = o->ComponentAt(i);
        if ((c.HookMask() & hooks::Contacts) && c.Awoken() && c.IsAlive()) Lifecycle::Guard(c, hook, [&] { call(c); });
    }
}

// The objects that hear about a collider: its own, and its body's when that is another.
struct Listeners {
    // A collider on a child of its body gives two handles, its own object first. When both sit on
    // the same object only one is kept, or its hooks would run twice for one event. With neither,
    // the range is empty.
    Listeners(const Collider* collider, const Rigidbody* body) {
        if (collider) objects[count++] = collider->GetObject().GetHandle();
        if (body && (!collider || &body->GetObject() != &collider->GetObject()))
            objects[count++] = body->GetObject().GetHandle();
    }
    const Handle* begin() const { return objects; }
    const Handle* end() const { return objects + count; }
    Handle objects[2];
    int count = 0;
};

// Whether any component of those objects takes contacts or triggers.
bool Heard(const Listeners& objects) {
    for (Handle h : objects)
        if (auto* o = static_cast<Object*>(Tracked::Resolve(h)); o && (o->ComponentHooks() & hooks::Contacts))
            return true;
    return false;
}

using ContactHook = void (Component::*)(const Collision&);
using TriggerHook = void (Component::*)(Collider&);

// The names go with the member pointers so that Lifecycle::Guard is told which hook is running.
struct PhaseHooks {
    ContactHook contact;
    TriggerHook trigger;
    const char* contactName;
    const char* triggerName;
};

PhaseHooks HooksOf(EventPhase phase) {
    switch (phase) {
        case EventPhase::Begin:
            return {&Component::OnCollisionEnter, &Component::OnTriggerEnter, "OnCollisionEnter", "OnTriggerEnter"};
        case EventPhase::Stay:
            return {&Component::OnCollisionStay, &Component::OnTriggerStay, "OnCollisionStay", "OnTriggerStay"};
        // End shares the return below the switch, so the function has a result on every path.
        case EventPhase::End:
            break;
    }
    return {&Component::OnCollisionExit, &Component::OnTriggerExit, "OnCollisionExit", "OnTriggerExit"};
}

}  // namespace

void PhysicsSystem::DeliverContacts() {
    // The world's lists change only in its step, so handlers that add and remove bodies leave them be.
    const std::vector<ContactEvent>& events = _world.Contacts();
    std::vector<ContactInfo> sideA, sideB;
    for (size_t i = 0; i < events.size(); ++i) {
        const ContactEvent& e = events[i];
        Collider* ca = ColliderOf(e.colliderKeyA);
        Collider* cb = ColliderOf(e.colliderKeyB);
        Rigidbody* ra = RigidbodyOf(e.keyA);
        Rigidbody* rb = RigidbodyOf(e.keyB);
        // Most pairs of a pile are limb on limb or limb on ground, where nobody listens: their points are not
        // gathered at all.
        if (!Heard(Listeners(ca, ra)) && !Heard(Listeners(cb, rb))) continue;
        sideA.clear();
        sideB.clear();
        // Most points of a pair are between its first two colliders; others are looked up.
        auto colliderOf = [&](ColliderId id, ColliderId first, Collider* known) -> Collider* {
            // A shape that has gone since the step gives null, so a point can carry a null
            // collider, and handlers have to allow for that.
            if (id == first) return known;
            return _world.IsValid(id) ? ColliderOf(_world.ColliderKey(id)) : nullptr;
        };
        // The world's points stay put until its next step, whatever the handlers do.
        for (const ContactPoint& p : _world.Points(e)) {
            Collider* pa = colliderOf(p.colliderA, e.colliderA, ca);
            Collider* pb = colliderOf(p.colliderB, e.colliderB, cb);
            // Each side reads the points from its own view, its own collider first. A normal of
            // (0, 1, 0) for the first side is (0, -1, 0) for the second.
            sideA.push_back({p.point, p.normal, p.separation, p.impulse, pa, pb});
            sideB.push_back({p.point, -p.normal, p.separation, p.impulse, pb, pa});
        }
        const PhaseHooks hooks = HooksOf(e.phase);
        // The body's object stands for the whole when there is one, even if the collider that
        // touched sits on a child.
        auto objectOf = [](Collider* c, Rigidbody* r) { return r ? &r->GetObject() : c ? &c->GetObject() : nullptr; };
        // A side whose collider has gone hears nothing, but the other side is still told, with
        // null for what is missing. That is how an exit can arrive for something already
        // destroyed.
        if (ca) {
            // The signs are mirrored between the sides: an event velocity of (0, -3, 0) reaches
            // the first side as (0, 3, 0) and the second unchanged, while the impulse is negated
            // for the second side instead.
            const Collision forA{cb, rb, objectOf(cb, rb), ca, -e.relativeVelocity, e.impulse, sideA};
            for (Handle o : Listeners(ca, ra))
                Deliver(o, hooks.contactName, [&](Component& c) { (c.*hooks.contact)(forA); });
        }
        // The first side's handlers may have removed the second side.
        cb = ColliderOf(e.colliderKeyB);
        rb = RigidbodyOf(e.keyB);
        ca = ColliderOf(e.colliderKeyA);
        ra = RigidbodyOf(e.keyA);
        if (cb) {
            const Collision forB{ca, ra, objectOf(ca, ra), cb, e.relativeVelocity, -e.impulse, sideB};
            for (Handle o : Listeners(cb, rb))
                Deliver(o, hooks.contactName, [&](Component& c) { (c.*hooks.contact)(forB); });
        }
    }
}

void PhysicsSystem::DeliverTriggers() {
    const std::vector<TriggerEvent>& events = _world.Triggers();
    for (size_t i = 0; i < events.size(); ++i) {
        const TriggerEvent& e = events[i];
        const PhaseHooks hooks = HooksOf(e.phase);
        // Both sides hear of the event, each being given the other's collider. The keys are
        // resolved again for the second side, as the first side's handlers may have destroyed
        // something.
        for (int side = 0; side < 2; ++side) {
            Collider* self = ColliderOf(side == 0 ? e.triggerKey : e.otherKey);
            Collider* other = ColliderOf(side == 0 ? e.otherKey : e.triggerKey);
            Rigidbody* body = RigidbodyOf(side == 0 ? e.triggerBodyKey : e.otherBodyKey);
            // Stricter than contacts: the hook takes a reference, so an event with either collider
            // gone reaches nobody.
            if (!self || !other) continue;
            const Handle otherHandle = other->GetHandle();
            for (Handle o : Listeners(self, body))
                Deliver(o, hooks.triggerName, [&](Component& c) {
                    // Looked up for each component, because an earlier handler of this same event
                    // may have destroyed the other collider.
                    if (auto* live = static_cast<Collider*>(Tracked::Resolve(otherHandle))) (c.*hooks.trigger)(*live);
                });
        }
    }
}

// ---- Queries ----

RaycastHit PhysicsSystem::Convert(const RayHit& hit) const {
    // Either pointer can be null: a hit on something without a Rigidbody has a body key that does
    // not carry the rigidbody bit.
    return {ColliderOf(hit.colliderKey), RigidbodyOf(hit.bodyKey), hit.point, hit.normal, hit.distance};
}

std::optional<RaycastHit> PhysicsSystem::Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                                                 TriggerRule triggers, const Rigidbody* skip) const {
    // Only moves that could matter to this mask are passed on first, so the ray meets objects
    // where their transforms are now, while moves on other layers go on waiting. The other queries
    // begin the same way.
    SyncMoves(layerMask);
    // An empty BodyId stands for skipping nothing.
    auto hit = _world.Raycast(origin, direction, maxDistance, {layerMask, triggers}, skip ? skip->Id() : BodyId{});
    if (!hit) return std::nullopt;
    return Convert(*hit);
}

std::optional<RaycastHit> PhysicsSystem::Linecast(Vec3 from, Vec3 to, uint32_t layerMask, TriggerRule triggers) const {
    SyncMoves(layerMask);
    auto hit = _world.Linecast(from, to, {layerMask, triggers});
    if (!hit) return std::nullopt;
    return Convert(*hit);
}

std::vector<RaycastHit> PhysicsSystem::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                                                  TriggerRule triggers) const {
    SyncMoves(layerMask);
    std::vector<RaycastHit> out;
    for (const RayHit& h : _world.RaycastAll(origin, direction, maxDistance, {layerMask, triggers}))
        out.push_back(Convert(h));
    return out;
}

std::optional<RaycastHit> PhysicsSystem::SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                                    uint32_t layerMask, TriggerRule triggers,
                                                    const Rigidbody* skip) const {
    SyncMoves(layerMask);
    auto hit =
        _world.SphereCast(origin, radius, direction, maxDistance, {layerMask, triggers}, skip ? skip->Id() : BodyId{});
    if (!hit) return std::nullopt;
    return Convert(*hit);
}

namespace {
// Turns shape ids into components. Ids whose key no longer resolves are dropped, so the result can
// be shorter than the list and holds no nulls.
std::vector<Collider*> Components(const PhysicsWorld& w, const std::vector<ColliderId>& ids) {
    std::vector<Collider*> out;
    for (ColliderId id : ids)
        if (Collider* c = PhysicsSystem::ColliderOf(w.ColliderKey(id))) out.push_back(c);
    return out;
}
}  // namespace

std::vector<Collider*> PhysicsSystem::OverlapSphere(Vec3 centre, float radius, uint32_t layerMask,
                                                    TriggerRule triggers) const {
    SyncMoves(layerMask);
    return Components(_world, _world.OverlapSphere(centre, radius, {layerMask, triggers}));
}

bool PhysicsSystem::CheckSphere(Vec3 centre, float radius, uint32_t layerMask, TriggerRule triggers) const {
    SyncMoves(layerMask);
    // The world's own answer is enough here, so no component is looked up and no list of them is
    // built, unlike in OverlapSphere.
    return _world.CheckSphere(centre, radius, {layerMask, triggers});
}

std::vector<Collider*> PhysicsSystem::OverlapBox(Vec3 centre, Vec3 halfExtents, Quat rotation, uint32_t layerMask,
                                                 TriggerRule triggers) const {
    SyncMoves(layerMask);
    return Components(_world, _world.OverlapBox(centre, halfExtents, rotation, {layerMask, triggers}));
}

}  // namespace engine
