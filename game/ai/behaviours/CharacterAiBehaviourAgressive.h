#pragma once
// The behaviour of a character that seeks fights. It has no states of its own yet: the brain can install it by kind,
// and it runs whatever state others start on it.

#include "game/ai/CharacterAiBehaviour.h"

class CharacterAiBehaviourAgressive : public CharacterAiBehaviour {
public:
    static void Describe(engine::Fields<CharacterAiBehaviourAgressive>&) {}
};
