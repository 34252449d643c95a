#pragma once
// The first-person player entity as the level sees it. Movement, camera, health and respawn come with the
// first-person subsystem.

#include "game/level/items/LevelItem.h"

class LevelItemPlayer : public LevelItem {};
