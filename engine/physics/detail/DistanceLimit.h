#pragma once
// A rope's end-to-end limit: the anchors may come as close as they like but part no further than a length.

#include <btBulletDynamicsCommon.h>

namespace engine::detail {

class DistanceLimit final : public btTypedConstraint {
public:
    DistanceLimit(btRigidBody& a, btRigidBody& b, const btVector3& pivotA, const btVector3& pivotB, btScalar length);

    void setPivotB(const btVector3& pivot) { _pivotB = pivot; }
    void setLength(btScalar length) { _length = length; }

    void getInfo1(btConstraintInfo1* info) override;
    void getInfo2(btConstraintInfo2* info) override;
    void setParam(int, btScalar, int) override {}
    btScalar getParam(int, int) const override { return 0; }

private:
    btVector3 _pivotA, _pivotB;
    btScalar _length;
};

}  // namespace engine::detail
