#pragma once
// Bullet's world, with one step made cheaper for sleeping bodies.

#include <btBulletDynamicsCommon.h>

namespace engine::detail {

class SteppedWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    // Bullet predicts the motion of every non-static body, sleeping or not, and damps each one; the engine
    // damps by itself (its drag is a rate), and a sleeping body does not move. So only awake bodies are visited.
    void predictUnconstraintMotion(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
            body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
        }
    }
};

}  // namespace engine::detail
