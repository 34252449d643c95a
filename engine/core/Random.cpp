/*
 * Produces repeatable pseudo-random values: a seed is spread over four state words, Next steps
 * them, and the other draws are built on Next. They share that state, so adding, removing or
 * reordering draws changes the values that follow.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

Random::Random(uint64_t seed, std::string_view stream) {
    // FNV-1a of the name, mixed into the seed: fixed on every machine, unlike std::hash.
    uint64_t name = 0xcbf29ce484222325ULL;
    for (const char c : stream) name = (name ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    Seed(seed ^ SplitMix(name));
}

void Random::Seed(uint64_t seed) {
    // SplitMix advances its argument, so the four words come from different inputs. Its mixing is
    // one-to-one, so they cannot all be zero, a state xoshiro would never leave.
    for (uint64_t& s : _state) s = SplitMix(seed);
}

// xoshiro256**: small, fast, and fully specified, so runs repeat across compilers.
uint64_t Random::Next() {
    uint64_t result = Rotl(_state[1] * 5, 7) * 9;
    uint64_t t = _state[1] << 17;
    _state[2] ^= _state[0];
    _state[3] ^= _state[1];
    _state[1] ^= _state[2];
    _state[0] ^= _state[3];
    _state[2] ^= t;
    _state[3] = Rotl(_state[3], 45);
    return result;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widened to 64 bits because max - min can exceed an int. Range(-2, 3) has span 5, and a
    // remainder of 4 gives 2.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(Next() % span));
}

float Random::Value() {
    // 24 random bits over 2^24 - 1, so both 0 and 1 can come out.
    return static_cast<float>(Next() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

Vec3 Random::InsideUnitSphere() {
    for (;;) {
        // Points of the cube outside the sphere are redrawn, which keeps the rest evenly spread;
        // one call may therefore use more than three draws.
        Vec3 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (glm::dot(v, v) <= 1.0f) return v;
    }
}

Vec3 Random::OnUnitSphere() {
    for (;;) {
        Vec3 v = InsideUnitSphere();
        float len = glm::length(v);
        // Near-zero vectors are redrawn, since dividing by a zero length would give NaN.
        if (len > 1e-3f) return v / len;
    }
}

Vec2 Random::InsideUnitCircle() {
    for (;;) {
        Vec2 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (glm::dot(v, v) <= 1.0f) return v;
    }
}

Quat Random::Rotation() {
    Vec3 axis = OnUnitSphere();
    return math::AngleAxis(Range(0.0f, 360.0f), axis);
}

}  // namespace engine
