#pragma once

namespace engine {

// Registers every component, record and enum type of the engine, once; later calls do nothing.
void RegisterEngineTypes();

}  // namespace engine
