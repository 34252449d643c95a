#pragma once
// The game's maths: metres, degrees, left-handed (X right, Y up, Z forward).
// Positive yaw turns right, positive pitch looks down. Euler angles apply Z, then X, then Y.

#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using IVec2 = glm::ivec2;
using Quat = glm::quat;
using Mat3 = glm::mat3;
using Mat4 = glm::mat4;

// Linear RGBA, each channel 0 to 1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
};

namespace math {

inline constexpr float Pi = 3.14159265358979f;
inline constexpr float Deg2Rad = Pi / 180.0f;
inline constexpr float Rad2Deg = 180.0f / Pi;
// Below this length a vector has no direction.
inline constexpr float NormalizeEpsilon = 1e-5f;

inline constexpr Vec3 Right{1, 0, 0};
inline constexpr Vec3 Up{0, 1, 0};
inline constexpr Vec3 Forward{0, 0, 1};

// The unit vector, or zero for a vector shorter than NormalizeEpsilon.
Vec3 Normalized(Vec3 v);
Vec2 Normalized(Vec2 v);

// Rotation from Euler angles in degrees: Z first, then X, then Y.
Quat Euler(Vec3 degrees);
inline Quat Euler(float x, float y, float z) { return Euler(Vec3{x, y, z}); }
// Euler angles in degrees, each in [0, 360).
Vec3 EulerAngles(Quat q);

Quat AngleAxis(float degrees, Vec3 axis);
// Looks along forward with up as near as possible; zero or parallel vectors give a defined result.
Quat LookRotation(Vec3 forward, Vec3 up = Up);
// The shortest rotation taking from onto to.
Quat FromToRotation(Vec3 from, Vec3 to);
float Angle(Quat a, Quat b);
// Angle in degrees between two directions, 0 to 180.
float Angle(Vec3 a, Vec3 b);
float SignedAngle(Vec3 from, Vec3 to, Vec3 axis);
Quat Slerp(Quat a, Quat b, float t);
// Linear rotation interpolation along the shorter way, renormalised; t is clamped to [0, 1].
Quat Lerp(Quat a, Quat b, float t);
Quat RotateTowards(Quat from, Quat to, float maxDegrees);

float Clamp01(float t);
// Interpolation factors clamp to [0, 1].
float Lerp(float a, float b, float t);
Vec3 Lerp(Vec3 a, Vec3 b, float t);
Color Lerp(Color a, Color b, float t);
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float value);
float LerpAngle(float a, float b, float t);
// Signed shortest difference b - a in degrees, in (-180, 180].
float DeltaAngle(float a, float b);
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = INFINITY);
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed = INFINITY);
float Repeat(float t, float length);
float PingPong(float t, float length);
// Halves go to the even neighbour.
int RoundToInt(float value);
float Round(float value);
Vec3 ProjectOnPlane(Vec3 v, Vec3 normal);
Vec3 ClampMagnitude(Vec3 v, float maxLength);
// Inline: every pose an object or body is given is checked, many thousand times a frame.
inline bool IsFinite(float v) { return std::isfinite(v); }
inline bool IsFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool IsFinite(Quat q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Translation, rotation and scale in one matrix.
Mat4 TRS(Vec3 position, Quat rotation, Vec3 scale);

}  // namespace math
}  // namespace engine
