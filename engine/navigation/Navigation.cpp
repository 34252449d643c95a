/*
 * Adds the agent component to the global type registry by name.
 */
#include "engine/navigation/Navigation.h"

#include "engine/core/Types.h"
#include "engine/navigation/NavAgent.h"

namespace engine {

void RegisterNavigationTypes() { Types::Global().RegisterComponent<NavAgent>("NavAgent"); }

}  // namespace engine
