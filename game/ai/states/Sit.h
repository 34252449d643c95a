#pragma once
// Sit down until another state replaces this one.

#include "game/ai/CharacterAiBehaviour.h"

namespace CharacterAiDefaultStates {

class Sit : public CharacterAiBehaviour::CharacterAiBehaviourState {
public:
    explicit Sit(CharacterAi* ai) : CharacterAiBehaviourState(ai) {}

protected:
    void OnStart() override;
    void OnEnd(bool change) override;
};

}  // namespace CharacterAiDefaultStates
