#pragma once
// A camera on a scene object: it looks along the object's forward axis. Several may draw, lowest order first,
// each into its viewport of the screen or into its own render texture.

#include <cstdint>
#include <memory>

#include "engine/render/CameraView.h"
#include "engine/render/scene/RenderComponent.h"
#include "engine/scene/LayerTable.h"

namespace engine {

class RenderTexture;

class Camera final : public RenderComponent {
public:
    static void Describe(Fields<Camera>& fields);

    // The enabled camera on an object tagged "MainCamera", else the screen camera of lowest order; null when none.
    static Camera* Main(World& world);

    // The view as the renderer takes it, placed at the object.
    CameraView View() const;
    // The render texture's size, or the screen's.
    Vec2 TargetSize() const;

    int Order() const { return _order; }
    void SetOrder(int order) { _order = order; }
    std::uint32_t LayerMask() const { return _layerMask.bits; }
    void SetLayerMask(std::uint32_t mask) { _layerMask.bits = mask; }
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    float NearClip() const { return _nearClip; }
    float FarClip() const { return _farClip; }
    void SetClipPlanes(float nearClip, float farClip);
    bool Orthographic() const { return _orthographic; }
    void SetOrthographic(bool on) { _orthographic = on; }
    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float halfHeight) { _orthographicSize = halfHeight; }
    Vec4 Viewport() const { return _viewport; }
    void SetViewport(Vec4 rect) { _viewport = rect; }
    ClearMode Clear() const { return _clear; }
    void SetClear(ClearMode mode, Color color = {0, 0, 0, 1});

    // Draws into this texture in place of the screen; null to draw to the screen again.
    void SetTargetTexture(std::shared_ptr<RenderTexture> target) { _target = std::move(target); }
    const std::shared_ptr<RenderTexture>& TargetTexture();

    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;
    Ray ScreenPointToRay(Vec2 screen) const;
    Ray ViewportPointToRay(Vec2 viewport) const;

    int GatherPhase() const override { return 0; }
    void Gather(RenderGather& gather) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    int _order = 0;
    LayerMaskField _layerMask{~0u};
    float _fieldOfView = 60;
    float _nearClip = 0.1f;
    float _farClip = 1000;
    bool _orthographic = false;
    float _orthographicSize = 5;
    Vec4 _viewport{0, 0, 1, 1};
    ClearMode _clear = ClearMode::Sky;
    Color _clearColor{0, 0, 0, 1};
    // Above zero: draws into a render texture of this size, made on first use.
    IVec2 _textureSize{0};
    std::shared_ptr<RenderTexture> _target;
};

}  // namespace engine
