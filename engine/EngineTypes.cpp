#include "engine/EngineTypes.h"

#include "engine/physics/PhysicsRegistration.h"

namespace engine {

void RegisterEngineTypes() { RegisterPhysicsTypes(); }

}  // namespace engine
