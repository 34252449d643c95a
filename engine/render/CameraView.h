#pragma once
// What one camera sees and where it draws it, with the conversions between world, viewport, screen and ray.
// Screen points are pixels of the whole target, from its bottom left; viewport points run 0 to 1 across the
// camera's own rectangle. The z of a point is its distance in metres in front of the camera.

#include <cstdint>
#include <memory>

#include "engine/math/Math.h"
#include "engine/render/Ray.h"

namespace engine {

class RenderTexture;

enum class ClearMode {
    Sky,        // the gradient sky with its clouds and sun
    Color,      // clearColor
    DepthOnly,  // keeps the colour under it: for a camera drawn over another
    Nothing,
};

struct CameraView {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    // Vertical, in degrees.
    float fieldOfView = 60;
    float nearClip = 0.1f;
    float farClip = 1000;
    bool orthographic = false;
    // Half the height of the view in metres, when orthographic.
    float orthographicSize = 5;
    // x, y, width, height as fractions of the target.
    Vec4 viewport{0, 0, 1, 1};
    // Bit n draws the things on layer n.
    std::uint32_t layerMask = ~0u;
    // Lower orders draw first.
    int order = 0;
    ClearMode clear = ClearMode::Sky;
    Color clearColor{0, 0, 0, 1};
    // Null draws to the screen, at the renderer's resolution scale.
    std::shared_ptr<RenderTexture> target;

    Vec3 Forward() const { return rotation * math::Forward; }
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix(float aspect) const;
    // The viewport in pixels of a target of that size: x, y, width, height.
    Vec4 PixelRect(Vec2 targetSize) const;
    float Aspect(Vec2 targetSize) const;
    Mat4 ViewProjection(Vec2 targetSize) const { return ProjectionMatrix(Aspect(targetSize)) * ViewMatrix(); }

    Vec3 WorldToViewportPoint(Vec3 world, Vec2 targetSize) const;
    Vec3 ViewportToWorldPoint(Vec3 viewportPoint, Vec2 targetSize) const;
    Vec3 WorldToScreenPoint(Vec3 world, Vec2 targetSize) const;
    Vec3 ScreenToWorldPoint(Vec3 screenPoint, Vec2 targetSize) const;
    Vec3 ScreenToViewportPoint(Vec3 screenPoint, Vec2 targetSize) const;
    Vec3 ViewportToScreenPoint(Vec3 viewportPoint, Vec2 targetSize) const;
    // From the near plane through the point.
    Ray ViewportPointToRay(Vec2 viewportPoint, Vec2 targetSize) const;
    Ray ScreenPointToRay(Vec2 screenPoint, Vec2 targetSize) const;
};

}  // namespace engine
