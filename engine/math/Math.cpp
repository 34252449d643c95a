/*
 * Rotation, interpolation and smoothing helpers that keep no state of their own. Many
 * direction-based functions rest on Normalized, whose zero result for a too short vector tells
 * them to fall back to the identity, a zero angle or another axis. The clamped interpolations
 * share Clamp01, and the angle difference and PingPong are built on Repeat.
 */
#include "engine/math/Math.h"

#include <algorithm>

namespace engine::math {

Vec3 Normalized(Vec3 v) {
    float len = glm::length(v);
    return len < NormalizeEpsilon ? Vec3{0} : v / len;
}

Vec2 Normalized(Vec2 v) {
    float len = glm::length(v);
    return len < NormalizeEpsilon ? Vec2{0} : v / len;
}

Quat AngleAxis(float degrees, Vec3 axis) {
    Vec3 n = Normalized(axis);
    if (n == Vec3{0}) return Quat{1, 0, 0, 0};
    return glm::angleAxis(degrees * Deg2Rad, n);
}

Quat Euler(Vec3 d) {
    // Applied to a vector: Z first, then X, then Y.
    return AngleAxis(d.y, Up) * AngleAxis(d.x, Right) * AngleAxis(d.z, Forward);
}

namespace {
float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // A tiny negative remainder plus 360 can round to exactly 360, which would break the half-open
    // range.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}
}  // namespace

Vec3 EulerAngles(Quat q) {
    q = glm::normalize(q);
    // Rotation matrix columns; R = Ry * Rx * Rz.
    Mat3 m = glm::mat3_cast(q);
    // m[col][row]. Element (row 1, col 2) = -sin(x).
    float sx = -m[2][1];
    // Rounding can push the sine slightly past 1, where asin returns NaN.
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Yaw and roll each come from two elements that share the factor cos(x). Beyond about 89.7
    // degrees of pitch that factor is too small to divide out reliably.
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put all of the remaining turn into yaw.
        z = 0;
        // At pitch 90 only yaw minus roll can be recovered: yaw 50 with roll 20 comes back as yaw
        // 30, roll 0.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {Wrap360(x * Rad2Deg), Wrap360(y * Rad2Deg), Wrap360(z * Rad2Deg)};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = Normalized(forward);
    if (f == Vec3{0}) return Quat{1, 0, 0, 0};
    Vec3 u = Normalized(up);
    Vec3 r = Normalized(glm::cross(u, f));
    if (r == Vec3{0}) {
        // Forward parallel to up: pick any perpendicular right.
        r = Normalized(glm::cross(std::abs(f.y) < 0.9f ? Up : Forward, f));
    }
    // Up is only a hint, so it is rebuilt perpendicular to the other two. The operand order
    // matters: Forward x Right is Up, which keeps the matrix a rotation and not a mirror image.
    u = glm::cross(f, r);
    Mat3 m{r, u, f};
    return glm::normalize(glm::quat_cast(m));
}

Quat FromToRotation(Vec3 from, Vec3 to) {
    Vec3 a = Normalized(from), b = Normalized(to);
    if (a == Vec3{0} || b == Vec3{0}) return Quat{1, 0, 0, 0};
    float d = glm::dot(a, b);
    if (d > 0.999999f) return Quat{1, 0, 0, 0};
    // Opposite directions have no usable cross product, so a half turn about some perpendicular
    // axis is taken: from Right, or from Up when a lies along Right.
    if (d < -0.999999f) {
        Vec3 axis = Normalized(glm::cross(Right, a));
        if (axis == Vec3{0}) axis = Normalized(glm::cross(Up, a));
        return glm::angleAxis(Pi, axis);
    }
    Vec3 c = glm::cross(a, b);
    // With d the cosine and the length of c the sine, sin / (1 + cos) is the tangent of the half
    // angle a quaternion needs. At 90 degrees that is 1 / 1, a half angle of 45.
    return glm::normalize(Quat{1 + d, c.x, c.y, c.z});
}

float Angle(Quat a, Quat b) {
    // q and -q are the same rotation, hence the absolute value.
    float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    // Differences under about 0.16 degrees count as 0, and RotateTowards then lands on its target.
    return d > 0.999999f ? 0.0f : 2.0f * std::acos(d) * Rad2Deg;
}

float Angle(Vec3 a, Vec3 b) {
    Vec3 na = Normalized(a), nb = Normalized(b);
    if (na == Vec3{0} || nb == Vec3{0}) return 0;
    return std::acos(std::clamp(glm::dot(na, nb), -1.0f, 1.0f)) * Rad2Deg;
}

float SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
    float a = Angle(from, to);
    // Positive when the turn follows the axis: Forward to Right about Up is +90.
    return glm::dot(axis, glm::cross(from, to)) < 0 ? -a : a;
}

Quat Slerp(Quat a, Quat b, float t) { return glm::slerp(a, b, Clamp01(t)); }

Quat Lerp(Quat a, Quat b, float t) { return glm::normalize(glm::lerp(a, glm::dot(a, b) < 0 ? -b : b, Clamp01(t))); }

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0) return to;
    return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * Clamp01(t); }
Color Lerp(Color a, Color b, float t) {
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
float InverseLerp(float a, float b, float value) { return a == b ? 0.0f : Clamp01((value - a) / (b - a)); }

float DeltaAngle(float a, float b) {
    // From 10 to 350, Repeat gives 340, which becomes -20; from 350 to 10 it gives 20.
    float d = Repeat(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
    Vec3 d = target - current;
    float len = glm::length(d);
    // The zero test matters for a negative maxDelta, which would otherwise reach the division.
    if (len <= maxDelta || len == 0) return target;
    return current + d / len * maxDelta;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt, float maxSpeed) {
    if (dt <= 0) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // Approximates exp(-x) and stays between 0 and 1 however long the step, so a slow frame does
    // not make the motion blow up.
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float maxChange = maxSpeed * smoothTime;
    change = std::clamp(change, -maxChange, maxChange);
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = (current - change) + (change + temp) * e;
    // True when the step has passed the target; it then stops there with velocity 0.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = (out - target) / dt;
    }
    return out;
}

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt, float maxSpeed) {
    Vec3 out;
    // The axes are smoothed separately, so maxSpeed limits each component, not the length of the
    // vector.
    for (int i = 0; i < 3; ++i) out[i] = SmoothDamp(current[i], target[i], velocity[i], smoothTime, dt, maxSpeed);
    return out;
}

float Repeat(float t, float length) {
    if (length == 0) return 0;
    // Floor makes negative input wrap upward: Repeat(-1, 3) is 2. The clamp removes rounding error
    // at the ends.
    return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
    t = Repeat(t, length * 2);
    return length - std::abs(t - length);
}

float Round(float value) { return std::nearbyint(value); }  // default rounding mode: halves to even
int RoundToInt(float value) { return static_cast<int>(std::nearbyint(value)); }

Vec3 ProjectOnPlane(Vec3 v, Vec3 normal) {
    Vec3 n = Normalized(normal);
    return v - n * glm::dot(v, n);
}

Vec3 ClampMagnitude(Vec3 v, float maxLength) {
    float len = glm::length(v);
    return len > maxLength && len > 0 ? v * (maxLength / len) : v;
}

Mat4 TRS(Vec3 p, Quat r, Vec3 s) {
    Mat4 m = glm::mat4_cast(r);
    // Scaling the columns applies the scale along the object's own axes, before the rotation.
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = Vec4{p, 1};
    return m;
}

}  // namespace engine::math
