/*
 * Hands type registration on to the navigation folder's own function.
 */
#include "engine/EngineTypes.h"

#include "engine/navigation/Navigation.h"

namespace engine {

void RegisterEngineTypes() { RegisterNavigationTypes(); }

}  // namespace engine
