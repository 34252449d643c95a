/*
 * Two routines share State: RecordAnimation appends one frame of bone poses per rendered frame
 * while the animator plays, and Replay walks those frames once per physics step. Start goes
 * straight to the replay unless there is something to record first. PlayAnimation has to fill
 * weights before Replay runs, because PoseFrame finds the bodies to move through that list.
 */
#include "game/characters/animation/AnimationDataConverter.h"

#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

using C = AnimationDataConverter;

void C::BoneState::Describe(engine::Fields<BoneState>& f) {
    f.Add("Bone", &BoneState::Bone)
        .Add("Position", &BoneState::Position)
        .Add("Rotation", &BoneState::Rotation)
        .Add("BoneType", &BoneState::BoneType);
}

void C::Frame::Describe(engine::Fields<Frame>& f) { f.Add("Bones", &Frame::Bones); }

void C::RecordedAnimationState::Describe(engine::Fields<RecordedAnimationState>& f) {
    f.Add("Name", &RecordedAnimationState::Name).Add("Frames", &RecordedAnimationState::Frames);
}

void C::Describe(engine::Fields<C>& f) {
    f.Add("animator", &C::animator)
        .Add("State", &C::State)
        .Add("Rig", &C::Rig)
        .Add("Weight", &C::Weight)
        .Add("Speed", &C::Speed)
        .Add("positionFollowSpeed", &C::positionFollowSpeed)
        .Add("rotationFollowSpeed", &C::rotationFollowSpeed)
        .Add("_recordOnStart", &C::_recordOnStart)
        .Action("Record", &C::Record)
        .Action("PlayAnimation", &C::PlayAnimation);
}

void C::Start() {
    // Frames already held in State take precedence, so a component that comes with a recording
    // does not make it again.
    if (State.Frames.empty() && !_recordOnStart.empty()) {
        Record(_recordOnStart);
        return;
    }
    PlayAnimation("Walk");
}

void C::Record(std::string stateName) { StartRoutine(RecordAnimation(std::move(stateName))); }

// The name is taken by value because the routine outlives the call that started it.
engine::Routine C::RecordAnimation(std::string stateName) {
    engine::Animator* a = animator.Get();
    if (!a) co_return;
    _recording = true;
    a->SetEnabled(true);
    State = RecordedAnimationState{stateName, {}};
    a->Play(stateName, 0, 0);
    co_await engine::WaitFrame();
    for (;;) {
        // The animator is fetched again after each wait, since it may have been destroyed while
        // the routine was suspended.
        if (!(a = animator.Get())) break;
        TakeFrame(*a);
        co_await engine::WaitFrame();
        if (!(a = animator.Get())) break;
        // A state counts as playing while its length in seconds exceeds the cycles played.
        const engine::AnimatorStateInfo info = a->GetCurrentStateInfo(0);
        if (!(info.length > info.normalizedTime)) break;
    }
    _recording = false;
    // A recording asked for at start is replayed once it is made.
    if (!_recordOnStart.empty()) PlayAnimation("Walk");
}

void C::TakeFrame(engine::Animator& a) {
    Frame frame;
    for (int id = 0; id < engine::HumanBoneCount; ++id) {
        engine::Object* bone = a.GetBoneTransform(static_cast<engine::HumanBone>(id));
        // A bone the rig lacks is left out, so an index into Bones is not a bone id; the id
        // travels in BoneType.
        if (!bone) continue;
        frame.Bones.push_back({engine::Ref<engine::Object>(*bone), bone->LocalPosition(), bone->LocalRotation(), id});
    }
    State.Frames.push_back(std::move(frame));
}

void C::PlayAnimation(const std::string& /*name*/) {
    if (State.Frames.empty()) return;
    weights.clear();
    std::vector<engine::Rigidbody*> bodies;
    GetObject().GetComponentsInChildren(bodies);
    for (engine::Rigidbody* r : bodies) {
        weights.push_back({engine::Ref<engine::Object>(r->GetObject()), Weight, Speed});
        r->SetUseGravity(false);
        r->SetMass(ReplayMass);
    }
    StartRoutine(Replay());
}

engine::Routine C::Replay() {
    // A running animator would write its own poses over the replayed ones.
    if (engine::Animator* a = animator.Get()) a->SetEnabled(false);
    _frameIndex = 0;
    for (;;) {
        // Checked on each step because Record empties State when it begins, which ends a replay
        // under way.
        if (State.Frames.empty()) co_return;
        // With three frames the index runs 0, 1, 2, and 3 wraps to 0; the test also catches a
        // recording that became shorter.
        if (_frameIndex >= static_cast<int>(State.Frames.size())) _frameIndex = 0;
        PoseFrame(State.Frames[static_cast<size_t>(_frameIndex)]);
        co_await engine::WaitStep();
        ++_frameIndex;
    }
}

void C::PoseFrame(const Frame& frame) {
    const float step = GetWorld().Time().FixedDeltaTime();
    for (const BoneState& b : frame.Bones) {
        engine::Object* bone = b.Bone.Get();
        if (!bone) continue;
        bone->SetLocalPositionAndRotation(b.Position, b.Rotation);
        for (const WeightContainer& w : weights) {
            engine::Object* target = w.Target.Get();
            // Bones and bodies are paired by name alone, so bodies sharing a name all follow the
            // same bone.
            if (!target || target->Name() != bone->Name()) continue;
            auto* body = target->GetComponent<engine::Rigidbody>();
            if (!body) continue;
            // The clamped product is the share of the remaining turn made in this step: 0.5 * 1
            // goes halfway, 0.5 * 3 is cut to 1 and lands on the bone's rotation, and 0 leaves the
            // body as it is.
            target->SetRotation(
                glm::slerp(target->Rotation(), bone->Rotation(), std::clamp(Weight * Speed, 0.0f, 1.0f)));
            body->SetVelocity((bone->LocalPosition() - target->LocalPosition()) * positionFollowSpeed * step);
        }
    }
}
