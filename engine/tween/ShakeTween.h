#pragma once
// Punches and shakes: a vector value (a position, a scale, Euler angles) moved about its start and back to it.

#include <functional>
#include <vector>

#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

// Springs out towards start + punch and back, vibrato half-swings that die away; elasticity (0 to 1)
// is how far the swings past the start go.
class PunchTween final : public Tween {
public:
    using Getter = std::function<Vec3()>;
    using Setter = std::function<void(const Vec3&)>;
    PunchTween(TweenSystem& system, Handle target, Getter get, Setter set, Vec3 punch, float duration, int vibrato,
               float elasticity);

protected:
    void Begin() override;
    void Apply(float p, int loop) override;

private:
    Getter _get;
    Setter _set;
    Vec3 _punch, _start{0};
    int _vibrato;
    float _elasticity;
};

// Jumps between random offsets within strength (per axis), vibrato of them a second, each turned from
// the last by up to randomness degrees; with fadeOut they shrink to nothing. Ends at the start.
class ShakeTween final : public Tween {
public:
    using Getter = std::function<Vec3()>;
    using Setter = std::function<void(const Vec3&)>;
    struct Settings {
        Vec3 strength{1};
        int vibrato = 10;
        float randomness = 90;
        // Whole numbers only, for pixel positions.
        bool snapping = false;
        bool fadeOut = true;
    };
    ShakeTween(TweenSystem& system, Handle target, Getter get, Setter set, float duration, Settings settings);

protected:
    void Begin() override;
    void Apply(float p, int loop) override;

private:
    Getter _get;
    Setter _set;
    Settings _settings;
    Vec3 _start{0};
    std::vector<Vec3> _points;
};

}  // namespace engine
