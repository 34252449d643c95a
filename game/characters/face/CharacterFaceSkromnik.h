#pragma once
// The skromnik's two faces: the good one while it keeps the peace, the evil one while it fights.

#include "engine/scene/Component.h"

class LevelItemCharacter;

class CharacterFaceSkromnik : public engine::Component {
public:
    static void Describe(engine::Fields<CharacterFaceSkromnik>& f);

    void Start() override;
    void OnSetCombatEvent(bool combat);

private:
    engine::Ref<LevelItemCharacter> _character;
    engine::Ref<engine::Object> _evilFace;
    engine::Ref<engine::Object> _goodFace;
};
