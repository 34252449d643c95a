#pragma once
// Conversions between viewport and canvas positions, and signed angles about the up axis.

#include "engine/math/Math.h"

namespace Vexmor {

class PositionAndRotationHelper {
public:
    // A centred canvas position with its vertical axis pointing down, for a canvas of the given size.
    static engine::Vec2 GetCanvasPosition(engine::Vec2 canvasSize, engine::Vec2 viewportPosition);
    // From dir to the direction from `from` to `to`, about world up; negative when turning against it.
    static float CalculateAngle(engine::Vec3 dir, engine::Vec3 from, engine::Vec3 to);
    static float GetNegativeAngle(engine::Vec3 a, engine::Vec3 b);
};

}  // namespace Vexmor
