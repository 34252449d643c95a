#pragma once
// Play one named emotion in a loop, for ever or until an end time.

#include <string>

#include "engine/core/Handle.h"
#include "game/ai/CharacterAiBehaviour.h"

namespace CharacterAiDefaultStates {

class SpecificEmotion : public CharacterAiBehaviour::CharacterAiBehaviourState {
public:
    static constexpr float NoEnd = -1;

    // endTimer: seconds of game time from now, or NoEnd. The world is the one whose clock counts it.
    SpecificEmotion(engine::World& world, std::string emotion, engine::Object* target, float endTimer);

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnEnd(bool change) override;

private:
    std::string _emotion;
    double _recheckTime = 2;
    double _endTime = NoEnd;
    engine::Ref<engine::Object> _target;
};

}  // namespace CharacterAiDefaultStates
