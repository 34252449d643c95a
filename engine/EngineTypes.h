#pragma once

namespace engine {

// Registers every type the engine describes, folder by folder. Called once at start-up.
void RegisterEngineTypes();

}  // namespace engine
