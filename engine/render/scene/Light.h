#pragma once
// Lights and the air of a scene. A sun shines along its object's forward axis and may cast the shadow;
// point lights light what is within their range. RenderEnvironment holds the sky light, sky and fog.

#include "engine/render/Lighting.h"
#include "engine/render/scene/RenderComponent.h"

namespace engine {

enum class LightKind { Sun, Point };

class Light final : public RenderComponent {
public:
    static void Describe(Fields<Light>& fields);

    LightKind Kind() const { return _kind; }
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    float Intensity() const { return _intensity; }
    void SetIntensity(float intensity) { _intensity = intensity; }
    float Range() const { return _range; }
    void SetRange(float range) { _range = range; }
    bool Shadows() const { return _shadows; }
    void SetShadows(bool on) { _shadows = on; }
    // A point light farther than this from the main camera lights nothing, so that the few lights a frame may
    // have go to those near enough to show; whatever glows beside it (a lamp's emissive mesh) still shows from
    // afar. 0: no limit.
    float ShowDistance() const { return _showDistance; }
    void SetShowDistance(float metres) { _showDistance = metres; }

    int GatherPhase() const override { return 0; }
    void Gather(RenderGather& gather) override;

private:
    LightKind _kind = LightKind::Point;
    Color _color{1, 1, 1};
    float _intensity = 1;
    float _range = 10;
    bool _shadows = true;
    float _showDistance = 0;
};

class RenderEnvironment final : public RenderComponent {
public:
    static void Describe(Fields<RenderEnvironment>& fields);

    Fog& GetFog() { return _fog; }
    Sky& GetSky() { return _sky; }
    SkyLight& GetSkyLight() { return _skyLight; }

    int GatherPhase() const override { return 0; }
    void Gather(RenderGather& gather) override;

private:
    SkyLight _skyLight;
    Sky _sky;
    Fog _fog;
};

}  // namespace engine
