#pragma once
// Play one emotion picked from a list, once, then end.

#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "game/ai/CharacterAiBehaviour.h"

namespace CharacterAiDefaultStates {

class RandomEmotion : public CharacterAiBehaviour::CharacterAiBehaviourState {
public:
    // target: whom to greet, or none to greet whoever stands near.
    RandomEmotion(std::vector<std::string> emotions, engine::Object* target);

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    bool Has(const std::string& key) const;

    bool _used = false;
    std::vector<std::string> _emotions;
    engine::Ref<engine::Object> _target;
};

}  // namespace CharacterAiDefaultStates
