#include "framework/Framework.h"

#include "engine/EngineTypes.h"

namespace framework {

void RegisterFrameworkTypes() { engine::RegisterEngineTypes(); }

}  // namespace framework
