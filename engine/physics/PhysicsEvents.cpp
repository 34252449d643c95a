// After each step: drag, settling, contacts, triggers and joint loads.

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"

namespace engine {

namespace detail {

namespace {

// Points this close count as touching (Bullet keeps them a little longer).
constexpr float ContactOffset = 0.01f;
// A body that stays this near one place this long has stopped travelling, and is damped so that piles settle.
constexpr float SettleRadius = 0.1f;
constexpr float SettleDelay = 0.5f;
constexpr float CreepRadius = 0.25f;
constexpr float CreepDelay = 1.5f;
constexpr float SettleDrag = 10.0f;
// Angular drag of a body touching something.
constexpr float ContactTurnDrag = 6.0f;
// Radians per second that a settled body may still turn and yet fall asleep.
constexpr float SettledTurnRate = 2.0f;
constexpr uint32_t NoEvent = UINT32_MAX;

float Keep(float rate, float dt) { return 1.0f / (1.0f + rate * dt); }

}  // namespace

void PhysicsWorldImpl::ApplyDrag(float dt) {
    for (uint32_t i = 0; i < motions.size(); ++i) {
        if (motions[i] != Motion::Dynamic) continue;
        BodyRecord& b = bodies[i];
        if (!b.rigid->isActive()) continue;
        float linear = Keep(b.desc.drag, dt);
        float angular = Keep(b.desc.angularDrag, dt);
        // Touching something, a body turns less freely: round limbs would otherwise roll on and buzz in place.
        // Done here rather than as rolling friction in the solver, which costs it three more rows a point.
        if (b.touching) angular *= Keep(ContactTurnDrag, dt);
        b.touching = false;
        if (b.desc.sleepThreshold > 0.0f) {
            if (glm::distance(b.current.position, b.settleAnchor) > SettleRadius) {
                b.settleAnchor = b.current.position;
                b.stillTime = 0.0f;
            } else {
                b.stillTime += dt;
            }
            // Creeping: slow, but never still for long. Over a longer while it has not travelled either, and a
            // dense pile creeps so unless it is damped.
            if (glm::distance(b.current.position, b.creepAnchor) > CreepRadius) {
                b.creepAnchor = b.current.position;
                b.creepTime = 0.0f;
            } else {
                b.creepTime += dt;
            }
            const float speed = std::sqrt(2.0f * b.desc.sleepThreshold);
            if (b.stillTime >= SettleDelay || b.creepTime >= CreepDelay) {
                linear *= Keep(SettleDrag, dt);
                angular *= Keep(SettleDrag, dt);
                // Rocking in place does not keep a settled body awake: only travelling does.
                b.rigid->setSleepingThresholds(speed, SettledTurnRate);
            } else {
                b.rigid->setSleepingThresholds(speed, speed * 3.0f);
            }
        }
        if (linear < 1.0f) b.rigid->setLinearVelocity(b.rigid->getLinearVelocity() * linear);
        if (angular < 1.0f) b.rigid->setAngularVelocity(b.rigid->getAngularVelocity() * angular);
    }
}

void PhysicsWorldImpl::FindManifoldsWithPoints() {
    manifoldsWithPoints.clear();
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i)
        if (dispatcher.getManifoldByIndexInternal(i)->getNumContacts() > 0) manifoldsWithPoints.push_back(i);
}

void PhysicsWorldImpl::CollectContacts() {
    ++contactStamp;
    touchingManifolds.clear();
    eventStates.clear();
    // First the pairs and how many points each has, then the points, so that each pair's points lie together.
    for (const int i : manifoldsWithPoints) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (o0->getUserIndex2() != NotATrigger || o1->getUserIndex2() != NotATrigger) continue;
        if (!o0->hasContactResponse() || !o1->hasContactResponse()) continue;
        uint32_t touching = 0;
        for (int p = 0; p < n; ++p) touching += m->getContactPoint(p).getDistance() <= ContactOffset;
        if (touching == 0) continue;

        // A is the body in the lower slot, so that a pair reads the same from every manifold.
        const bool swap = o0->getUserIndex() > o1->getUserIndex();
        const uint32_t ia = static_cast<uint32_t>((swap ? o1 : o0)->getUserIndex());
        const uint32_t ib = static_cast<uint32_t>((swap ? o0 : o1)->getUserIndex());
        const uint64_t key = PairKey(ia, ib);
        auto [slot, inserted] = contactPairs.try_emplace(key);
        PairState& state = slot->second;
        if (state.seen != contactStamp) {
            // The pair's first manifold this step. Pairs left from the last step are the ones still listed.
            const uint32_t epoch = bodies[ia].epoch * 0x9e3779b1u + bodies[ib].epoch;
            const bool known = !inserted && state.epoch == epoch;
            state.key = key;
            state.epoch = epoch;
            state.seen = contactStamp;
            state.event = NoEvent;
            // A sleeping pair goes on touching without a word.
            if (known && !o0->isActive() && !o1->isActive()) continue;
            ContactEvent e;
            e.phase = known ? EventPhase::Stay : EventPhase::Begin;
            e.a = BodyHandle(ia);
            e.b = BodyHandle(ib);
            e.keyA = bodies[ia].desc.key;
            e.keyB = bodies[ib].desc.key;
            state.event = static_cast<uint32_t>(contacts.size());
            contacts.push_back(e);
            eventStates.push_back(&state);
        }
        if (state.event == NoEvent) continue;
        contacts[state.event].pointCount += touching;
        touchingManifolds.push_back({i, state.event});
    }
    uint32_t first = 0;
    for (ContactEvent& e : contacts) {
        e.firstPoint = first;
        first += e.pointCount;
        e.pointCount = 0;
    }
    points.resize(first);
    for (const auto& [manifold, event] : touchingManifolds) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(manifold);
        ContactEvent& e = contacts[event];
        const bool swap = m->getBody0()->getUserIndex() > m->getBody1()->getUserIndex();
        const btCollisionObject* oa = swap ? m->getBody1() : m->getBody0();
        const btCollisionObject* ob = swap ? m->getBody0() : m->getBody1();
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& cp = m->getContactPoint(p);
            if (cp.getDistance() > ContactOffset) continue;
            ContactPoint& point = points[e.firstPoint + e.pointCount];
            point.point = ToVec(swap ? cp.getPositionWorldOnA() : cp.getPositionWorldOnB());
            point.normal = ToVec(swap ? -cp.m_normalWorldOnB : cp.m_normalWorldOnB);
            point.separation = cp.getDistance();
            point.impulse = cp.getAppliedImpulse();
            const uint32_t ca = ColliderOf(oa, swap ? cp.m_index1 : cp.m_index0);
            const uint32_t cb = ColliderOf(ob, swap ? cp.m_index0 : cp.m_index1);
            point.colliderA = ca != UINT32_MAX ? ColliderHandle(ca) : ColliderId{};
            point.colliderB = cb != UINT32_MAX ? ColliderHandle(cb) : ColliderId{};
            if (e.pointCount == 0) {
                e.colliderA = point.colliderA;
                e.colliderB = point.colliderB;
                e.colliderKeyA = ca != UINT32_MAX ? colliders[ca].desc.key : 0;
                e.colliderKeyB = cb != UINT32_MAX ? colliders[cb].desc.key : 0;
                const btVector3 at = ToBt(point.point);
                auto before = [&](const btCollisionObject* o) {
                    const BodyRecord& body = bodies[static_cast<uint32_t>(o->getUserIndex())];
                    if (body.desc.kind == BodyKind::Static) return btVector3(0, 0, 0);
                    const btVector3 arm = at - body.rigid->getCenterOfMassPosition();
                    return body.linearBefore + body.angularBefore.cross(arm);
                };
                e.relativeVelocity = ToVec(before(oa) - before(ob));
            }
            e.impulse += point.normal * point.impulse;
            ++e.pointCount;
        }
    }
    for (size_t k = 0; k < eventStates.size(); ++k) {
        const ContactEvent& e = contacts[k];
        eventStates[k]->last = e;
        bodies[e.a.index].touching = bodies[e.b.index].touching = true;
    }
    // Pairs not met this step have parted.
    for (auto it = contactPairs.begin(); it != contactPairs.end();) {
        if (it->second.seen == contactStamp) {
            ++it;
            continue;
        }
        ContactEvent e = it->second.last;
        e.phase = EventPhase::End;
        e.firstPoint = static_cast<uint32_t>(points.size());
        e.pointCount = 0;
        e.impulse = Vec3{0.0f};
        contacts.push_back(e);
        it = contactPairs.erase(it);
    }
}

void PhysicsWorldImpl::CollectTriggers() {
    nextTriggerPairs.clear();
    for (const int i : manifoldsWithPoints) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (o0->getUserIndex2() == NotATrigger && o1->getUserIndex2() == NotATrigger) continue;
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& cp = m->getContactPoint(p);
            if (cp.getDistance() > 0.0f) continue;
            uint32_t c0 = ColliderOf(o0, cp.m_index0);
            uint32_t c1 = ColliderOf(o1, cp.m_index1);
            if (c0 == UINT32_MAX || c1 == UINT32_MAX) continue;
            // The trigger goes first; two triggers go in slot order.
            const bool t0 = o0->getUserIndex2() != NotATrigger, t1 = o1->getUserIndex2() != NotATrigger;
            if ((t0 && t1 && c0 > c1) || (!t0 && t1)) std::swap(c0, c1);
            const uint64_t key = (uint64_t{c0} << 32) | c1;
            if (nextTriggerPairs.contains(key)) continue;
            const uint32_t epoch = colliders[c0].epoch * 0x9e3779b1u + colliders[c1].epoch;
            const auto previous = triggerPairs.find(key);
            const bool known = previous != triggerPairs.end() && previous->second.epoch == epoch;
            TriggerEvent e;
            e.phase = known ? EventPhase::Stay : EventPhase::Begin;
            e.trigger = ColliderHandle(c0);
            e.other = ColliderHandle(c1);
            e.triggerBody = BodyHandle(colliders[c0].body);
            e.otherBody = BodyHandle(colliders[c1].body);
            e.triggerKey = colliders[c0].desc.key;
            e.otherKey = colliders[c1].desc.key;
            e.triggerBodyKey = bodies[colliders[c0].body].desc.key;
            e.otherBodyKey = bodies[colliders[c1].body].desc.key;
            triggers.push_back(e);
            PairState& state = nextTriggerPairs[key];
            state.key = key;
            state.epoch = epoch;
            state.lastTrigger = e;
        }
    }
    for (const auto& [key, state] : triggerPairs) {
        if (nextTriggerPairs.contains(key)) continue;
        TriggerEvent e = state.lastTrigger;
        e.phase = EventPhase::End;
        triggers.push_back(e);
    }
    std::swap(triggerPairs, nextTriggerPairs);
}

void PhysicsWorldImpl::CheckJoints(float) {
    for (uint32_t i = 0; i < joints.Capacity(); ++i) {
        JointRecord& j = joints[i];
        if (!j.alive || !j.constraint) continue;
        j.force = ToVec(j.feedback->m_appliedForceBodyA);
        const float load = glm::length(j.force);
        if (load > j.desc.breakForce) {
            broken.push_back({{i, j.generation}, j.desc.key, load});
            DestroyJointAt(i);
        }
    }
}

}  // namespace detail

const std::vector<ContactEvent>& PhysicsWorld::Contacts() const { return _impl->contacts; }

std::span<const ContactPoint> PhysicsWorld::Points(const ContactEvent& contact) const {
    const auto& points = _impl->points;
    if (contact.firstPoint >= points.size()) return {};
    const size_t count = std::min<size_t>(contact.pointCount, points.size() - contact.firstPoint);
    return {points.data() + contact.firstPoint, count};
}

const std::vector<TriggerEvent>& PhysicsWorld::Triggers() const { return _impl->triggers; }
const std::vector<JointBreakEvent>& PhysicsWorld::BrokenJoints() const { return _impl->broken; }

}  // namespace engine
