/*
 * Keeps a per-world list of enabled cameras and turns each camera's settings and object placement
 * into the CameraView that the renderer and the coordinate conversions use. Enabling and disabling
 * maintain the list, and Main searches it. Gather first makes the render texture if one is wanted,
 * then adds the view to the frame. The conversions build a fresh view on each call, so they follow
 * the object's current placement without waiting for a Gather.
 */
#include "engine/render/scene/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/render/scene/RenderSystem.h"
#include "engine/scene/Object.h"
#include "engine/scene/System.h"
#include "engine/scene/World.h"

namespace engine {

// The texture given to SetTargetTexture is not among these fields; _textureSize is what describes
// a render texture here.
void Camera::Describe(Fields<Camera>& fields) {
    fields.Add("order", &Camera::_order);
    fields.Add("layerMask", &Camera::_layerMask);
    fields.Add("fieldOfView", &Camera::_fieldOfView);
    fields.Add("nearClip", &Camera::_nearClip);
    fields.Add("farClip", &Camera::_farClip);
    fields.Add("orthographic", &Camera::_orthographic);
    fields.Add("orthographicSize", &Camera::_orthographicSize);
    fields.Add("viewport", &Camera::_viewport);
    fields.Add("clear", &Camera::_clear);
    fields.Add("clearColor", &Camera::_clearColor);
    fields.Add("textureSize", &Camera::_textureSize);
}

namespace {

// Every enabled camera of the world, in the order they were enabled. Game code asks for the main camera many
// times a frame, also in worlds that have none: it looks at these alone, never at every object.
struct EnabledCameras final : System {
    std::vector<Ref<Camera>> cameras;
};

}  // namespace

void Camera::OnEnable() { GetWorld().GetOrAddSystem<EnabledCameras>().cameras.emplace_back(this); }

void Camera::OnDisable() {
    // Systems outlive the scenes, so a world torn down still finds its list here.
    auto* enabled = GetWorld().GetSystem<EnabledCameras>();
    // Without a list there is nothing to take out, and disabling should not create one.
    if (!enabled) return;
    std::erase_if(enabled->cameras, [this](const Ref<Camera>& r) {
        const Camera* c = r.Get();
        // References whose camera is gone are dropped in the same sweep.
        return !c || c == this;
    });
}

Camera* Camera::Main(World& world) {
    Camera* best = nullptr;
    for (const Ref<Camera>& r : world.GetOrAddSystem<EnabledCameras>().cameras) {
        Camera* c = r.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        // The tag wins at once, whatever the order value and even if this camera draws into a
        // texture. Among several tagged cameras the earliest enabled is returned.
        if (c->GetObject().CompareTag("MainCamera")) return c;
        if (c->_target || c->_textureSize.x > 0) continue;
        // The strict comparison lets the earlier enabled camera win a tie: with orders 5, -1, -1
        // the second is chosen.
        if (!best || c->_order < best->_order) best = c;
    }
    return best;
}

CameraView Camera::View() const {
    CameraView v;
    v.position = GetObject().Position();
    v.rotation = GetObject().Rotation();
    v.fieldOfView = _fieldOfView;
    v.nearClip = _nearClip;
    v.farClip = _farClip;
    v.orthographic = _orthographic;
    v.orthographicSize = _orthographicSize;
    v.viewport = _viewport;
    v.layerMask = _layerMask.bits;
    v.order = _order;
    v.clear = _clear;
    v.clearColor = _clearColor;
    // This is null until a texture is set or TargetTexture has made one; View itself creates
    // nothing.
    v.target = _target;
    return v;
}

Vec2 Camera::TargetSize() const {
    if (_target) return {static_cast<float>(_target->Width()), static_cast<float>(_target->Height())};
    // The texture may not be made yet, but its coming size is known, so conversions give the same
    // answer before and after.
    if (_textureSize.x > 0 && _textureSize.y > 0) return Vec2(_textureSize);
    RenderSystem* system = GetWorld().GetSystem<RenderSystem>();
    // A world without a RenderSystem has no screen to ask, so a fixed size keeps the conversions
    // usable.
    return Vec2(system ? system->ScreenSize() : IVec2{1280, 720});
}

void Camera::SetClipPlanes(float nearClip, float farClip) {
    _nearClip = nearClip;
    _farClip = farClip;
}

// Passing only the mode also sets the colour back to opaque black, the default argument.
void Camera::SetClear(ClearMode mode, Color color) {
    _clear = mode;
    _clearColor = color;
}

const std::shared_ptr<RenderTexture>& Camera::TargetTexture() {
    // Made once and then kept; a texture already set takes precedence over _textureSize. With
    // neither, the result is null, meaning the screen.
    if (!_target && _textureSize.x > 0 && _textureSize.y > 0)
        _target = std::make_shared<RenderTexture>(_textureSize.x, _textureSize.y);
    return _target;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const { return View().WorldToScreenPoint(world, TargetSize()); }
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const { return View().ScreenToWorldPoint(screen, TargetSize()); }
Vec3 Camera::WorldToViewportPoint(Vec3 world) const { return View().WorldToViewportPoint(world, TargetSize()); }
Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const { return View().ViewportToWorldPoint(viewport, TargetSize()); }
Vec3 Camera::ScreenToViewportPoint(Vec3 screen) const { return View().ScreenToViewportPoint(screen, TargetSize()); }
Vec3 Camera::ViewportToScreenPoint(Vec3 viewport) const { return View().ViewportToScreenPoint(viewport, TargetSize()); }
Ray Camera::ScreenPointToRay(Vec2 screen) const { return View().ScreenPointToRay(screen, TargetSize()); }
Ray Camera::ViewportPointToRay(Vec2 viewport) const { return View().ViewportPointToRay(viewport, TargetSize()); }

void Camera::Gather(RenderGather& gather) {
    // Called for its side effect: the texture must exist before View copies _target, or this
    // frame's view would carry none.
    TargetTexture();
    gather.frame.cameras.push_back(View());
}

}  // namespace engine
