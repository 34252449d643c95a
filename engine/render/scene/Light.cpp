/*
 * Hands a scene's lighting to the frame being gathered. A sun light overwrites the one sun in the
 * frame's environment, a point light appends itself to the frame's list, and RenderEnvironment
 * copies its sky light, sky and fog into the same environment. The two components write different
 * parts of it, so their order within a frame does not matter.
 */
#include "engine/render/scene/Light.h"

#include "engine/scene/Object.h"

namespace engine {

void Light::Describe(Fields<Light>& fields) {
    fields.Add("kind", &Light::_kind);
    fields.Add("color", &Light::_color);
    fields.Add("intensity", &Light::_intensity);
    fields.Add("range", &Light::_range);
    fields.Add("shadows", &Light::_shadows);
    fields.Add("showDistance", &Light::_showDistance);
}

void Light::Gather(RenderGather& gather) {
    // The frame has one sun slot, so of several sun lights the last one gathered wins; range and
    // show distance play no part here.
    if (_kind == LightKind::Sun) {
        SunLight& sun = gather.frame.environment.sun;
        sun.direction = GetObject().Forward();
        sun.color = _color;
        sun.intensity = _intensity;
        sun.shadows = _shadows;
        return;
    }
    const Vec3 at = GetObject().Position();
    // With a show distance of 50, a light 60 from the eye is skipped and one at exactly 50 is
    // kept.
    if (_showDistance > 0 && glm::distance(at, gather.eye.position) > _showDistance) return;
    gather.frame.pointLights.push_back({at, _color, _intensity, _range});
}

void SkyLight::Describe(Fields<SkyLight>& fields) {
    fields.Add("above", &SkyLight::above);
    fields.Add("below", &SkyLight::below);
    fields.Add("intensity", &SkyLight::intensity);
}

void Sky::Describe(Fields<Sky>& fields) {
    fields.Add("zenith", &Sky::zenith);
    fields.Add("horizon", &Sky::horizon);
    fields.Add("ground", &Sky::ground);
    fields.Add("clouds", &Sky::clouds);
    fields.Add("cloudColor", &Sky::cloudColor);
    fields.Add("sunSize", &Sky::sunSize);
}

void Fog::Describe(Fields<Fog>& fields) {
    fields.Add("enabled", &Fog::enabled);
    fields.Add("color", &Fog::color);
    fields.Add("start", &Fog::start);
    fields.Add("density", &Fog::density);
}

void RenderEnvironment::Describe(Fields<RenderEnvironment>& fields) {
    fields.Add("skyLight", &RenderEnvironment::_skyLight);
    fields.Add("sky", &RenderEnvironment::_sky);
    fields.Add("fog", &RenderEnvironment::_fog);
}

void RenderEnvironment::Gather(RenderGather& gather) {
    Environment& env = gather.frame.environment;
    env.skyLight = _skyLight;
    env.sky = _sky;
    env.fog = _fog;
}

}  // namespace engine
