#pragma once
// Scales the damage that a body part counts for a hit; the record itself is never changed.

#include "engine/scene/Component.h"
#include "game/characters/damage/HitInformation.h"

class LevelCharacterPart;

class CharacterHitDamageModificator : public engine::Component {
public:
    static void Describe(engine::Fields<CharacterHitDamageModificator>& f);

    // The last created modifier of a part wins.
    void Awake() override;
    virtual int GetDamage(const HitInformation& h) const { return h.Damage; }

protected:
    LevelCharacterPart* Part() const;

private:
    engine::Ref<LevelCharacterPart> _part;
};

class CharacterHitDamageMultiplier : public CharacterHitDamageModificator {
public:
    static void Describe(engine::Fields<CharacterHitDamageMultiplier>& f);
    int GetDamage(const HitInformation& h) const override { return _multi * h.Damage; }

private:
    int _multi = 2;
};

// Multiplies only hits nearer the part's top point than its bottom point.
class CharacterHitDamageTopToDownMultiplier : public CharacterHitDamageModificator {
public:
    static void Describe(engine::Fields<CharacterHitDamageTopToDownMultiplier>& f);
    int GetDamage(const HitInformation& h) const override;

private:
    int _multi = 2;
};
