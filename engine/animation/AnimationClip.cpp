/*
 * Loads and saves keyframe clips as JSON and samples their tracks at a given time. The Describe
 * functions name the members, and the codecs at the end turn lists of [time, x, y, z] into typed
 * keys and back. ReadKeys lets only strictly increasing times through, and both Duration and the
 * binary search in Find rely on that order.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

namespace engine {

void AnimationTrack::Describe(Fields<AnimationTrack>& f) {
    f.Add("bone", &AnimationTrack::bone);
    f.Add("position", &AnimationTrack::position);
    f.Add("rotation", &AnimationTrack::rotation);
    f.Add("scale", &AnimationTrack::scale);
}

void AnimationEvent::Describe(Fields<AnimationEvent>& f) {
    f.Add("time", &AnimationEvent::time);
    f.Add("name", &AnimationEvent::name);
    f.Add("argument", &AnimationEvent::argument);
}

void AnimationClip::Describe(Fields<AnimationClip>& f) {
    f.Add("length", &AnimationClip::length);
    f.Add("loop", &AnimationClip::loop);
    f.Add("tracks", &AnimationClip::tracks);
    f.Add("events", &AnimationClip::events);
}

// A positive length wins even when keys lie beyond it. Otherwise the latest final key of all
// tracks counts, and since keys are sorted only the back of each list is read. Events do not
// count: keys up to 1.2 with an event at 2 give 1.2. A clip without keys gives 0.
float AnimationClip::Duration() const {
    if (length > 0) return length;
    float last = 0;
    for (const AnimationTrack& t : tracks) {
        if (!t.position.empty()) last = std::max(last, t.position.back().time);
        if (!t.rotation.empty()) last = std::max(last, t.rotation.back().time);
        if (!t.scale.empty()) last = std::max(last, t.scale.back().time);
    }
    return last;
}

namespace animation {
namespace {
// The cosine of half the angle (11 degrees) below which two rotations count as close: between them a
// plain blend stays within 0.13 % of unit length.
constexpr float CloseRotations = 0.995f;

// The key at or before time and the fraction towards the next; keys are not empty.
template <class K>
std::pair<size_t, float> Find(const std::vector<K>& keys, float time) {
    // Finds the first key strictly after time, so a time equal to a key's lands on that key with
    // fraction 0. With keys at 0, 0.6 and 1.2, time 0.9 finds 1.2, so i is 1 and the fraction is
    // 0.3 / 0.6 = 0.5.
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const K& k) { return t < k.time; });
    if (next == keys.begin()) return {0, 0.0f};
    // Fraction 0 also tells Sample not to read keys[i + 1], which does not exist here.
    if (next == keys.end()) return {keys.size() - 1, 0.0f};
    size_t i = static_cast<size_t>(next - keys.begin()) - 1;
    float span = next->time - keys[i].time;
    return {i, span > 0 ? (time - keys[i].time) / span : 0.0f};
}
}  // namespace

Vec3 Sample(const std::vector<VectorKey>& keys, float time) {
    if (keys.empty()) return Vec3{0};
    auto [i, f] = Find(keys, time);
    return f > 0 ? keys[i].value + (keys[i + 1].value - keys[i].value) * f : keys[i].value;
}

Quat Sample(const std::vector<RotationKey>& keys, float time) {
    if (keys.empty()) return Quat{1, 0, 0, 0};
    auto [i, f] = Find(keys, time);
    return f > 0 ? Nlerp(keys[i].value, keys[i + 1].value, f) : keys[i].value;
}

Quat Nlerp(Quat a, Quat b, float t) {
    float d = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
    // A quaternion and its negative are the same rotation. When the dot product is negative, b is
    // flipped through its weight, so the blend does not go the long way round: d = -0.9 and t =
    // 0.25 give weights 0.75 and -0.25.
    float u = 1 - t, s = d < 0 ? -t : t;
    Quat r{u * a.w + s * b.w, u * a.x + s * b.x, u * a.y + s * b.y, u * a.z + s * b.z};
    // Between close rotations the blend is as good as unit length, and the bone normalises what it is
    // given: the square root is only worth it further apart.
    if (std::abs(d) > CloseRotations) return r;
    float length2 = r.w * r.w + r.x * r.x + r.y * r.y + r.z * r.z;
    // For unit inputs and t from 0 to 1 the squared length is at least 0.5, so this catches only
    // degenerate input, such as two zero quaternions, before the division.
    if (length2 < 1e-12f) return a;
    float inverse = 1 / std::sqrt(length2);
    return {r.w * inverse, r.x * inverse, r.y * inverse, r.z * inverse};
}
}  // namespace animation

namespace {
// Reads [time, x, y, z] lists in increasing time order.
template <class K, class Convert>
void ReadKeys(const Json& j, std::vector<K>& out, LoadContext& c, Convert convert) {
    // The reads further down index into the JSON unchecked, so they count on Fail not returning.
    if (!j.is_array()) c.Fail("keys are a list of [time, x, y, z]");
    out.clear();
    for (size_t i = 0; i < j.size(); ++i) {
        // Adds the key's index to the place that a failure reports.
        LoadContext::Scope s(c, std::to_string(i));
        const Json& k = j[i];
        if (!k.is_array() || k.size() != 4 ||
            !std::all_of(k.begin(), k.end(), [](const Json& n) { return n.is_number(); }))
            c.Fail("a key is [time, x, y, z]");
        float time = k[0].get<float>();
        Vec3 v{k[1].get<float>(), k[2].get<float>(), k[3].get<float>()};
        if (!std::isfinite(time) || time < 0 || !math::IsFinite(v))
            c.Fail("a key's time and values must be finite, the time not negative");
        // Equal times are refused too, so the span that Find divides by is positive.
        if (!out.empty() && time <= out.back().time) c.Fail("keys must be in increasing time order");
        out.push_back(K{time, convert(v)});
    }
}
}  // namespace

void FieldCodec<std::vector<VectorKey>>::Read(const Json& j, std::vector<VectorKey>& v, LoadContext& c) {
    ReadKeys(j, v, c, [](Vec3 x) { return x; });
}

void FieldCodec<std::vector<VectorKey>>::Write(Json& j, const std::vector<VectorKey>& v, const SaveContext&) {
    j = Json::array();
    for (const VectorKey& k : v) j.push_back({k.time, k.value.x, k.value.y, k.value.z});
}

void FieldCodec<std::vector<RotationKey>>::Read(const Json& j, std::vector<RotationKey>& v, LoadContext& c) {
    ReadKeys(j, v, c, [](Vec3 degrees) { return math::Euler(degrees); });
}

void FieldCodec<std::vector<RotationKey>>::Write(Json& j, const std::vector<RotationKey>& v, const SaveContext&) {
    j = Json::array();
    for (const RotationKey& k : v) {
        // A quaternion does not keep the angles it was made from, so the degrees written can
        // differ from those read while the rotation is the same.
        Vec3 e = math::EulerAngles(k.value);
        j.push_back({k.time, e.x, e.y, e.z});
    }
}

}  // namespace engine
