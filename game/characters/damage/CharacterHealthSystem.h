#pragma once
// A character's health: one whole-body pool, or (the parts kind) a record per limb whose sum is the pool. Both
// announce every hit they take to the character and carry the number that the floating hit text shows.

#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "game/characters/damage/HitInformation.h"

class LevelItemCharacter;
class LevelCharacterPart;
class LevelCharacterPartSelfHealth;

class CharacterHealthSystem : public engine::Component {
public:
    static void Describe(engine::Fields<CharacterHealthSystem>& f);

    engine::Event<HitInformation&> OnTakeDamageEvent;
    engine::Event<HitInformation&, int> OnHitInfoEvent;
    int Health = 0;
    int HealthMax = 0;

    void Awake() override;
    void Start() override { Begin(); }
    // Fills the pool once; the character calls it before its first multiplier, whichever starts first.
    void Begin();

    float HealthPercent() const { return static_cast<float>(Health) / static_cast<float>(HealthMax); }
    // The whole-body form: the pool may go below zero; a negative damage raises it.
    void TakeDamage(HitInformation& info);
    // Scales the current pool once; the maximum stays.
    virtual void SetMultiplier(float m);
    void ShowHitInfo(HitInformation& info, int damage) { OnHitInfoEvent(info, damage); }
    LevelItemCharacter* Character() const;
    void SetCharacter(LevelItemCharacter* c);

protected:
    virtual void OnCreate();
    virtual void OnBegin();

    engine::Ref<LevelItemCharacter> _character;

private:
    bool _begun = false;
};

class CharacterPartsHealthSystem : public CharacterHealthSystem {
public:
    struct CharacterPartHealthInfo {
        engine::Ref<LevelCharacterPartSelfHealth> Part;
        int Health = 0;
        int HealthMax = 0;
        void SetHealth(int h);
    };

    void SetMultiplier(float /*m*/) override {}
    // The per-part form: the modified damage, clamped to what the part has left.
    void TakeDamage(LevelCharacterPartSelfHealth& part, HitInformation& info);
    using CharacterHealthSystem::TakeDamage;
    CharacterPartHealthInfo* GetPart(const LevelCharacterPart* part);
    int GetPartHealth(const LevelCharacterPart* part);
    const std::vector<CharacterPartHealthInfo>& Parts() const { return _parts; }

protected:
    void OnCreate() override;
    void OnBegin() override;

private:
    std::vector<CharacterPartHealthInfo> _parts;
};
