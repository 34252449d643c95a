#pragma once
// The scene every speed limit is measured against: ragdolls piled among static boxes. Its layout is shared by
// bare Bullet (the yardstick itself), the engine's run of the same scene, and the stability tests.

#include <array>
#include <memory>
#include <vector>

#include "engine/physics/PhysicsTypes.h"

namespace engine::yardstick {

// One capsule of a ragdoll standing at the origin, facing +Z, feet at height 0.
struct Limb {
    const char* name;
    // The limb it hangs from, or -1 for the pelvis.
    int parent;
    Vec3 centre;
    // The capsule's long axis: 0 X, 1 Y.
    int axis;
    float radius;
    // Whole length, caps included.
    float height;
    float mass;
    // The joint to the parent: Ragdoll (twist about jointAxis) or Hinge (about jointAxis).
    JointKind joint;
    Vec3 jointAt;
    Vec3 jointAxis;
    // Ragdoll: twist range and both swings; hinge: its range.
    float low, high, swing1, swing2;
};

inline constexpr int LimbCount = 11;
const std::array<Limb, LimbCount>& RagdollLimbs();

struct Settings {
    int ragdolls = 50;
    int staticBoxes = 3000;
    int iterations = 10;
    float step = 0.02f;
    // Steps timed, after the ragdolls are dropped.
    int steps = 150;
};

// Where each ragdoll's feet start: a loose pile over the middle of the box field.
std::vector<Pose> PileStarts(int ragdolls);

struct StaticBox {
    Vec3 centre;
    Vec3 halfExtents;
};
// The ground slab first, then the boxes on a grid around a clear middle.
std::vector<StaticBox> StaticBoxes(int count);

// The scene on Bullet alone, stepped one timed step at a time: a benchmark can step it in turn with its own
// work, so that both see the machine equally busy.
class BarePile {
public:
    explicit BarePile(const Settings& settings = {});
    ~BarePile();
    BarePile(const BarePile&) = delete;
    BarePile& operator=(const BarePile&) = delete;
    // Seconds the step took.
    double TimedStep();

private:
    struct Scene;
    std::unique_ptr<Scene> _scene;
    float _step;
};

// Median seconds of one step of the scene on Bullet alone, in this process now.
double BareBulletMedianStep(const Settings& settings = {});

// The median of some seconds; 0 for none.
double Median(std::vector<double> seconds);

}  // namespace engine::yardstick
