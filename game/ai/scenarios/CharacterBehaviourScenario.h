#pragma once
// A level component that takes characters over by priority; the AI host names the one that steers it now.

#include "framework/level/LevelMaster.h"

class CharacterBehaviourScenario : public Vexmor::LevelBehaviour {
public:
    static void Describe(engine::Fields<CharacterBehaviourScenario>&) {}
};
