#include "game/ai/states/SpecificEmotion.h"

#include "engine/scene/World.h"

namespace CharacterAiDefaultStates {

SpecificEmotion::SpecificEmotion(engine::World& world, std::string emotion, engine::Object* target, float endTimer)
    : _emotion(std::move(emotion)),
      _endTime(endTimer == NoEnd ? NoEnd : world.Time().Time() + endTimer),
      _target(target) {}
void SpecificEmotion::OnStart() {}
void SpecificEmotion::OnUpdate() {}
void SpecificEmotion::OnEnd(bool) {}

}  // namespace CharacterAiDefaultStates
