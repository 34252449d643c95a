#pragma once
// The smaller components that the character item drives: combat's on/off switch and the face. Each does the least
// the character needs until its own behaviour is built.

#include "engine/scene/Component.h"

class CharacterCombat : public engine::Component {
public:
    bool IsCombat() const { return _isCombat; }
    void SetCombat(bool combat) { _isCombat = combat; }

private:
    bool _isCombat = false;
};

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
