#pragma once

namespace engine {

// Registers every engine type that scene data can name: the one place that calls each folder's registration.
void RegisterEngineTypes();

}  // namespace engine
