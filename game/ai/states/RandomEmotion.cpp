#include "game/ai/states/RandomEmotion.h"

namespace CharacterAiDefaultStates {

RandomEmotion::RandomEmotion(std::vector<std::string> emotions, engine::Object* target)
    : _emotions(std::move(emotions)), _target(target) {}
void RandomEmotion::OnStart() {}
void RandomEmotion::OnUpdate() {}

}  // namespace CharacterAiDefaultStates
