// Joints: frames from anchors and axes, rebuilt when a body's scale or centre of mass changes.

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/DistanceLimit.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"

namespace engine {

using detail::ToBt;
using detail::ToVec;
using Impl = detail::PhysicsWorldImpl;

namespace detail {

namespace {

// Takes a unit vector and crosses it with a world axis that is not nearly parallel to it, since
// parallel vectors have a zero cross product. For v = (1, 0, 0), x is not below 0.9, so Up is
// used.
Vec3 AnyPerpendicular(Vec3 v) {
    const Vec3 other = std::abs(v.x) < 0.9f ? math::Right : math::Up;
    return math::Normalized(glm::cross(v, other));
}

// The joint's own frame in the body: hinges turn about its Z, ragdoll joints twist about its X.
Quat FrameRotation(const JointDesc& d) {
    Vec3 axis = math::Normalized(d.axis);
    // A zero axis would give a matrix with zero columns, which is no rotation, so the joint falls
    // back to Right.
    if (axis == Vec3{0.0f}) axis = math::Right;
    Vec3 x, y, z;
    if (d.kind == JointKind::Hinge) {
        z = axis;
        x = AnyPerpendicular(z);
        y = glm::cross(z, x);
    } else {
        x = axis;
        // Takes out the part of swingAxis that lies along the twist axis, leaving Z square to X.
        // When swingAxis is zero or parallel to the axis nothing is left, and the next line picks
        // a perpendicular.
        z = math::Normalized(d.swingAxis - x * glm::dot(d.swingAxis, x));
        if (z == Vec3{0.0f}) z = AnyPerpendicular(x);
        y = glm::cross(z, x);
    }
    return glm::quat_cast(Mat3(x, y, z));
}

struct Frames {
    btTransform a, b;
};

// Gives the joint's frame as each body sees it. Bullet measures these frames from the centre of
// mass, so the scaled anchors have com taken off. Without a connected body, connectedAnchor is
// already a world point and is used as it is.
Frames JointFrames(const PhysicsWorldImpl& w, const JointRecord& j) {
    const BodyRecord& a = w.bodies[j.desc.body.index];
    const Quat rotation = FrameRotation(j.desc);
    Frames f;
    f.a = btTransform(ToBt(rotation), ToBt(j.desc.anchor * SafeScale(a.desc.scale) - a.com));
    Vec3 pivotB = j.desc.connectedAnchor;
    if (w.bodies.Holds(j.desc.connected.index, j.desc.connected.generation)) {
        const BodyRecord& b = w.bodies[j.desc.connected.index];
        pivotB = pivotB * SafeScale(b.desc.scale) - b.com;
    }
    // connectedRotation was stored by CreateJoint and is not read from the present pose, so
    // rebuilding a bent joint keeps its original rest pose.
    Quat rotationB = j.connectedRotation * rotation;
    if (j.desc.kind == JointKind::Ragdoll) {
        // Bullet's twist limit is symmetric: turn the connected frame so that the range's middle is its zero.
        const float middle = 0.5f * (j.desc.lowTwist + j.desc.highTwist);
        // A range of -20 to 70 has its middle at 25; BuildJoint then sets the limit to half the
        // width, 45 to either side. The two must change together.
        rotationB = rotationB * math::AngleAxis(-middle, math::Right);
    }
    f.b = btTransform(ToBt(rotationB), ToBt(pivotB));
    return f;
}

float Radians(float degrees) { return degrees * math::Deg2Rad; }

}  // namespace

// Builds the Bullet constraint from the stored desc, for a new joint and again for one that
// already has a constraint. The record, its index and its generation stay the same, so a JointId
// outlives a rebuild.
void PhysicsWorldImpl::BuildJoint(uint32_t index) {
    JointRecord& j = joints[index];
    if (j.constraint) {
        // The world keeps a bare pointer to the constraint, so it has to be removed there before
        // the constraint is destroyed.
        world->removeConstraint(j.constraint.get());
        j.constraint.reset();
    }
    btRigidBody& a = *bodies[j.desc.body.index].rigid;
    const bool connected = bodies.Holds(j.desc.connected.index, j.desc.connected.generation);
    // Bullet's shared fixed body rests at the world origin without rotation, so frame B for a
    // joint to the world is simply in world space.
    btRigidBody& b = connected ? *bodies[j.desc.connected.index].rigid : btTypedConstraint::getFixedBody();
    const Frames f = JointFrames(*this, j);
    switch (j.desc.kind) {
        case JointKind::Fixed:
            j.constraint = std::make_unique<btFixedConstraint>(a, b, f.a, f.b);
            break;
        case JointKind::Ball:
            j.constraint = std::make_unique<btPoint2PointConstraint>(a, b, f.a.getOrigin(), f.b.getOrigin());
            break;
        case JointKind::Hinge: {
            auto hinge = std::make_unique<btHingeConstraint>(a, b, f.a, f.b, false);
            if (j.desc.useLimits) {
                // Bullet takes a low limit above the high one to mean no limit at all, so angles
                // given in reverse are put in order: 60 and -10 become -10 to 60.
                hinge->setLimit(Radians(std::min(j.desc.lowAngle, j.desc.highAngle)),
                                Radians(std::max(j.desc.lowAngle, j.desc.highAngle)));
            }
            j.constraint = std::move(hinge);
            break;
        }
        case JointKind::Ragdoll: {
            auto cone = std::make_unique<btConeTwistConstraint>(a, b, f.a, f.b);
            const float twist = 0.5f * std::abs(j.desc.highTwist - j.desc.lowTwist);
            cone->setLimit(Radians(std::max(0.0f, j.desc.swing1)), Radians(std::max(0.0f, j.desc.swing2)),
                           Radians(twist));
            j.constraint = std::move(cone);
            break;
        }
        case JointKind::Distance:
            j.constraint = std::make_unique<DistanceLimit>(a, b, f.a.getOrigin(), f.b.getOrigin(),
                                                           std::max(0.0f, j.desc.maxDistance));
            break;
    }
    // Bullet writes the load through a plain pointer, so the record owns the feedback and a
    // rebuild uses the same object again. CheckJoints reads it after the step.
    if (!j.feedback) j.feedback = std::make_unique<btJointFeedback>();
    *j.feedback = btJointFeedback{};
    j.constraint->setJointFeedback(j.feedback.get());
    if (j.desc.solverIterations > 0) j.constraint->setOverrideNumSolverIterations(j.desc.solverIterations);
    // Bullet's flag says whether to disable collisions between the two bodies, the opposite of
    // collideConnected, hence the negation.
    world->addConstraint(j.constraint.get(), !j.desc.collideConnected);
    // A sleeping body is not solved, so it would ignore the new joint until something else woke
    // it.
    a.activate(true);
    if (connected) b.activate(true);
}

// Shared by DestroyJoint and CheckJoints. The constraint leaves the world and the index leaves
// both bodies' lists before the slot is released, so neither a body nor Bullet still refers to it
// afterwards.
void PhysicsWorldImpl::DestroyJointAt(uint32_t index) {
    JointRecord& j = joints[index];
    if (j.constraint) world->removeConstraint(j.constraint.get());
    for (BodyId id : {j.desc.body, j.desc.connected}) {
        // Skips an empty connected handle and a body that is already gone, whose slot may now hold
        // another body.
        if (!bodies.Holds(id.index, id.generation)) continue;
        auto& list = bodies[id.index].joints;
        list.erase(std::remove(list.begin(), list.end(), index), list.end());
        if (bodies[id.index].desc.kind == BodyKind::Dynamic) bodies[id.index].rigid->activate(true);
    }
    joints.Release(index);
}

}  // namespace detail

JointId PhysicsWorld::CreateJoint(const JointDesc& desc) {
    auto& w = *_impl;
    auto& a = w.Body(desc.body);
    const bool connected = !desc.connected.IsNone();
    // Below, the connected body is reached by index alone, so its handle goes through Body first.
    if (connected) w.Body(desc.connected);
    if (connected && desc.connected == desc.body) {
        Log::Error("physics: a joint cannot join a body to itself");
        return {};
    }
    if (!Impl::Finite(desc.anchor, "CreateJoint") || !Impl::Finite(desc.connectedAnchor, "CreateJoint") ||
        !Impl::Finite(desc.axis, "CreateJoint") || !Impl::Finite(desc.swingAxis, "CreateJoint")) {
        return {};
    }
    // The slot is taken only after the refusals above, so a refused joint leaves no half-filled
    // record behind.
    const uint32_t index = w.joints.Acquire();
    auto& j = w.joints[index];
    j.desc = desc;
    const Quat bodyRotation = a.current.rotation;
    if (connected) {
        const auto& b = w.bodies[desc.connected.index];
        // A's rotation as seen from B. JointFrames multiplies it by the joint's rotation, so in
        // the world both frames coincide at creation, and the present pose becomes the rest pose.
        j.connectedRotation = glm::inverse(b.current.rotation) * bodyRotation;
        if (desc.autoConnectedAnchor) {
            // Finds where A's anchor is in the world, then expresses that point in B's unscaled
            // space; JointFrames multiplies by the same scale again. With B at (0, 2, 0),
            // unrotated and at scale 2, a world anchor of (0, 3, 0) is stored as (0, 0.5, 0).
            const Vec3 world = a.current.position + bodyRotation * (desc.anchor * detail::SafeScale(a.desc.scale));
            j.desc.connectedAnchor =
                (glm::inverse(b.current.rotation) * (world - b.current.position)) / detail::SafeScale(b.desc.scale);
        }
        w.bodies[desc.connected.index].joints.push_back(index);
    } else {
        j.connectedRotation = bodyRotation;
        if (desc.autoConnectedAnchor) {
            j.desc.connectedAnchor =
                a.current.position + bodyRotation * (desc.anchor * detail::SafeScale(a.desc.scale));
        }
    }
    a.joints.push_back(index);
    w.BuildJoint(index);
    return {index, j.generation};
}

void PhysicsWorld::DestroyJoint(JointId joint) {
    _impl->Joint(joint);
    _impl->DestroyJointAt(joint.index);
}

bool PhysicsWorld::IsValid(JointId joint) const { return _impl->joints.Holds(joint.index, joint.generation); }

void PhysicsWorld::SetJointWorldAnchor(JointId id, Vec3 anchor) {
    auto& j = _impl->Joint(id);
    if (!Impl::Finite(anchor, "SetJointWorldAnchor")) return;
    if (!j.desc.connected.IsNone()) {
        Log::Error("physics: only a joint to the world has a world anchor");
        return;
    }
    // Stored in the desc as well as in the live constraint, or the next BuildJoint would put the
    // old anchor back.
    j.desc.connectedAnchor = anchor;
    const btVector3 pivot = ToBt(anchor);
    btTypedConstraint* c = j.constraint.get();
    // Each cast relies on BuildJoint having made the matching class for the kind. Only the origin
    // of frame B changes; its rotation, with a ragdoll's twist offset, is kept.
    switch (j.desc.kind) {
        case JointKind::Fixed: {
            auto* fixed = static_cast<btFixedConstraint*>(c);
            btTransform b = fixed->getFrameOffsetB();
            b.setOrigin(pivot);
            fixed->setFrames(fixed->getFrameOffsetA(), b);
            break;
        }
        case JointKind::Ball:
            static_cast<btPoint2PointConstraint*>(c)->setPivotB(pivot);
            break;
        case JointKind::Hinge: {
            auto* hinge = static_cast<btHingeConstraint*>(c);
            hinge->getBFrame().setOrigin(pivot);
            break;
        }
        case JointKind::Ragdoll: {
            auto* cone = static_cast<btConeTwistConstraint*>(c);
            btTransform b = cone->getBFrame();
            b.setOrigin(pivot);
            cone->setFrames(cone->getAFrame(), b);
            break;
        }
        case JointKind::Distance:
            static_cast<detail::DistanceLimit*>(c)->setPivotB(pivot);
            break;
    }
    _impl->bodies[j.desc.body.index].rigid->activate(true);
}

void PhysicsWorld::SetJointBreakForce(JointId id, float force) {
    // No load compares greater than NaN, so such a limit would make the joint unbreakable without
    // a word. Infinity is accepted and does the same on purpose of the caller.
    if (std::isnan(force)) return;
    _impl->Joint(id).desc.breakForce = force;
}

// The length of the force that CheckJoints last copied from the feedback, the same figure it
// compares with breakForce.
float PhysicsWorld::JointLoad(JointId id) const { return glm::length(_impl->Joint(id).force); }
Vec3 PhysicsWorld::JointForce(JointId id) const { return _impl->Joint(id).force; }

}  // namespace engine
