// Physics against the yardstick: the yardstick itself, its scene through the engine, and a field of sleepers,
// the last two with their census.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "benchmarks/Census.h"
#include "benchmarks/Yardstick.h"
#include "engine/physics/Joints.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeColliders.h"
#include "engine/scene/World.h"

namespace {

using namespace engine;

constexpr float Step = 0.02f;

// Hears every contact of a limb, so that delivery is part of the cost.
class ContactCount final : public Component {
public:
    void OnCollisionEnter(const Collision&) override { ++count; }
    void OnCollisionStay(const Collision&) override { ++count; }
    int count = 0;
};

// A frame of one physics step, in seconds; its step's counts go to the census.
double TimedFrame(World& world, bench::Census& census) {
    const auto begin = std::chrono::steady_clock::now();
    world.Frame(Step);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    bench::Counts counts;
    bench::AddPhysics(counts, world);
    census.Record(counts);
    return seconds;
}

void StaticBox(World& world, const yardstick::StaticBox& box) {
    Object& o = world.CreateObject("Box");
    o.SetPosition(box.centre);
    o.AddComponent<BoxCollider>().SetSize(box.halfExtents * 2.0f);
}

// One ragdoll of the yardstick's layout, built inactive and then woken whole.
void Ragdoll(World& world, const Pose& pose) {
    const auto& limbs = yardstick::RagdollLimbs();
    Object& root = world.CreateObject("Ragdoll");
    root.SetActive(false);
    std::vector<Rigidbody*> bodies;
    for (const yardstick::Limb& l : limbs) {
        Object& o = world.CreateObject(l.name, &root);
        o.SetPositionAndRotation(pose.position + pose.rotation * l.centre, pose.rotation);
        auto& body = o.AddComponent<Rigidbody>();
        body.SetMass(l.mass);
        body.SetSleepThreshold(0.0f);
        auto& capsule = o.AddComponent<CapsuleCollider>();
        capsule.SetRadius(l.radius);
        capsule.SetHeight(l.height);
        capsule.SetDirection(l.axis);
        o.AddComponent<ContactCount>();
        bodies.push_back(&body);
        if (l.parent < 0) continue;
        Joint* joint = nullptr;
        if (l.joint == JointKind::Hinge) {
            auto& hinge = o.AddComponent<HingeJoint>();
            hinge.SetLimits(true, l.low, l.high);
            joint = &hinge;
        } else {
            auto& cone = o.AddComponent<CharacterJoint>();
            cone.SetSwingAxis({0, 0, 1});
            cone.SetLimits(l.low, l.high, l.swing1, l.swing2);
            joint = &cone;
        }
        joint->SetAnchor(l.jointAt - l.centre);
        joint->SetAxis(l.jointAxis);
        joint->SetConnectedBody(bodies[static_cast<size_t>(l.parent)]);
    }
    root.SetActive(true);
}

void BM_Yardstick(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(bench::Yardstick());
}
BENCHMARK(BM_Yardstick)
    ->Name("Physics/Yardstick (bare Bullet, 50 ragdolls, 3000 boxes)")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_EnginePile(benchmark::State& state) {
    Types::Global().RegisterComponent<ContactCount>("ContactCount");
    const yardstick::Settings settings;
    // The whole pile awake and every joint solved, in every frame.
    bench::Census census;
    census.Every("awake bodies", settings.ragdolls * yardstick::LimbCount);
    census.Every("joints solved", settings.ragdolls * (yardstick::LimbCount - 1));
    for (auto _ : state) {
        // Runs of each in turn; the least of each, so that a busy moment of the machine weighs on neither.
        double ours = INFINITY, theirs = INFINITY;
        for (int run = 0; run < 5; ++run) {
            theirs = std::min(theirs, yardstick::BareBulletMedianStep(settings));
            World world;
            PhysicsSystem::Of(world).Simulation().SetSolverIterations(settings.iterations);
            for (const auto& box : yardstick::StaticBoxes(settings.staticBoxes)) StaticBox(world, box);
            for (const Pose& p : yardstick::PileStarts(settings.ragdolls)) Ragdoll(world, p);
            std::vector<double> frames;
            for (int i = 0; i < settings.steps; ++i) frames.push_back(TimedFrame(world, census));
            ours = std::min(ours, yardstick::Median(std::move(frames)));
        }
        state.counters["measured"] = ours / theirs;
    }
    state.counters["limit"] = 1.25;
    census.Report(state);
}
BENCHMARK(BM_EnginePile)->Name("Physics/Engine pile (per Y)")->Iterations(1);

void BM_SleepingBodies(benchmark::State& state) {
    // Nothing awake, touching or solved, in every frame.
    bench::Census census;
    census.Every("awake bodies", 0, 0);
    census.Every("contact pairs", 0, 0);
    for (auto _ : state) {
        World world;
        Object& ground = world.CreateObject("Ground");
        ground.SetPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>().SetSize({400, 1, 400});
        std::vector<Rigidbody*> sleepers;
        for (int i = 0; i < 2000; ++i) {
            Object& o = world.CreateObject("Crate");
            o.SetPosition({static_cast<float>(i % 45) * 2.0f - 45.0f, 0.5f, static_cast<float>(i / 45) * 2.0f - 45.0f});
            auto& body = o.AddComponent<Rigidbody>();
            o.AddComponent<BoxCollider>();
            sleepers.push_back(&body);
        }
        for (Rigidbody* b : sleepers) b->Sleep();
        // Frames in a row, against the yardstick of this run: stepped in turn with the bare pile, the sleepers'
        // few bytes would be measured as cold every time.
        // The least of three medians, as the yardstick is.
        double least = INFINITY;
        for (int run = 0; run < 3; ++run) {
            std::vector<double> frames;
            for (int i = 0; i < 100; ++i) frames.push_back(TimedFrame(world, census));
            least = std::min(least, yardstick::Median(std::move(frames)));
        }
        state.counters["measured"] = least / bench::Yardstick();
    }
    state.counters["limit"] = 0.1;
    census.Report(state);
}
BENCHMARK(BM_SleepingBodies)->Name("Physics/2000 sleeping bodies (per Y)")->Iterations(1);

}  // namespace
