/*
 * Builds a table of cumulative lengths along the waypoints, so that progress maps to distance
 * travelled and not to waypoint number. Begin puts the current value in front and fills the table.
 * Apply then passes progress to PointAt, which looks the distance up, and hands the point to the
 * setter.
 */
#include "engine/tween/PathTween.h"

#include <algorithm>

namespace engine {

namespace {
constexpr int CurveSamples = 16;

// Gives p1 at u = 0 and p2 at u = 1; p0 and p3 only bend the curve between them.
Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float u) {
    float u2 = u * u, u3 = u2 * u;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * u3);
}
}  // namespace

PathTween::PathTween(TweenSystem& system, Handle target, Getter get, Setter set, std::vector<Vec3> waypoints,
                     float duration, PathKind kind)
    : Tween(system, target, duration),
      _get(std::move(get)),
      _set(std::move(set)),
      _points(std::move(waypoints)),
      _kind(kind) {}

Vec3 PathTween::SegmentPoint(size_t i, float u) const {
    const Vec3& a = _points[i];
    const Vec3& b = _points[i + 1];
    if (_kind == PathKind::Linear) return math::Lerp(a, b, u);
    // The path has no neighbours beyond its ends, so the end point itself stands in.
    const Vec3& before = i > 0 ? _points[i - 1] : a;
    const Vec3& after = i + 2 < _points.size() ? _points[i + 2] : b;
    return CatmullRom(before, a, b, after, u);
}

void PathTween::Begin() {
    _points.insert(_points.begin(), _get());
    _samplesPerSegment = _kind == PathKind::Linear ? 1 : CurveSamples;
    _lengths.assign(1, 0.0f);
    Vec3 last = _points.front();
    for (size_t i = 0; i + 1 < _points.size(); ++i)
        for (int s = 1; s <= _samplesPerSegment; ++s) {
            Vec3 p = SegmentPoint(i, static_cast<float>(s) / static_cast<float>(_samplesPerSegment));
            _lengths.push_back(_lengths.back() + glm::length(p - last));
            last = p;
        }
}

Vec3 PathTween::PointAt(float fraction) const {
    if (_points.size() < 2) return _points.empty() ? Vec3{0} : _points.front();
    float distance = math::Clamp01(fraction) * Length();
    // On a linear path with lengths 0, 3, 10, fraction 0.5 is distance 5: sample 2, 2/7 of the way
    // along segment 1. Distance 0 finds entry 0, raised to 1 so that sample - 1 exists.
    auto at = std::lower_bound(_lengths.begin(), _lengths.end(), distance);
    size_t sample = std::clamp<size_t>(static_cast<size_t>(at - _lengths.begin()), 1, _lengths.size() - 1);
    float span = _lengths[sample] - _lengths[sample - 1];
    // Coincident points give a zero span, which must not be divided by.
    float within = span > 0 ? (distance - _lengths[sample - 1]) / span : 1.0f;
    // Sample k ends at parameter (k mod n) / n of segment (k - 1) / n.
    size_t segment = (sample - 1) / static_cast<size_t>(_samplesPerSegment);
    float u0 = static_cast<float>((sample - 1) % static_cast<size_t>(_samplesPerSegment)) /
               static_cast<float>(_samplesPerSegment);
    return SegmentPoint(segment, u0 + within / static_cast<float>(_samplesPerSegment));
}

void PathTween::Apply(float p, int) { _set(PointAt(p)); }

}  // namespace engine
