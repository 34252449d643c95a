#pragma once
// The car item as the props see it. Driving, damage and detonation come with the vehicles subsystem.

#include "game/level/items/LevelItem.h"

class LevelItemCar : public LevelItem {
public:
    virtual void Detonate() {}
};
