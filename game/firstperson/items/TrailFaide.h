#pragma once
// Bullet trails: a line drawn along a shot that fades out by itself, and the cycle of lines a gun draws them on.

#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class LineRenderer;
}

namespace FPC {

class TrailFaide : public engine::Component {
public:
    static void Describe(engine::Fields<TrailFaide>& f);
    float _speed = 45;

    void SetAlpha(int value) { _color.a = static_cast<float>(value); }
    float Alpha() const { return _color.a; }

    void Start() override;
    void Update() override;

private:
    void Paint();
    engine::Color _color{1, 1, 1, 0};
    engine::Ref<engine::LineRenderer> _lineRenderer;
};

using TrailLines = std::vector<engine::Ref<engine::LineRenderer>>;
using TrailFades = std::vector<engine::Ref<TrailFaide>>;

// A gun's turn through its trail lines: each trail takes the next line, wrapping to the first.
struct BulletTrails {
    static constexpr float Length = 30;
    engine::Vec3 trailEnd{0};
    int TrailCycle = 0;

    void Show(const TrailLines& lines, const TrailFades& fades, engine::Vec3 from, engine::Vec3 direction);
};

}  // namespace FPC
