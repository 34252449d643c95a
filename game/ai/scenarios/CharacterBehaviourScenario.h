#pragma once
// A level component that takes characters over by priority; the AI host names the one that steers it now. A
// scenario may take a character that has none, has this one, or has one of lower priority.

#include <string>
#include <vector>

#include "framework/level/LevelMaster.h"

class CharacterAi;
class LevelItemCharacter;
class HitInformation;

class CharacterBehaviourScenario : public Vexmor::LevelBehaviour {
public:
    static void Describe(engine::Fields<CharacterBehaviourScenario>& f);

    int Priority = 0;

    // False for a missing, destroyed, inactive or unactivated character or a disabled AI; else whether this
    // scenario holds it already or outranks the one that does (an equal priority does not take over).
    bool IsCanSetScenario(const CharacterAi* ai) const;
    void SetScenario(CharacterAi* ai);
    void SetScenario(LevelItemCharacter* character);
};

// A fixed group that plays one animation in a loop until all of them are dead.
class CharacterBehaviourScenarioAnimation : public CharacterBehaviourScenario {
public:
    static void Describe(engine::Fields<CharacterBehaviourScenarioAnimation>& f);

protected:
    void OnStart() override;

private:
    void OnCheck();
    void OnActivateEvent(bool active);
    void OnHit(HitInformation&) {}

    std::vector<engine::Ref<LevelItemCharacter>> _characters;
    std::string _animationName;
};

// A fixed group that fights back together: a hit on one turns the group on the hitter.
class CharacterBehaviourScenarioGroupAggro : public CharacterBehaviourScenario {
public:
    static void Describe(engine::Fields<CharacterBehaviourScenarioGroupAggro>& f);

protected:
    void OnStart() override;

private:
    void OnHitEvent(HitInformation& hit);

    std::vector<engine::Ref<LevelItemCharacter>> _characters;
};
