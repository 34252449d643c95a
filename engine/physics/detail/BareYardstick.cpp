// The yardstick on Bullet alone: the same ragdolls and boxes with nothing of the engine around them.

#include <algorithm>
#include <chrono>
#include <memory>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/Yardstick.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"

namespace engine::yardstick {

namespace {

// Builds the scene straight from Bullet objects and measures the wall-clock time of its steps. A
// pile adds the static boxes and then the ragdolls to one world, and each timed step moves that
// same world on, so a timing depends on how many steps came before it. The median run makes a
// fresh pile, steps it from the drop and picks the middle time. Bullet keeps plain pointers to
// shapes, motion states, bodies and joints, so the struct around the world owns them and must take
// them out before they die.
float Radians(float degrees) { return degrees * math::Deg2Rad; }

// The joint's frame: a hinge turns about its Z, a cone twists about its X.
Quat JointFrame(const Limb& limb) {
    const Vec3 axis = math::Normalized(limb.jointAxis);
    // The helper must not be parallel to the axis, or the cross product would vanish. An axis of
    // (1, 0, 0) therefore takes Up, which gives a = (0, 0, 1) and b = (0, -1, 0).
    const Vec3 other = std::abs(axis.x) < 0.9f ? math::Right : math::Up;
    const Vec3 a = math::Normalized(glm::cross(axis, other));
    const Vec3 b = glm::cross(axis, a);
    // Both column orders are cyclic shifts of one right-handed set, so each matrix is a pure
    // rotation, as quat_cast needs.
    return limb.joint == JointKind::Hinge ? glm::quat_cast(Mat3(a, b, axis)) : glm::quat_cast(Mat3(axis, a, b));
}

// The order of the members matters: the world is built from the four before it, and destruction
// runs backwards, so joints go before the bodies they link, and bodies before their motion states
// and shapes.
struct Bare {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btDefaultMotionState>> states;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;

    // The lists die before the world does, so it must let go of their contents here. Joints come
    // first because removing one also touches its two bodies.
    ~Bare() {
        for (auto& j : joints) world.removeConstraint(j.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }

    btRigidBody& Add(std::unique_ptr<btCollisionShape> shape, float mass, const btTransform& at) {
        btVector3 inertia(0, 0, 0);
        // Mass 0 makes a static body in Bullet, and its inertia stays zero.
        if (mass > 0.0f) shape->calculateLocalInertia(mass, inertia);
        states.push_back(std::make_unique<btDefaultMotionState>(at));
        bodies.push_back(std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(mass, states.back().get(), shape.get(), inertia)));
        // The body already holds the shape's raw pointer; moving the owner into the list does not
        // move the shape. For the same reason the returned reference outlives growth of the lists.
        shapes.push_back(std::move(shape));
        world.addRigidBody(bodies.back().get());
        return *bodies.back();
    }

    void AddRagdoll(const Pose& pose) {
        const auto& limbs = RagdollLimbs();
        std::array<btRigidBody*, LimbCount> made{};
        for (int i = 0; i < LimbCount; ++i) {
            const Limb& l = limbs[static_cast<size_t>(i)];
            // Bullet's capsule height leaves out the caps: the pelvis, 0.36 long with radius 0.14,
            // gets 0.08.
            const float cylinder = std::max(l.height - 2.0f * l.radius, 0.0f);
            std::unique_ptr<btCollisionShape> shape;
            if (l.axis == 0) {
                shape = std::make_unique<btCapsuleShapeX>(l.radius, cylinder);
            } else {
                shape = std::make_unique<btCapsuleShape>(l.radius, cylinder);
            }
            const btTransform at(detail::ToBt(pose.rotation), detail::ToBt(pose.position + pose.rotation * l.centre));
            btRigidBody& body = Add(std::move(shape), l.mass, at);
            // Keeps limbs from falling asleep, so a pile that has settled still does its full work
            // in every step.
            body.setActivationState(DISABLE_DEACTIVATION);
            made[static_cast<size_t>(i)] = &body;
            if (l.parent < 0) continue;
            btRigidBody& parent = *made[static_cast<size_t>(l.parent)];
            const btTransform joint(detail::ToBt(pose.rotation * JointFrame(l)),
                                    detail::ToBt(pose.position + pose.rotation * l.jointAt));
            // One world frame is expressed in both bodies, so the joint starts without error. For
            // the chest, the joint at 1.17 lies 0.19 below the child's centre at 1.36 and 0.17
            // above the parent's at 1.0.
            const btTransform inChild = body.getWorldTransform().inverse() * joint;
            const btTransform inParent = parent.getWorldTransform().inverse() * joint;
            if (l.joint == JointKind::Hinge) {
                auto hinge = std::make_unique<btHingeConstraint>(body, parent, inChild, inParent, false);
                hinge->setLimit(Radians(l.low), Radians(l.high));
                joints.push_back(std::move(hinge));
            } else {
                auto cone = std::make_unique<btConeTwistConstraint>(body, parent, inChild, inParent);
                // The cone takes a single twist limit to either side of the start. The table's
                // cone ranges are symmetric, so half the width says the same: -20 to 20 becomes
                // 20.
                cone->setLimit(Radians(l.swing1), Radians(l.swing2), Radians(0.5f * (l.high - l.low)));
                joints.push_back(std::move(cone));
            }
            // The flag turns off collision between the two linked bodies, whose capsules may
            // overlap at rest: the chest reaches down to 1.16 and the pelvis up to 1.18.
            world.addConstraint(joints.back().get(), true);
        }
    }
};

}  // namespace

struct BarePile::Scene {
    Bare bare;
};

BarePile::BarePile(const Settings& settings) : _scene(std::make_unique<Scene>()), _step(settings.step) {
    Bare& bare = _scene->bare;
    // Bullet then refreshes bounds only for active bodies and leaves the static boxes alone in
    // each step.
    bare.world.setForceUpdateAllAabbs(false);
    bare.world.getSolverInfo().m_numIterations = settings.iterations;
    for (const StaticBox& box : StaticBoxes(settings.staticBoxes)) {
        bare.Add(std::make_unique<btBoxShape>(detail::ToBt(box.halfExtents)), 0.0f,
                 btTransform(btQuaternion::getIdentity(), detail::ToBt(box.centre)));
    }
    for (const Pose& start : PileStarts(settings.ragdolls)) bare.AddRagdoll(start);
}

BarePile::~BarePile() = default;

double BarePile::TimedStep() {
    const auto begin = std::chrono::steady_clock::now();
    // With 0 substeps Bullet takes exactly one step of the given length, with no leftover time
    // carried between calls.
    _scene->bare.world.stepSimulation(_step, 0, _step);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

double Median(std::vector<double> seconds) {
    if (seconds.empty()) return 0.0;
    // Only the middle element has to land in its place, and the by-value copy leaves the caller's
    // order alone. An even count yields the upper middle: 1, 2, 3, 4 gives 3.
    std::nth_element(seconds.begin(), seconds.begin() + static_cast<long>(seconds.size() / 2), seconds.end());
    return seconds[seconds.size() / 2];
}

double BareBulletMedianStep(const Settings& settings) {
    BarePile pile(settings);
    std::vector<double> times;
    times.reserve(static_cast<size_t>(settings.steps));
    for (int i = 0; i < settings.steps; ++i) times.push_back(pile.TimedStep());
    return Median(std::move(times));
}

}  // namespace engine::yardstick
