#include "framework/Framework.h"

#include "engine/runtime/EngineTypes.h"

namespace framework {

void RegisterFrameworkTypes() { engine::RegisterEngineTypes(); }

}  // namespace framework
