/*
 * Turns linear progress into eased progress with one formula per curve. Evaluate clamps t first,
 * then selects the formula. Most in-out curves are made by passing an in curve to InOut, and the
 * bounce family is derived from OutBounce alone. The functions keep no state, so the same input
 * gives the same result.
 */
#include "engine/math/Easing.h"

#include <cmath>

#include "engine/math/Math.h"

namespace engine::math {

namespace {
constexpr float BackOvershoot = 1.70158f;
constexpr float BackOvershootInOut = BackOvershoot * 1.525f;
constexpr float ElasticPeriod = 2 * Pi / 3;
constexpr float ElasticPeriodInOut = 2 * Pi / 4.5f;

// Four parabolas that meet at 1. In each later piece the shift moves t to the arc's lowest point
// and the added constant is its height there. At t = 1/d the first arc gives n / (d * d) = 1, and
// the second gives 0.25 + 0.75 = 1.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// In-out from an in curve: the first half runs it, the second half mirrors it.
template <class F>
float InOut(float t, F in) {
    // The halves join at 0.5 when the in curve reaches 1 at 1. For the square at t = 0.75, the
    // second half gives 1 - 0.25 / 2 = 0.875.
    return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

float Power(float t, int n) { return std::pow(t, static_cast<float>(n)); }
}  // namespace

float Evaluate(Ease ease, float t) {
    // Outside 0 to 1 the circular curves would take the root of a negative number.
    t = Clamp01(t);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * Pi / 2);
        case Ease::OutSine:
            return std::sin(t * Pi / 2);
        case Ease::InOutSine:
            return -(std::cos(Pi * t) - 1) / 2;
        case Ease::InQuad:
            return Power(t, 2);
        case Ease::OutQuad:
            return 1 - Power(1 - t, 2);
        case Ease::InOutQuad:
            return InOut(t, [](float x) { return Power(x, 2); });
        case Ease::InCubic:
            return Power(t, 3);
        case Ease::OutCubic:
            return 1 - Power(1 - t, 3);
        case Ease::InOutCubic:
            return InOut(t, [](float x) { return Power(x, 3); });
        case Ease::InQuart:
            return Power(t, 4);
        case Ease::OutQuart:
            return 1 - Power(1 - t, 4);
        case Ease::InOutQuart:
            return InOut(t, [](float x) { return Power(x, 4); });
        case Ease::InQuint:
            return Power(t, 5);
        case Ease::OutQuint:
            return 1 - Power(1 - t, 5);
        case Ease::InOutQuint:
            return InOut(t, [](float x) { return Power(x, 5); });
        case Ease::InExpo:
            // The power alone gives 2^-10 at t = 0, about 0.001, so the start is pinned to an
            // exact 0. OutExpo pins its end for the same reason.
            return t == 0 ? 0 : std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo:
            return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            return InOut(t, [](float x) { return x == 0 ? 0.0f : std::pow(2.0f, 10 * x - 10); });
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return InOut(t, [](float x) { return 1 - std::sqrt(1 - x * x); });
        case Ease::InBack:
            // Negative while t is below BackOvershoot / (BackOvershoot + 1), about 0.63: the curve
            // pulls back before it moves forward.
            return (BackOvershoot + 1) * t * t * t - BackOvershoot * t * t;
        case Ease::OutBack: {
            // With u = t - 1 this is 1 - InBack(1 - t), multiplied out.
            float u = t - 1;
            return 1 + (BackOvershoot + 1) * u * u * u + BackOvershoot * u * u;
        }
        case Ease::InOutBack:
            return InOut(t, [](float x) { return (BackOvershootInOut + 1) * x * x * x - BackOvershootInOut * x * x; });
        case Ease::InElastic:
            if (t == 0 || t == 1) return t;
            return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * ElasticPeriod);
        case Ease::OutElastic:
            if (t == 0 || t == 1) return t;
            return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * ElasticPeriod) + 1;
        case Ease::InOutElastic:
            return InOut(t, [](float x) {
                if (x == 0 || x == 1) return x;
                return -std::pow(2.0f, 10 * x - 10) * std::sin((x * 10 - 10.75f) * ElasticPeriodInOut);
            });
        case Ease::InBounce:
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return InOut(t, [](float x) { return 1 - OutBounce(1 - x); });
    }
    // Reached only by a value outside the enumerators, which then acts as Linear.
    return t;
}

}  // namespace engine::math
