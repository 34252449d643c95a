#pragma once

namespace engine {

// Registers the render components, the material record and their enumerations. Called from RegisterEngineTypes.
void RegisterRenderTypes();

}  // namespace engine
