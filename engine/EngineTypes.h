#pragma once

namespace engine {

// The one place that registers every engine folder's types. Called once at start-up, before any scene loads.
void RegisterEngineTypes();

}  // namespace engine
