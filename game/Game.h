#pragma once

namespace game {

// Registers every type the game describes. Called once at start-up.
void RegisterGameTypes();

}  // namespace game
