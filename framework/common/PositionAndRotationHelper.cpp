#include "framework/common/PositionAndRotationHelper.h"

#include "framework/common/NoPhysicJoint.h"

namespace Vexmor {

engine::Vec2 PositionAndRotationHelper::GetCanvasPosition(engine::Vec2 size, engine::Vec2 v) {
    return {size.x * v.x - size.x / 2, (1 - v.y) * size.y - size.y / 2};
}

float PositionAndRotationHelper::CalculateAngle(engine::Vec3 dir, engine::Vec3 from, engine::Vec3 to) {
    engine::Vec3 d = to - from;
    float length = glm::length(d);
    engine::Vec3 target = length > 0.00001f ? d / length : engine::Vec3(0);
    float angle = AngleBetween(dir, target);
    return glm::dot(glm::cross(dir, target), engine::math::Up) < 0 ? -angle : angle;
}

float PositionAndRotationHelper::GetNegativeAngle(engine::Vec3 a, engine::Vec3 b) {
    float angle = AngleBetween(a, b);
    return a.z * b.x - a.x * b.z < 0 ? -angle : angle;
}

}  // namespace Vexmor
