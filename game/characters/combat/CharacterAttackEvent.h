#pragma once
// Told on a character's own bus when one of its attacks lands.

#include "engine/scene/Object.h"
#include "game/characters/LevelItemCharacter.h"

class LevelCharacterAttackEvent : public LevelItemCharacter::LevelCharacterEvent {
public:
    // The scene object of the attacked entity; none when it was gone before the blow.
    engine::Ref<engine::Object> Target;
};
