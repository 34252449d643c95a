#pragma once

// Registers the vehicles' types with the engine: called once, from the game's registration.
void RegisterVehicleTypes();
