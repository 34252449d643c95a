/*
 * Builds the GLSL ES source text for drawing surfaces, the sky and the final picture. Each
 * function joins the shared header to a stage body; the surface functions also insert the caller's
 * preprocessor defines between them, so one body yields many variants. The sky and present
 * fragments both read the vScreen output of the fullscreen vertex stage. Nothing is compiled here,
 * and no state is kept between calls.
 */
#include "engine/render/detail/Shaders.h"

namespace engine::detail {
namespace {

// GLSL ES requires the version directive on the very first line, so this must lead every source,
// ahead of any defines.
constexpr const char* Header = "#version 300 es\nprecision highp float;\nprecision highp int;\n";

// Shared by every pass that writes colour: fog and the tone curve.
constexpr const char* CommonFragment = R"(
uniform vec3 uFogColor;
uniform vec2 uFog;  // start, density; density 0 turns it off
float FogAmount(float distance) {
    float d = max(distance - uFog.x, 0.0);
    return 1.0 - exp(-d * uFog.y);
}
// Keeps bright sunlit colours from clipping to white while leaving the usual range almost as it is.
vec3 ToneMap(vec3 c) {
    const float knee = 0.8;
    vec3 over = max(c - knee, 0.0);
    return min(c, vec3(knee)) + over / (1.0 + over / (1.0 - knee));
}
)";

// The model matrix arrives as four column attributes. A bone takes four texels in row 0, so bone 3
// reads texels 12 to 15. The blended skin matrix is not renormalised, so the weights must sum to 1
// or the position's w drifts from 1. Skinning runs before the model matrix, so bones work in model
// space. For the outline shell, a width of (0.01, 0.02) seen from 5 metres pushes a vertex out by
// 0.01 * 5 + 0.02 = 0.07; the 1e-4 floor avoids dividing by zero at the centre.
constexpr const char* SurfaceVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
#ifdef SKINNED
layout(location = 8) in uvec4 aJoints;
layout(location = 9) in vec4 aWeights;
uniform highp sampler2D uBones;
mat4 Bone(uint index) {
    int x = int(index) * 4;
    return mat4(texelFetch(uBones, ivec2(x, 0), 0), texelFetch(uBones, ivec2(x + 1, 0), 0),
                texelFetch(uBones, ivec2(x + 2, 0), 0), texelFetch(uBones, ivec2(x + 3, 0), 0));
}
#endif
uniform mat4 uViewProjection;
#ifdef OUTLINE_SHELL
uniform vec3 uOutlineCenter;
uniform vec3 uOutlineEye;
uniform vec2 uOutlineWidth;  // metres a metre away, and metres at any distance
#endif
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 position = vec4(aPosition, 1.0);
    vec3 normal = aNormal;
#ifdef SKINNED
    mat4 skin = Bone(aJoints.x) * aWeights.x + Bone(aJoints.y) * aWeights.y + Bone(aJoints.z) * aWeights.z +
                Bone(aJoints.w) * aWeights.w;
    position = skin * position;
    normal = mat3(skin) * normal;
#endif
    vec4 world = model * position;
#ifdef OUTLINE_SHELL
    // Away from the centre rather than along the normal, so that corners of flat faces open no gaps.
    vec3 away = world.xyz - uOutlineCenter;
    float reach = uOutlineWidth.x * length(uOutlineEye - world.xyz) + uOutlineWidth.y;
    world.xyz += away / max(length(away), 1e-4) * reach;
#endif
    vWorld = world.xyz;
    vNormal = mat3(model) * normal;
    vColor = aColor;
    vUv = aUv;
    gl_Position = uViewProjection * world;
}
)";

// OUTLINE takes precedence over DEPTH_ONLY, and both drop the material uniforms. Points outside
// the shadow map count as lit, and shadows fade to lit between the two fade distances. Point light
// ranges must be above zero, as they divide; at half range the falloff is (1 - 0.25) squared,
// about 0.56, and it reaches zero at the range. Lights past the eighth are ignored. Emission is
// added after tone mapping, so it is not compressed. Additive surfaces fade to black in fog
// instead of taking the fog colour, which would brighten whatever lies behind them.
constexpr const char* SurfaceFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
out vec4 oColor;
#if !defined(DEPTH_ONLY) && !defined(OUTLINE)
uniform vec4 uColor;
uniform vec3 uEmission;
uniform sampler2D uEmissionTexture;
uniform float uAlphaCutoff;  // alpha below it is cut out; 0 keeps all
uniform sampler2D uTexture;
uniform vec2 uTextureScale;
uniform vec3 uCameraPosition;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uSkyAbove;
uniform vec3 uSkyBelow;
uniform int uPointCount;
uniform vec4 uPointPositionRange[8];
uniform vec3 uPointColor[8];
#ifdef SHADOWS
uniform highp sampler2DShadow uShadowMap;
uniform mat4 uLightViewProjection;
uniform vec4 uShadow;  // texel size, fade start, fade end, normal offset
float Shadow(vec3 normal, float viewDistance) {
    vec4 p = uLightViewProjection * vec4(vWorld + normal * uShadow.w, 1.0);
    vec3 c = p.xyz / p.w * 0.5 + 0.5;
    if (c.x < 0.0 || c.y < 0.0 || c.x > 1.0 || c.y > 1.0 || c.z > 1.0) return 1.0;
    float t = uShadow.x;
    float lit = 0.0;
    // Nine filtered taps a texel apart: soft edges that hide the texels.
    for (int y = -1; y <= 1; ++y) {
        for (int x = -1; x <= 1; ++x) lit += texture(uShadowMap, vec3(c.xy + vec2(x, y) * t, c.z));
    }
    lit /= 9.0;
    return mix(lit, 1.0, smoothstep(uShadow.y, uShadow.z, viewDistance));
}
#endif
#ifdef LIQUID
uniform vec4 uFillPlane;  // keeps points where dot(xyz, p) <= w
uniform vec3 uSurfaceColor;
#endif

vec3 Lighting(vec3 n, float viewDistance) {
    float sun = max(dot(n, uToSun), 0.0);
#ifdef SHADOWS
    if (sun > 0.0) sun *= Shadow(n, viewDistance);
#endif
    vec3 light = uSunColor * sun + mix(uSkyBelow, uSkyAbove, n.y * 0.5 + 0.5);
    for (int i = 0; i < 8; ++i) {
        if (i >= uPointCount) break;
        vec3 toLight = uPointPositionRange[i].xyz - vWorld;
        float d = length(toLight);
        float reach = d / uPointPositionRange[i].w;
        float falloff = clamp(1.0 - reach * reach, 0.0, 1.0);
        light += uPointColor[i] * falloff * falloff * max(dot(n, toLight / max(d, 1e-4)), 0.0);
    }
    return light;
}
#endif

#ifdef OUTLINE
uniform vec4 uOutlineColor;
#endif

void main() {
#if defined(OUTLINE)
    oColor = uOutlineColor;
#elif defined(DEPTH_ONLY)
    oColor = vec4(1.0);
#else
#ifdef LIQUID
    if (dot(uFillPlane.xyz, vWorld) > uFillPlane.w) discard;
#endif
    vec3 toCamera = uCameraPosition - vWorld;
    float viewDistance = length(toCamera);
    vec3 v = toCamera / max(viewDistance, 1e-4);
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec4 albedo = vColor * uColor * texture(uTexture, vUv * uTextureScale);
    if (albedo.a < uAlphaCutoff) discard;
#ifdef LIQUID
    // The inside seen through the cut is the surface: flat, facing up the plane.
    if (!gl_FrontFacing) {
        albedo = vec4(uSurfaceColor, 1.0);
        n = normalize(uFillPlane.xyz);
    }
#endif
#if defined(UNLIT) || defined(ADDITIVE) || defined(FADE)
    // Unlit colours are shown as given.
    vec3 color = albedo.rgb;
#else
    vec3 color = ToneMap(albedo.rgb * Lighting(n, viewDistance));
#endif
    color += uEmission * texture(uEmissionTexture, vUv * uTextureScale).rgb;
    float alpha = albedo.a;
#ifdef GLASS
    float facing = 1.0 - max(dot(n, v), 0.0);
    float fresnel = facing * facing * facing;
    vec3 h = normalize(uToSun + v);
    color += uSunColor * pow(max(dot(n, h), 0.0), 96.0) * 2.0 + mix(uSkyBelow, uSkyAbove, 0.8) * fresnel * 0.6;
    alpha = mix(alpha, 1.0, fresnel * 0.7);
#endif
    float fog = FogAmount(viewDistance);
#ifdef ADDITIVE
    oColor = vec4(color * alpha * (1.0 - fog), 1.0);
#else
    oColor = vec4(mix(color, uFogColor, fog), alpha);
#endif
#endif
}
)";

// Needs no vertex buffers, just a draw of three vertices: id 1 gives (4 - 1, 0 - 1) = (3, -1) and
// id 2 gives (-1, 3). Depth lands exactly on the far plane, so a depth test against a buffer
// cleared to 1 must accept equal values.
constexpr const char* FullscreenVertex = R"(
out vec2 vScreen;
void main() {
    // Three corners that cover the viewport: (-1,-1), (3,-1), (-1,3).
    vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    vScreen = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojects the pixel at the near and far planes and subtracts, so the camera position cancels
// out and a view direction remains. The split on up keeps a negative base out of pow, and the
// ground colour is full once up falls to -1/6. Adding 0.12 to up keeps the cloud projection finite
// at the horizon, where density also fades to zero. Cloud cover of 1 puts the density ramp between
// 0.25 and 0.55. A negative uSunCos hides the sun's disc but not its glow.
constexpr const char* SkyFragment = R"(
in vec2 vScreen;
out vec4 oColor;
uniform mat4 uInverseViewProjection;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform float uSunCos;
uniform float uClouds;
uniform vec3 uCloudColor;
uniform float uTime;

float Hash(vec2 p) {
    p = fract(p * vec2(123.34, 456.21));
    p += dot(p, p + 45.32);
    return fract(p.x * p.y);
}
float Noise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1, 0)), f.x), mix(Hash(i + vec2(0, 1)), Hash(i + vec2(1, 1)), f.x), f.y);
}
float Cloud(vec2 p) {
    float sum = 0.0;
    float weight = 0.5;
    for (int i = 0; i < 4; ++i) {
        sum += Noise(p) * weight;
        p = p * 2.03 + vec2(1.7, 9.2);
        weight *= 0.5;
    }
    return sum;
}

void main() {
    vec4 nearPoint = uInverseViewProjection * vec4(vScreen, -1.0, 1.0);
    vec4 farPoint = uInverseViewProjection * vec4(vScreen, 1.0, 1.0);
    vec3 dir = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
    float up = dir.y;
    vec3 color = up >= 0.0 ? mix(uHorizon, uZenith, pow(up, 0.55)) : mix(uHorizon, uGround, clamp(-up * 6.0, 0.0, 1.0));
    float toSun = dot(dir, uToSun);
    color += uSunColor * pow(max(toSun, 0.0), 12.0) * 0.12;
    if (up > 0.0 && uClouds > 0.0) {
        vec2 p = dir.xz / (up + 0.12) * 0.9 + vec2(uTime * 0.004, uTime * 0.0015);
        float density = smoothstep(1.0 - uClouds * 0.75, 1.05 - uClouds * 0.5, Cloud(p) + 0.25);
        density *= smoothstep(0.0, 0.25, up);
        float shade = 0.82 + 0.18 * smoothstep(0.3, 0.8, Cloud(p + 0.08));
        color = mix(color, uCloudColor * shade, density * 0.9);
    }
    float disc = smoothstep(uSunCos - 0.00015, uSunCos + 0.00015, toSun);
    color = mix(color, uSunColor * 4.0, disc * step(0.0, uSunCos));
    oColor = vec4(min(color, vec3(1.0)), 1.0);
}
)";

// The picture is taken as linear and encoded to sRGB here, so the target must not encode it again.
// Linear 0.5 becomes about 0.735, while 0.001 falls on the straight segment and becomes 0.01292.
// Clamping first keeps negative values out of pow.
constexpr const char* PresentFragment = R"(
in vec2 vScreen;
out vec4 oColor;
uniform sampler2D uPicture;
vec3 LinearToSrgb(vec3 c) {
    c = clamp(c, 0.0, 1.0);
    return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(0.0031308, c));
}
void main() {
    oColor = vec4(LinearToSrgb(texture(uPicture, vScreen * 0.5 + 0.5).rgb), 1.0);
}
)";

}  // namespace

// Give both surface stages defines that agree; SKINNED and OUTLINE_SHELL matter only here, and the
// lighting switches only in the fragment stage.
std::string SurfaceVertexSource(const std::string& defines) { return Header + defines + SurfaceVertex; }

std::string SurfaceFragmentSource(const std::string& defines) {
    return Header + defines + "precision highp sampler2DShadow;\n" + CommonFragment + SurfaceFragment;
}

// One side must be a std::string, since two character pointers cannot be added.
std::string FullscreenVertexSource() { return std::string(Header) + FullscreenVertex; }

std::string SkyFragmentSource() { return std::string(Header) + SkyFragment; }

std::string PresentFragmentSource() { return std::string(Header) + PresentFragment; }

}  // namespace engine::detail
