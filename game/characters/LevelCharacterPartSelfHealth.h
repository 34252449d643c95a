#pragma once
// A body part that keeps its own health, as the props see it: it takes hits and has a character to knock over.
// Ragdolls, damage routing and death come with the characters subsystem.

#include "game/characters/HitInformation.h"
#include "game/level/entities/LevelEntity.h"

class LevelCharacterPartSelfHealth : public LevelEntity {
public:
    static void Describe(engine::Fields<LevelCharacterPartSelfHealth>& f) {
        f.Add("Health", &LevelCharacterPartSelfHealth::Health);
    }
    void TakeDamage(HitInformation& hit) { Health -= hit.Damage; }
    int Health = 100;
};
