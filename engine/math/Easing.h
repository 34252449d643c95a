#pragma once
// Easing functions: map the linear progress of a tween, 0 to 1, to the eased progress.

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

namespace math {
// Eased progress for t in [0, 1]; t is clamped. Back and elastic curves overshoot 0 and 1 on the way.
float Evaluate(Ease ease, float t);
}  // namespace math

}  // namespace engine
