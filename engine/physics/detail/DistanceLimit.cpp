// One solver row along the line between the anchors, pulling only, active once the line is taut.

#include "engine/physics/detail/DistanceLimit.h"

namespace engine::detail {

namespace {
// Starts pulling a little before the length is reached, so that the rope does not overshoot.
constexpr btScalar Slack = 0.001f;
}  // namespace

DistanceLimit::DistanceLimit(btRigidBody& a, btRigidBody& b, const btVector3& pivotA, const btVector3& pivotB,
                             btScalar length)
    : btTypedConstraint(D6_CONSTRAINT_TYPE, a, b), _pivotA(pivotA), _pivotB(pivotB), _length(length) {}

void DistanceLimit::getInfo1(btConstraintInfo1* info) {
    const btVector3 a = m_rbA.getCenterOfMassTransform() * _pivotA;
    const btVector3 b = m_rbB.getCenterOfMassTransform() * _pivotB;
    const bool taut = (b - a).length() > _length - Slack;
    info->m_numConstraintRows = taut ? 1 : 0;
    info->nub = taut ? 5 : 6;
}

void DistanceLimit::getInfo2(btConstraintInfo2* info) {
    const btVector3 ra = m_rbA.getCenterOfMassTransform().getBasis() * _pivotA;
    const btVector3 rb = m_rbB.getCenterOfMassTransform().getBasis() * _pivotB;
    const btVector3 a = m_rbA.getCenterOfMassPosition() + ra;
    const btVector3 b = m_rbB.getCenterOfMassPosition() + rb;
    btVector3 d = b - a;
    const btScalar length = d.length();
    const btVector3 n = length > SIMD_EPSILON ? d / length : btVector3(0, 1, 0);
    // The row reads (velocity of A's anchor - velocity of B's anchor) along n; its impulse pulls the two together.
    const btVector3 angularA = ra.cross(n);
    const btVector3 angularB = rb.cross(n);
    for (int k = 0; k < 3; ++k) {
        info->m_J1linearAxis[k] = n[k];
        info->m_J1angularAxis[k] = angularA[k];
        if (info->m_J2linearAxis) info->m_J2linearAxis[k] = -n[k];
        info->m_J2angularAxis[k] = -angularB[k];
    }
    info->m_constraintError[0] = info->fps * info->erp * (length - _length);
    info->m_lowerLimit[0] = 0;
    info->m_upperLimit[0] = SIMD_INFINITY;
}

}  // namespace engine::detail
