#pragma once
// Stand and keep turning towards someone for a few seconds, then greet them.

#include "engine/core/Handle.h"
#include "game/ai/CharacterAiBehaviour.h"
#include "game/level/entities/LevelEntity.h"

namespace CharacterAiDefaultStates {

class FallowTarget : public CharacterAiBehaviour::CharacterAiBehaviourState {
public:
    explicit FallowTarget(LevelEntity* target);

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    engine::Ref<LevelEntity> _target;
    // Seconds of watching; from the start on, the game time at which watching ends.
    double _maxTime = 4;
};

}  // namespace CharacterAiDefaultStates
