#pragma once
// Keyed curves: values over time through keys with in and out tangents (cubic Hermite between keys),
// with a wrap mode on each side. Designers tune them in data.

#include <cmath>
#include <vector>

#include "engine/core/Types.h"

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    // Slopes (value per second) arriving at and leaving the key; an infinite one holds the value as a step.
    float inTangent = 0;
    float outTangent = 0;
};

// What a curve does outside its first and last key.
enum class WrapMode { Clamp, Loop, PingPong };

class Curve {
public:
    Curve() = default;
    explicit Curve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

    // A straight line between two points, and a flat value over a span.
    static Curve Linear(float time0, float value0, float time1, float value1);
    static Curve Constant(float time0, float time1, float value);

    // An empty curve gives 0; a single key gives its value everywhere.
    float Evaluate(float time) const;

    const std::vector<Keyframe>& Keys() const { return _keys; }
    // Keys are kept in time order.
    void SetKeys(std::vector<Keyframe> keys);
    // Adds a key, replacing one at the same time; returns its index.
    int AddKey(Keyframe key);
    int Length() const { return static_cast<int>(_keys.size()); }

    WrapMode preWrap = WrapMode::Clamp;
    WrapMode postWrap = WrapMode::Clamp;

private:
    float Wrapped(float time) const;
    std::vector<Keyframe> _keys;
};

// Read from data as {"keys": [[time, value, in, out], ...], "preWrap": "Loop", "postWrap": "PingPong"}
// or as the bare list of keys. A key of [time, value] gets smooth tangents from its neighbours;
// a tangent of "step" is infinite.
template <>
struct FieldCodec<Curve> {
    static void Read(const Json& j, Curve& v, LoadContext& c);
    static void Write(Json& j, const Curve& v, const SaveContext& c);
};

}  // namespace engine
