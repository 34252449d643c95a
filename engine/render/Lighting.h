#pragma once
// The light and air of a scene: sun, sky light, sky, fog and point lights.

#include "engine/core/Types.h"
#include "engine/math/Math.h"

namespace engine {

struct SunLight {
    // The way the light travels, from the sun into the scene.
    Vec3 direction = math::Normalized(Vec3{0.5f, -0.35f, 0.8f});
    Color color{1.0f, 0.82f, 0.62f};
    float intensity = 2.0f;
    bool shadows = true;
};

// Light from the whole sky: cool from above, dimmer bounced light from below.
struct SkyLight {
    Color above{0.42f, 0.56f, 0.82f};
    Color below{0.2f, 0.17f, 0.14f};
    float intensity = 0.6f;

    static void Describe(Fields<SkyLight>& fields);
};

struct Sky {
    Color zenith{0.16f, 0.36f, 0.78f};
    Color horizon{0.72f, 0.78f, 0.86f};
    Color ground{0.36f, 0.36f, 0.36f};
    // 0 a clear sky to 1 overcast.
    float clouds = 0.35f;
    Color cloudColor{1.0f, 0.97f, 0.94f};
    // Angular radius of the sun's disc in degrees; 0 hides it.
    float sunSize = 1.2f;

    static void Describe(Fields<Sky>& fields);
};

struct Fog {
    bool enabled = true;
    // Usually the sky's horizon, so that far things melt into it.
    Color color{0.72f, 0.78f, 0.86f};
    // Metres before which there is no fog.
    float start = 20;
    // Per metre past the start; 0.01 hides things by about 200 m past it.
    float density = 0.01f;

    static void Describe(Fields<Fog>& fields);
};

struct PointLight {
    Vec3 position{0};
    Color color{1, 1, 1};
    float intensity = 1;
    // The light is gone at this distance.
    float range = 10;
};

struct Environment {
    SunLight sun;
    SkyLight skyLight;
    Sky sky;
    Fog fog;
};

}  // namespace engine
