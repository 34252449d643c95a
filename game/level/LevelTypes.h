#pragma once

// Registers the level subsystem's components, records and enumerations.
void RegisterLevelTypes();
