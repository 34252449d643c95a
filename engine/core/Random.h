#pragma once
// The one seeded random source. Same seed, same sequence, on every machine.

#include <cstdint>
#include <string_view>

#include "engine/math/Math.h"

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    // A sequence of its own under one name: the same seed and name give the same draws, other names others.
    Random(uint64_t seed, std::string_view stream);
    void Seed(uint64_t seed);
    uint64_t Next();

    // A whole number in [min, max): the upper bound is excluded. max <= min gives min.
    int Range(int min, int max);
    // A float in [min, max]: the upper bound is included.
    float Range(float min, float max);
    // A float in [0, 1].
    float Value();
    bool Chance(float probability) { return Value() < probability; }
    Vec3 InsideUnitSphere();
    Vec3 OnUnitSphere();
    Vec2 InsideUnitCircle();
    Quat Rotation();

private:
    uint64_t _state[4];
};

}  // namespace engine
