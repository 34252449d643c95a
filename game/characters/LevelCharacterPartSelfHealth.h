#pragma once
// The self-health body part lives with the other body parts.

#include "game/characters/LevelCharacterPart.h"
