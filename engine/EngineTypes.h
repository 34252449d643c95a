#pragma once

namespace engine {

// Registers every engine folder's types: the one place that calls each folder's registration function.
void RegisterEngineTypes();

}  // namespace engine
