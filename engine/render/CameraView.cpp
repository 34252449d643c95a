/*
 * Converts points between world, viewport and screen, and builds the matrices that the renderer
 * can draw with. World and viewport are linked directly, while screen points go through PixelRect,
 * the camera's rectangle in target pixels. The way back to the world is computed from the field of
 * view or the orthographic size, without inverting the projection.
 */
#include "engine/render/CameraView.h"

#include <algorithm>
#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>

namespace engine {
namespace {
// Keeps the matrices finite for a degenerate camera.
constexpr float MinClipGap = 1e-4f;
constexpr float MinNear = 1e-4f;
}  // namespace

// The camera's pose at scale 1, inverted: the camera's own position lands at the origin, and
// points ahead get a positive z.
Mat4 CameraView::ViewMatrix() const { return glm::inverse(math::TRS(position, rotation, Vec3{1})); }

Mat4 CameraView::ProjectionMatrix(float aspect) const {
    // A perspective divides by depth, so its near plane must stay above zero; an orthographic one
    // may be zero or negative.
    float nearPlane = orthographic ? nearClip : std::max(nearClip, MinNear);
    float farPlane = std::max(farClip, nearPlane + MinClipGap);
    aspect = std::max(aspect, 1e-4f);
    if (orthographic) {
        float h = orthographicSize;
        // A size of 5 at aspect 2 shows 20 metres across and 10 up.
        return glm::orthoLH_NO(-h * aspect, h * aspect, -h, h, nearPlane, farPlane);
    }
    float fov = std::clamp(fieldOfView, 0.01f, 179.0f) * math::Deg2Rad;
    return glm::perspectiveLH_NO(fov, aspect, nearPlane, farPlane);
}

Vec4 CameraView::PixelRect(Vec2 targetSize) const {
    Vec4 v = glm::clamp(viewport, Vec4{0}, Vec4{1});
    // The right half, {0.5, 0, 0.5, 1}, of a 1280x720 target gives {640, 0, 640, 720}.
    return {v.x * targetSize.x, v.y * targetSize.y, v.z * targetSize.x, v.w * targetSize.y};
}

float CameraView::Aspect(Vec2 targetSize) const {
    Vec4 r = PixelRect(targetSize);
    return r.w > 0 ? r.z / r.w : 1.0f;
}

Vec3 CameraView::WorldToViewportPoint(Vec3 world, Vec2 targetSize) const {
    Vec4 clip = ViewProjection(targetSize) * Vec4(world, 1.0f);
    // Orthographic clip w is 1, so the view depth comes from the view matrix either way.
    float depth = (ViewMatrix() * Vec4(world, 1.0f)).z;
    // In perspective, w nears zero in the plane through the camera, where no projection exists;
    // the centre stands in. Behind the camera w is negative and x and y come out mirrored, so
    // check for a positive z first.
    if (std::abs(clip.w) < 1e-12f) return {0.5f, 0.5f, depth};
    Vec2 ndc = Vec2(clip) / clip.w;
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, depth};
}

Vec3 CameraView::ViewportToWorldPoint(Vec3 p, Vec2 targetSize) const {
    float aspect = Aspect(targetSize);
    Vec2 ndc{p.x * 2 - 1, p.y * 2 - 1};
    Vec3 local;
    if (orthographic) {
        local = {ndc.x * orthographicSize * aspect, ndc.y * orthographicSize, p.z};
    } else {
        float tanHalf = std::tan(std::clamp(fieldOfView, 0.01f, 179.0f) * math::Deg2Rad * 0.5f);
        // The view widens with depth: at 60 degrees and z 10, the top edge lies 10 * tan(30°),
        // about 5.77 metres, above the axis.
        local = {ndc.x * tanHalf * aspect * p.z, ndc.y * tanHalf * p.z, p.z};
    }
    return position + rotation * local;
}

Vec3 CameraView::ScreenToViewportPoint(Vec3 p, Vec2 targetSize) const {
    Vec4 r = PixelRect(targetSize);
    return {r.z > 0 ? (p.x - r.x) / r.z : 0.0f, r.w > 0 ? (p.y - r.y) / r.w : 0.0f, p.z};
}

Vec3 CameraView::ViewportToScreenPoint(Vec3 p, Vec2 targetSize) const {
    Vec4 r = PixelRect(targetSize);
    return {r.x + p.x * r.z, r.y + p.y * r.w, p.z};
}

Vec3 CameraView::WorldToScreenPoint(Vec3 world, Vec2 targetSize) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world, targetSize), targetSize);
}

Vec3 CameraView::ScreenToWorldPoint(Vec3 p, Vec2 targetSize) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(p, targetSize), targetSize);
}

Ray CameraView::ViewportPointToRay(Vec2 p, Vec2 targetSize) const {
    float nearPlane = orthographic ? nearClip : std::max(nearClip, MinNear);
    Vec3 from = ViewportToWorldPoint({p, nearPlane}, targetSize);
    // A second point one metre deeper gives the direction: spreading rays in perspective, parallel
    // ones when orthographic.
    Vec3 to = ViewportToWorldPoint({p, nearPlane + 1.0f}, targetSize);
    Vec3 dir = math::Normalized(to - from);
    return {from, dir == Vec3{0} ? Forward() : dir};
}

Ray CameraView::ScreenPointToRay(Vec2 p, Vec2 targetSize) const {
    Vec3 v = ScreenToViewportPoint({p, 0}, targetSize);
    return ViewportPointToRay({v.x, v.y}, targetSize);
}

}  // namespace engine
