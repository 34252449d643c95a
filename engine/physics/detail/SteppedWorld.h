#pragma once
// Bullet's world, with one step made cheaper for sleeping bodies.

#include <algorithm>
#include <vector>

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

    // Bullet sweeps a fast body twice a step: for its predictive contacts, and again as it moves it, to clamp the
    // motion at the first hit. Where the first sweep met nothing the path is clear, and the body moves unswept;
    // the others keep Bullet's clamp. Slot order is kept, so that a run repeats.
    void integrateTransforms(btScalar timeStep) override {
        _met.clear();
        for (int i = 0; i < m_predictiveManifolds.size(); ++i) _met.push_back(m_predictiveManifolds[i]->getBody0());
        std::sort(_met.begin(), _met.end());
        _clamped.clear();
        btTransform predicted;
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (std::binary_search(_met.begin(), _met.end(), body)) {
                _clamped.push_back(body);
                continue;
            }
            body->setHitFraction(1.0f);
            if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
            body->predictIntegratedTransform(timeStep, predicted);
            body->proceedToTransform(predicted);
        }
        if (!_clamped.empty())
            integrateTransformsInternal(_clamped.data(), static_cast<int>(_clamped.size()), timeStep);
    }

private:
    std::vector<const btCollisionObject*> _met;
    std::vector<btRigidBody*> _clamped;
};

}  // namespace engine::detail
