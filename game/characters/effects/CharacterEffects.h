#pragma once
// The character's pooled effects: blood sprays, bursts and decals handed out by id from the level pool, and the
// component on each effect template that remembers who lent it and goes back on time.

#include <string>
#include <vector>

#include "engine/core/Types.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

class CharacterDeath;
class LevelItemCharacter;
class LevelCharacterPart;
class LevelEffect;
namespace Vexmor {
class LevelMaster;
}

class CharacterEffects : public engine::Component {
public:
    struct EffectContainer {
        static void Describe(engine::Fields<EffectContainer>& f);
        std::string Id;
        // An effect template path.
        std::string Prefab;
    };
    static void Describe(engine::Fields<CharacterEffects>& f);

    void Start() override;
    virtual void OnDestroyPart(LevelCharacterPart& /*part*/) {}
    // Null when unforced and unseen, or when no container has the id (logged).
    virtual LevelEffect* GetEffect(const std::string& id, float time, bool force);
    void ReturnEffect(LevelEffect& effect);
    // A decal effect of size n, in a colour, at the character's scale: fades out over 1 s after delay seconds, then
    // goes back to the pool once, whatever time it was lent for.
    void FadeDecal(LevelEffect& decal, float n, engine::Color color, float scale, float delay);
    Vexmor::LevelMaster* Master() const;

private:
    engine::Ref<CharacterDeath> _death;
    engine::Ref<LevelItemCharacter> _character;
    std::vector<EffectContainer> _effectsOriginal;
};

class CharacterEffectsKachok : public CharacterEffects {};
class CharacterEffectsSkromnik : public CharacterEffects {};

class LevelEffect : public engine::Component {
public:
    static void Describe(engine::Fields<LevelEffect>& f);
    // With time -1 the effect stays out until its user returns it.
    void Init(CharacterEffects* owner, float time);
    void BackToPool();
    CharacterEffects* Owner() const { return _characterEffects.Get(); }

    void Awake() override;

private:
    friend class CharacterEffects;
    engine::Routine ReturnLater(float time);
    engine::Routine Fade(float delay);
    engine::Ref<CharacterEffects> _characterEffects;
    // A pooled effect starts every loan at its template's scale.
    engine::Vec3 _originalScale{1};
    engine::RoutineHandle _return;
    engine::RoutineHandle _fade;
};
