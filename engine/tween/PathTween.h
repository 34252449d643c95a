#pragma once
// Moves a position through waypoints at an even speed, on straight lines or a smooth curve through them.

#include <functional>
#include <vector>

#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

enum class PathKind { Linear, CatmullRom };

class PathTween final : public Tween {
public:
    using Getter = std::function<Vec3()>;
    using Setter = std::function<void(const Vec3&)>;
    // The path starts where the value is when the tween begins.
    PathTween(TweenSystem& system, Handle target, Getter get, Setter set, std::vector<Vec3> waypoints, float duration,
              PathKind kind);

    float Length() const { return _lengths.empty() ? 0 : _lengths.back(); }
    // The point at a fraction of the path's length.
    Vec3 PointAt(float fraction) const;

protected:
    void Begin() override;
    void Apply(float p, int loop) override;

private:
    // The point at parameter u (0 to 1) of segment i.
    Vec3 SegmentPoint(size_t i, float u) const;

    Getter _get;
    Setter _set;
    std::vector<Vec3> _points;
    PathKind _kind;
    // Samples along the path and the length up to each, for an even speed.
    std::vector<float> _lengths;
    int _samplesPerSegment = 1;
};

}  // namespace engine
