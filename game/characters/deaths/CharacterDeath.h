#pragma once
// The death reaction of a kind: listens to the character's hits, parts and death, tells critical hits, shows the
// floating damage number of the player's hits, and plays the kind's death show once.

#include <string>

#include "engine/scene/Component.h"
#include "game/characters/damage/HitInformation.h"

class LevelItemCharacter;
class LevelCharacterPart;
class LevelUiController;

class CharacterDeath : public engine::Component {
public:
    static void Describe(engine::Fields<CharacterDeath>& f);

    bool IsShowed = false;

    void Start() override;
    virtual void OnPartTakeDamageEvent(LevelCharacterPart& /*part*/, HitInformation& /*hit*/) {}
    virtual void OnTryDestroyPart(LevelCharacterPart& /*part*/) {}
    virtual void OnDestroyPart(LevelCharacterPart& /*part*/) {}
    virtual void OnHitEvent(HitInformation& hit);
    virtual void OnDeadEvent() { ShowDeath(false); }
    // showed: mark only, show nothing.
    virtual void ShowDeath(bool /*showed*/) { IsShowed = true; }
    bool IsCritical() const { return _isCritical; }

protected:
    LevelItemCharacter* Character() const;

private:
    void OnHitInfoEvent(HitInformation& hit, int damage);
    void FindUi();

    engine::Ref<LevelItemCharacter> _character;
    float _criticalHitCoolDown = 1;
    float _criticalChangePercentHp = 0.1f;
    bool _isCritical = false;
    float _healthPercentWas = 1;
    float _percentDestroyed = 0;
    double _lastTimeHit = 0;
    // The level's interface, which shows the floating numbers.
    engine::Ref<LevelUiController> _ui;
};

// Ordinary people: every limb bursts.
class CharacterDeathUsual : public CharacterDeath {
public:
    static void Describe(engine::Fields<CharacterDeathUsual>& f);
    void ShowDeath(bool showed) override;

private:
    // The effect shown at the body's centre as the limbs go, so that the body bursts rather than vanishes.
    std::string _burstEffect;
};

// The skromnik falls into ragdoll.
class CharacterDeathSkromnik : public CharacterDeath {
public:
    void ShowDeath(bool showed) override;
};
