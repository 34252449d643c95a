#include "engine/EngineTypes.h"

#include "engine/ui/UiTypes.h"

namespace engine {

void RegisterEngineTypes() { RegisterUiTypes(); }

}  // namespace engine
