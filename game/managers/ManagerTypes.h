#pragma once

// Registers the game's manager, its controllers and the play-time counter: called once, from the game's
// registration.
void RegisterManagerTypes();
