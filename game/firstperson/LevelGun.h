#pragma once
// A gun as the pick-up areas see it: an equippable item. Firing, ammunition and rent come with the first-person
// subsystem.

#include "game/level/items/LevelItemEquip.h"

class LevelGun : public LevelItemEquip {};
