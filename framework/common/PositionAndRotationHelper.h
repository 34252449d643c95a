#pragma once
// Conversions between world, screen, viewport and interface-canvas positions, and signed angles about the up axis.

#include "engine/math/Math.h"

namespace engine {
class Camera;
class Canvas;
class RectTransform;
}  // namespace engine

namespace Vexmor {

class PositionAndRotationHelper {
public:
    // The canvas point (canvas units from its bottom left, as of the last layout) over which the main camera shows
    // worldPos: an element anchored at the canvas's bottom left at that position covers it. Without a canvas,
    // worldPos unchanged.
    static engine::Vec3 WorldToUISpace(engine::Canvas* parentCanvas, engine::Vec3 worldPos);
    // The same for a screen point in pixels from the bottom left.
    static engine::Vec3 ScreenToUISpace(engine::Canvas* parentCanvas, engine::Vec3 screenPos);
    // A centred canvas position with its vertical axis pointing down, for a canvas of the given size.
    static engine::Vec2 GetCanvasPosition(engine::Vec2 canvasSize, engine::Vec2 viewportPosition);
    static engine::Vec2 GetCanvasPosition(const engine::Canvas& canvas, engine::Vec2 viewportPosition);
    // Where the canvas's camera sees the element's pivot, from 0 to 1 across its viewport, as of the last layout;
    // an overlay canvas has the whole screen for its viewport.
    static engine::Vec2 GetViewportPosition(engine::Canvas& canvas, const engine::RectTransform& element);
    // From dir to the direction from `from` to `to`, about world up; negative when turning against it.
    static float CalculateAngle(engine::Vec3 dir, engine::Vec3 from, engine::Vec3 to);
    static float GetNegativeAngle(engine::Vec3 a, engine::Vec3 b);
    // The world point of a screen point at a depth from the camera.
    static engine::Vec3 GetMousePositionTo3D(const engine::Camera& camera, engine::Vec2 position, float zPos);
    // The world point under the mouse at the depth of a world point, as the camera sees it.
    static engine::Vec3 GetMouseWorldPositionInObjectInZPlane(const engine::Camera& camera,
                                                              engine::Vec3 objectIn3DSpace);
};

}  // namespace Vexmor
