#pragma once
// Records an animator state as per-frame bone poses held in memory, and replays such a recording onto a physical
// rig: each physics step the bones take the frame's pose and the bodies named like them are drawn toward it.

#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

namespace engine {
class Animator;
class Rigidbody;
}  // namespace engine

class AnimationDataConverter : public engine::Component {
public:
    struct BoneState {
        static void Describe(engine::Fields<BoneState>& f);
        engine::Ref<engine::Object> Bone;
        engine::Vec3 Position{0};
        engine::Quat Rotation{1, 0, 0, 0};
        // The humanoid bone id.
        int BoneType = 0;
    };
    struct Frame {
        static void Describe(engine::Fields<Frame>& f);
        std::vector<BoneState> Bones;
    };
    struct RecordedAnimationState {
        static void Describe(engine::Fields<RecordedAnimationState>& f);
        std::string Name;
        std::vector<Frame> Frames;
    };
    struct WeightContainer {
        engine::Ref<engine::Object> Target;
        float Weight = 0;
        float Speed = 1;
    };
    // Replayed bodies float and weigh this.
    static constexpr float ReplayMass = 0.1f;

    static void Describe(engine::Fields<AnimationDataConverter>& f);
    void Start() override;

    RecordedAnimationState State;
    float Weight = 0;
    float Speed = 1;

    void Record(std::string stateName);
    // Replays State in a loop; without a recorded frame there is nothing to replay. The argument is not used.
    void PlayAnimation(const std::string& name);
    const std::vector<WeightContainer>& Weights() const { return weights; }
    bool IsRecording() const { return _recording; }
    int FrameIndex() const { return _frameIndex; }

private:
    engine::Routine RecordAnimation(std::string stateName);
    engine::Routine Replay();
    void TakeFrame(engine::Animator& animator);
    void PoseFrame(const Frame& frame);

    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Object> Rig;
    std::vector<WeightContainer> weights;
    float positionFollowSpeed = 10;
    float rotationFollowSpeed = 10;
    // A state to record first when the component starts without a recording; empty records nothing.
    std::string _recordOnStart;
    bool _recording = false;
    int _frameIndex = 0;
};
