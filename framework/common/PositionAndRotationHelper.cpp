/*
 * Maps points between spaces by chaining small steps: world to screen through the main camera,
 * then screen to canvas through the UiSystem. The reverse question, where an element appears in a
 * viewport, depends on the root canvas's mode. The angle functions take their size from
 * AngleBetween and add only a sign. The functions keep no state, and those that lack a camera,
 * system or rectangle return zero rather than fail.
 */
#include "framework/common/PositionAndRotationHelper.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/scene/Camera.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "framework/common/NoPhysicJoint.h"

namespace Vexmor {

engine::Vec3 PositionAndRotationHelper::WorldToUISpace(engine::Canvas* parentCanvas, engine::Vec3 worldPos) {
    // Has to come before the camera lookup, which reaches the world through the canvas.
    if (!parentCanvas) {
        engine::Log::Info("No canvas");
        return worldPos;
    }
    engine::Camera* camera = engine::Camera::Main(parentCanvas->GetWorld());
    if (!camera) return engine::Vec3(0);
    // The screen point's depth is dropped in the next step, so the result's z is 0.
    return ScreenToUISpace(parentCanvas, camera->WorldToScreenPoint(worldPos));
}

engine::Vec3 PositionAndRotationHelper::ScreenToUISpace(engine::Canvas* parentCanvas, engine::Vec3 screenPos) {
    if (!parentCanvas) {
        engine::Log::Info("No canvas");
        return screenPos;
    }
    auto* ui = parentCanvas->GetWorld().GetSystem<engine::UiSystem>();
    const auto* rect = parentCanvas->GetObject().GetComponent<engine::RectTransform>();
    engine::Vec2 local{0};
    // A missing system, a missing rectangle and a failed conversion all give zero, which a caller
    // can't tell from a real hit at the origin.
    if (!ui || !rect || !ui->ScreenToLocal(*rect, engine::Vec2(screenPos), local)) return engine::Vec3(0);
    return {local, 0};
}

engine::Vec2 PositionAndRotationHelper::GetCanvasPosition(engine::Vec2 size, engine::Vec2 v) {
    // For a size of 800 by 600, (0.25, 0.25) gives (-200, 150), and (0.5, 0.5) gives the centre,
    // (0, 0).
    return {size.x * v.x - size.x / 2, (1 - v.y) * size.y - size.y / 2};
}

engine::Vec2 PositionAndRotationHelper::GetCanvasPosition(const engine::Canvas& canvas, engine::Vec2 v) {
    const auto* rect = canvas.GetObject().GetComponent<engine::RectTransform>();
    // Without a rectangle the size counts as zero, so the result is (0, 0) whatever v is.
    return GetCanvasPosition(rect ? rect->Rect().Size() : engine::Vec2(0), v);
}

engine::Vec2 PositionAndRotationHelper::GetViewportPosition(engine::Canvas& canvas,
                                                            const engine::RectTransform& element) {
    auto* ui = canvas.GetWorld().GetSystem<engine::UiSystem>();
    if (!ui) return engine::Vec2(0);
    engine::Canvas& root = canvas.RootCanvas();
    // The element's local origin is its pivot; the matrix carries it into canvas space.
    const engine::Vec4 pivot = element.CanvasMatrix() * engine::Vec4(0, 0, 0, 1);
    const engine::Vec2 screen(ui->ScreenSize());
    switch (root.Mode()) {
        case engine::CanvasMode::Overlay:
            // The scale factor turns canvas units into pixels: a pivot at (400, 300) with factor 2
            // on a 1600 by 1200 screen gives (0.5, 0.5).
            return engine::Vec2(pivot) * root.ScaleFactor() / screen;
        case engine::CanvasMode::Camera: {
            // The canvas is laid out in its camera's pixel rect, from that rect's corner, and the camera's viewport
            // spans the same rect.
            const engine::Vec4 rect = ui->CameraFor(root).pixelRect;
            // A rect without width or height would divide by zero, so the screen size stands in.
            const engine::Vec2 area = rect.z > 0 && rect.w > 0 ? engine::Vec2(rect.z, rect.w) : screen;
            return engine::Vec2(pivot) * root.ScaleFactor() / area;
        }
        case engine::CanvasMode::World: {
            const engine::Vec4 clip = ui->CameraFor(root).viewProjection * root.GetObject().LocalToWorld() * pivot;
            // A point in the camera's own plane has no projection; the viewport centre is returned
            // instead of dividing by almost zero.
            if (std::abs(clip.w) < 1e-12f) return engine::Vec2(0.5f);
            // The perspective divide gives -1 to 1, then remapped to 0 to 1: clip x = 1 with w = 2
            // becomes 0.5, then 0.75.
            return engine::Vec2(clip) / clip.w * 0.5f + 0.5f;
        }
    }
    return engine::Vec2(0);
}

float PositionAndRotationHelper::CalculateAngle(engine::Vec3 dir, engine::Vec3 from, engine::Vec3 to) {
    engine::Vec3 d = to - from;
    float length = glm::length(d);
    // When both points coincide the direction stays zero, and the result is 0 instead of NaN.
    engine::Vec3 target = length > 0.00001f ? d / length : engine::Vec3(0);
    float angle = AngleBetween(dir, target);
    // The size is the full angle in space, height included; up decides just the sign. From +z to
    // +x is +90.
    return glm::dot(glm::cross(dir, target), engine::math::Up) < 0 ? -angle : angle;
}

float PositionAndRotationHelper::GetNegativeAngle(engine::Vec3 a, engine::Vec3 b) {
    float angle = AngleBetween(a, b);
    // The tested value is the y component of the cross product of a and b, so from +x to +z gives
    // -90.
    return a.z * b.x - a.x * b.z < 0 ? -angle : angle;
}

engine::Vec3 PositionAndRotationHelper::GetMousePositionTo3D(const engine::Camera& camera, engine::Vec2 position,
                                                             float zPos) {
    return camera.ScreenToWorldPoint({position, zPos});
}

engine::Vec3 PositionAndRotationHelper::GetMouseWorldPositionInObjectInZPlane(const engine::Camera& camera,
                                                                              engine::Vec3 objectIn3DSpace) {
    // Feeding this depth back keeps the result on the plane facing the camera through the object:
    // with the mouse right over the object, its own position comes back.
    float depth = camera.WorldToScreenPoint(objectIn3DSpace).z;
    return GetMousePositionTo3D(camera, camera.GetWorld().Input().MousePosition(), depth);
}

}  // namespace Vexmor
