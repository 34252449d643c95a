#pragma once

namespace engine {

// Registers the physics components, the material record and their enums.
void RegisterPhysicsTypes();

}  // namespace engine
