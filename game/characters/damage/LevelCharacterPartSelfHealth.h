#pragma once
// The self-health body part lives with the other body parts.

#include "game/characters/damage/LevelCharacterPart.h"
