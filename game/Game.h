#pragma once

#include <string>

namespace game {

// Registers every type the game describes. Called once at start-up.
void RegisterGameTypes();

// The scene a run begins in when no other is asked for.
std::string StartScene();

}  // namespace game
