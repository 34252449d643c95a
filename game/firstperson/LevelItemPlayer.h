#pragma once
// The first-person player entity as the level sees it: it takes hits. Movement, camera, armour and respawn come
// with the first-person subsystem.

#include "game/characters/HitInformation.h"
#include "game/level/items/LevelItem.h"

class LevelItemPlayer : public LevelItem {
public:
    static void Describe(engine::Fields<LevelItemPlayer>& f) { f.Add("Health", &LevelItemPlayer::Health); }
    void Damage(HitInformation& hit) { Health -= hit.Damage; }
    int Health = 100;
};
