#pragma once
// The character's face: the least the character needs until its own behaviour is built.

#include "engine/scene/Component.h"
#include "game/characters/CharacterCombat.h"

class CharacterFace : public engine::Component {
public:
    enum class FaceType { Idle = 0, Aggro, Damage, Dead };
    void SetFace(FaceType face) { _face = face; }
    FaceType Face() const { return _face; }
    void SetExtraRotation(float degrees) { _extraRotation = degrees; }

private:
    FaceType _face = FaceType::Idle;
    float _extraRotation = 0;
};
