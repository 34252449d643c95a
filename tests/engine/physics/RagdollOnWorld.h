#pragma once
// Builds ground, bodies of a few shapes and the yardstick's ragdoll straight on a PhysicsWorld, and measures how far
// the ragdoll's joints stand open.

#include <array>
#include <initializer_list>
#include <utility>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Yardstick.h"

namespace enginetest {

struct WorldRagdoll {
    std::array<engine::BodyId, engine::yardstick::LimbCount> limbs{};
    // Each joint's anchor in its own limb and in its parent, for measuring the gap.
    std::array<engine::Vec3, engine::yardstick::LimbCount> anchor{}, parentAnchor{};
};

// A static slab whose top lies at height 0.
inline engine::BodyId AddGround(engine::PhysicsWorld& w, float halfWidth) {
    using namespace engine;
    BodyDesc ground;
    ground.kind = BodyKind::Static;
    ground.pose.position = {0, -0.5f, 0};
    ColliderDesc c;
    c.shape = ShapeDesc::Box({halfWidth, 0.5f, halfWidth});
    const BodyId body = w.CreateBody(ground);
    w.AddCollider(body, c);
    return body;
}

// A body of the given kind with a shape at each local position, all of them triggers or none.
inline engine::BodyId AddBody(engine::PhysicsWorld& w, engine::BodyKind kind, engine::Vec3 at,
                              std::initializer_list<std::pair<engine::ShapeDesc, engine::Vec3>> shapes,
                              bool trigger = false) {
    using namespace engine;
    BodyDesc d;
    d.kind = kind;
    d.pose.position = at;
    const BodyId b = w.CreateBody(d);
    for (const auto& [shape, local] : shapes) {
        ColliderDesc c;
        c.shape = shape;
        c.local.position = local;
        c.trigger = trigger;
        w.AddCollider(b, c);
    }
    return b;
}

inline WorldRagdoll AddRagdoll(engine::PhysicsWorld& w, const engine::Pose& pose, float sleepThreshold = 0.005f) {
    using namespace engine;
    WorldRagdoll r;
    const auto& limbs = yardstick::RagdollLimbs();
    for (int i = 0; i < yardstick::LimbCount; ++i) {
        const yardstick::Limb& l = limbs[static_cast<size_t>(i)];
        BodyDesc d;
        d.pose = {pose.position + pose.rotation * l.centre, pose.rotation};
        d.mass = l.mass;
        d.sleepThreshold = sleepThreshold;
        d.continuous = true;
        r.limbs[static_cast<size_t>(i)] = w.CreateBody(d);
        ColliderDesc c;
        c.shape = ShapeDesc::Capsule(l.radius, l.height, l.axis);
        w.AddCollider(r.limbs[static_cast<size_t>(i)], c);
        if (l.parent < 0) continue;
        const yardstick::Limb& p = limbs[static_cast<size_t>(l.parent)];
        JointDesc j;
        j.kind = l.joint;
        j.body = r.limbs[static_cast<size_t>(i)];
        j.connected = r.limbs[static_cast<size_t>(l.parent)];
        j.anchor = l.jointAt - l.centre;
        j.autoConnectedAnchor = false;
        j.connectedAnchor = l.jointAt - p.centre;
        j.axis = l.jointAxis;
        j.swingAxis = {0, 0, 1};
        j.useLimits = true;
        j.lowAngle = l.low;
        j.highAngle = l.high;
        j.lowTwist = l.low;
        j.highTwist = l.high;
        j.swing1 = l.swing1;
        j.swing2 = l.swing2;
        // More iterations on the joints keep limbs under a pile closed.
        j.solverIterations = 20;
        w.CreateJoint(j);
        r.anchor[static_cast<size_t>(i)] = j.anchor;
        r.parentAnchor[static_cast<size_t>(i)] = j.connectedAnchor;
    }
    return r;
}

// The widest gap between a joint's two anchors, in metres.
inline float WidestJointGap(const engine::PhysicsWorld& w, const WorldRagdoll& r) {
    const auto& limbs = engine::yardstick::RagdollLimbs();
    float widest = 0.0f;
    for (int i = 1; i < engine::yardstick::LimbCount; ++i) {
        const auto a = w.GetPose(r.limbs[static_cast<size_t>(i)]);
        const auto b = w.GetPose(r.limbs[static_cast<size_t>(limbs[static_cast<size_t>(i)].parent)]);
        const engine::Vec3 pa = a.position + a.rotation * r.anchor[static_cast<size_t>(i)];
        const engine::Vec3 pb = b.position + b.rotation * r.parentAnchor[static_cast<size_t>(i)];
        widest = std::max(widest, glm::distance(pa, pb));
    }
    return widest;
}

}  // namespace enginetest
