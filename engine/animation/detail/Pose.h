#pragma once
// Bone poses of one animator: sampling clips, blending states, layers and masks, writing to the bones.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/animation/detail/StateMachine.h"
#include "engine/core/Handle.h"

namespace engine {
class Object;
}

namespace engine::detail {

// The object playing a bone: a path from root, or the first of that name in root's tree (root included).
Object* FindBone(Object& root, const std::string& name);

struct BonePose {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1};
};

// Which parts of a bone's pose something animates.
namespace channel {
enum : uint8_t { Position = 1, Rotation = 2, Scale = 4 };
}

class Pose {
public:
    // The bones of the controller found below root (their default pose read now), and the layer masks.
    void Bind(const CompiledController& controller, Object& root);
    // Puts every bone back in its default pose.
    void RestoreDefaults() const;
    // Samples every layer for the machine's state and writes the animated channels to the bones.
    void Evaluate(const StateMachine& machine);

    Handle Bone(int index) const { return _bones[static_cast<size_t>(index)]; }
    int BoneCount() const { return static_cast<int>(_bones.size()); }

private:
    struct Buffer {
        std::vector<BonePose> poses;
        std::vector<uint8_t> flags;
    };
    void Fresh(Buffer& b) const;
    void SampleMotion(const CompiledMotion& motion, float normalized, Buffer& out) const;
    // Adds a motion's channels by weight into a blend, counting how much of each it covers.
    void AddMotion(const CompiledMotion& motion, float normalized, float weight, Buffer& out);
    void SampleState(const StateMachine& machine, int layer, const PlayingState& p, Buffer& out);
    static void Mix(Buffer& into, const Buffer& from, float weight, const std::vector<uint8_t>* mask);
    void Write() const;

    const CompiledController* _controller = nullptr;
    std::vector<Handle> _bones;
    std::vector<BonePose> _defaults;
    // Per layer, which bones it may move.
    std::vector<std::vector<uint8_t>> _masks;
    Buffer _result, _layer, _next;
    std::vector<float> _weights;
    // Per bone, how much weight of a blend set its position (x), rotation (y) and scale (z).
    std::vector<Vec3> _cover;
};

}  // namespace engine::detail
