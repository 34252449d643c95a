/*
 * Evaluates keyed curves and converts them to and from JSON. Evaluation first maps the time into
 * the span of the keys by the wrap mode, then finds the two keys around it by binary search and
 * blends them with Hermite. That search needs the keys in time order, which SetKeys gets by
 * sorting and AddKey by inserting in place. Reading fills a local curve and assigns it to the
 * target as the last step, after the checks.
 */
#include "engine/math/Curve.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/math/Math.h"

namespace engine {

namespace {
constexpr std::array<std::pair<std::string_view, WrapMode>, 3> WrapNames{{
    {"Clamp", WrapMode::Clamp},
    {"Loop", WrapMode::Loop},
    {"PingPong", WrapMode::PingPong},
}};

// Infinity of either sign counts as a step.
bool IsStep(float tangent) { return std::isinf(tangent); }

float Hermite(const Keyframe& a, const Keyframe& b, float time) {
    float span = b.time - a.time;
    if (span <= 0) return b.value;
    // A step at either end holds a's value over the whole segment. The test must come before the
    // blend, where an infinite tangent would give infinity or NaN.
    if (IsStep(a.outTangent) || IsStep(b.inTangent)) return a.value;
    float t = (time - a.time) / span;
    float t2 = t * t, t3 = t2 * t;
    // Tangents are slopes over time while t runs 0 to 1, so they are scaled by the span. From 0 to
    // 10 over 2 seconds with both slopes 5, t = 0.5 gives 1.25 + 5 - 1.25 = 5.
    float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

// Smooth tangents for keys read without them: the slope between the neighbours.
void SmoothTangents(std::vector<Keyframe>& keys, const std::vector<bool>& given) {
    for (size_t i = 0; i < keys.size(); ++i) {
        if (given[i]) continue;
        // An end key stands in for its own missing neighbour, which leaves a one-sided slope. Keys
        // (0, 0), (1, 4), (3, 6) get slopes 4, 2 and 1; a lone key has span 0 and gets slope 0.
        const Keyframe& prev = keys[i == 0 ? i : i - 1];
        const Keyframe& next = keys[i + 1 < keys.size() ? i + 1 : i];
        float span = next.time - prev.time;
        float slope = span > 0 ? (next.value - prev.value) / span : 0;
        keys[i].inTangent = keys[i].outTangent = slope;
    }
}

float ReadTangent(const Json& j, LoadContext& c) {
    if (j.is_string() && j.get<std::string>() == "step") return INFINITY;
    if (!j.is_number()) c.Fail("a tangent is a number or \"step\"");
    float v = j.get<float>();
    if (std::isnan(v)) c.Fail("a tangent is not a number");
    return v;
}

WrapMode ReadWrap(const Json& j, LoadContext& c) {
    if (j.is_string())
        for (auto& [name, mode] : WrapNames)
            if (j.get<std::string>() == name) return mode;
    c.Fail("a wrap mode is \"Clamp\", \"Loop\" or \"PingPong\"");
}

std::string_view WrapName(WrapMode mode) {
    for (auto& [name, m] : WrapNames)
        if (m == mode) return name;
    return "Clamp";
}
}  // namespace

Curve Curve::Linear(float time0, float value0, float time1, float value1) {
    float span = time1 - time0;
    float slope = span != 0 ? (value1 - value0) / span : 0;
    return Curve({{time0, value0, slope, slope}, {time1, value1, slope, slope}});
}

Curve Curve::Constant(float time0, float time1, float value) {
    return Curve({{time0, value, 0, 0}, {time1, value, 0, 0}});
}

void Curve::SetKeys(std::vector<Keyframe> keys) {
    // Stable, so keys at the same time keep their given order; Evaluate then returns the last of
    // them at that time.
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    _keys = std::move(keys);
}

int Curve::AddKey(Keyframe key) {
    // Finds the first key not earlier than the new one. With keys at 0 and 2, adding one at 1
    // inserts it at index 1, while adding one at 2 overwrites index 1.
    auto at =
        std::lower_bound(_keys.begin(), _keys.end(), key.time, [](const Keyframe& k, float t) { return k.time < t; });
    if (at != _keys.end() && at->time == key.time) {
        *at = key;
    } else {
        at = _keys.insert(at, key);
    }
    return static_cast<int>(at - _keys.begin());
}

float Curve::Wrapped(float time) const {
    float first = _keys.front().time, last = _keys.back().time, span = last - first;
    if (span <= 0) return first;
    // Times inside the span, both ends included, pass unchanged, so a looping curve still reaches
    // its last key's value. With keys from 0 to 2, time 2.5 becomes 0.5 under Loop and 1.5 under
    // PingPong.
    WrapMode mode = time < first ? preWrap : time > last ? postWrap : WrapMode::Clamp;
    switch (mode) {
        case WrapMode::Clamp:
            return std::clamp(time, first, last);
        case WrapMode::Loop:
            return first + math::Repeat(time - first, span);
        case WrapMode::PingPong:
            return first + math::PingPong(time - first, span);
    }
    return time;
}

float Curve::Evaluate(float time) const {
    if (_keys.empty()) return 0;
    // A NaN or infinite time has no place among the keys and gets the first key's value.
    if (_keys.size() == 1 || !std::isfinite(time)) return _keys.front().value;
    time = Wrapped(time);
    // The first key strictly later than time, so the one before it is at or before time and the
    // two enclose it. On or past the last key there is no such key, and the last value is
    // returned.
    auto next =
        std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    if (next == _keys.begin()) return next->value;
    if (next == _keys.end()) return _keys.back().value;
    return Hermite(*(next - 1), *next, time);
}

namespace {
std::vector<Keyframe> ReadKeys(const Json& keys, LoadContext& c) {
    if (!keys.is_array()) c.Fail("a curve's keys are a list of [time, value, in, out]");
    std::vector<Keyframe> list;
    std::vector<bool> given;
    float lastTime = -INFINITY;
    for (size_t i = 0; i < keys.size(); ++i) {
        LoadContext::Scope s(c, std::to_string(i));
        const Json& k = keys[i];
        if (!k.is_array() || (k.size() != 2 && k.size() != 4) || !k[0].is_number() || !k[1].is_number())
            c.Fail("a key is [time, value] or [time, value, in, out]");
        Keyframe key{k[0].get<float>(), k[1].get<float>()};
        if (!std::isfinite(key.time) || !std::isfinite(key.value)) c.Fail("a key's time and value must be finite");
        // Equal times fail too, although SetKeys would accept them. Starting from minus infinity
        // lets the first key have any finite time.
        if (key.time <= lastTime) c.Fail("keys must be in increasing time order");
        lastTime = key.time;
        if (k.size() == 4) {
            key.inTangent = ReadTangent(k[2], c);
            key.outTangent = ReadTangent(k[3], c);
        }
        list.push_back(key);
        given.push_back(k.size() == 4);
    }
    // This waits for the whole list because a key's smooth slope needs the key after it.
    SmoothTangents(list, given);
    return list;
}
}  // namespace

void FieldCodec<Curve>::Read(const Json& j, Curve& v, LoadContext& c) {
    Curve result;
    if (!j.is_object()) {
        result.SetKeys(ReadKeys(j, c));
        v = std::move(result);
        return;
    }
    // Unknown names fail instead of being ignored, so a misspelt wrap mode does not quietly leave
    // the curve on Clamp.
    for (auto& [name, value] : j.items())
        if (name != "keys" && name != "preWrap" && name != "postWrap") {
            LoadContext::Scope s(c, name);
            c.Fail("a curve has only \"keys\", \"preWrap\" and \"postWrap\"");
        }
    if (const Json* pre = json::Member(j, "preWrap")) {
        LoadContext::Scope s(c, "preWrap");
        result.preWrap = ReadWrap(*pre, c);
    }
    if (const Json* post = json::Member(j, "postWrap")) {
        LoadContext::Scope s(c, "postWrap");
        result.postWrap = ReadWrap(*post, c);
    }
    const Json* keys = json::Member(j, "keys");
    if (!keys) c.Fail("a curve needs \"keys\"");
    LoadContext::Scope s(c, "keys");
    result.SetKeys(ReadKeys(*keys, c));
    v = std::move(result);
}

void FieldCodec<Curve>::Write(Json& j, const Curve& v, const SaveContext&) {
    auto tangent = [](float t) { return IsStep(t) ? Json("step") : Json(t); };
    Json keys = Json::array();
    // All four numbers are written for each key, so smooth tangents worked out on reading come
    // back as explicit ones.
    for (const Keyframe& k : v.Keys()) keys.push_back({k.time, k.value, tangent(k.inTangent), tangent(k.outTangent)});
    j = Json::object();
    j["keys"] = std::move(keys);
    // Clamp is the default of a new Curve, so leaving it out reads back the same.
    if (v.preWrap != WrapMode::Clamp) j["preWrap"] = WrapName(v.preWrap);
    if (v.postWrap != WrapMode::Clamp) j["postWrap"] = WrapName(v.postWrap);
}

}  // namespace engine
