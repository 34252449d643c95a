#pragma once
// The thruster, as far as the car it sits on listens: each step it pushes raises OnUsed. Its thrust, flame and
// attaching come with the attachable items.

#include "engine/core/Event.h"
#include "game/level/items/LevelItem.h"

class LevelItemAccelerator : public LevelItem {
public:
    static void Describe(engine::Fields<LevelItemAccelerator>& /*f*/) {}

    // Raised after every step in which the thruster pushes.
    engine::Event<> OnUsed;
};
