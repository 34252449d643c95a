#pragma once

// Registers the character types with the engine: called once, from the game's registration.
void RegisterCharacterTypes();
