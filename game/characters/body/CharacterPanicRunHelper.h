#pragma once
// Holds a fleeing character's hands in a fixed pose: from the AI's entry into its run-away state until it enters
// another state or the body falls into its ragdoll.

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "game/ai/CharacterAi.h"
#include "game/characters/body/CharacterRagDoll.h"

class CharacterPanicRunHelper : public engine::Component {
public:
    static void Describe(engine::Fields<CharacterPanicRunHelper>& f);
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;
    bool Active() const { return _active; }

private:
    void OnAiState(CharacterAi::State& state);
    void OnRagDollState(CharacterRagDoll::State state);

    engine::Ref<CharacterAi> _characterAi;
    engine::Ref<engine::Object> _hand1, _hand2, _hand3, _hand4;
    engine::Vec3 _hand1Rotation{0}, _hand2Rotation{0}, _hand3Rotation{0}, _hand4Rotation{0};
    engine::Ref<CharacterRagDoll> _ragDoll;
    bool _active = false;
};
