#pragma once

// Registers the AI's types with the engine: called once, from the game's registration.
void RegisterAiTypes();
