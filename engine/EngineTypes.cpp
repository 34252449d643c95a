#include "engine/EngineTypes.h"

#include "engine/render/scene/RenderTypes.h"

namespace engine {

void RegisterEngineTypes() { RegisterRenderTypes(); }

}  // namespace engine
