#include "engine/EngineTypes.h"

#include "engine/animation/AnimationTypes.h"

namespace engine {

void RegisterEngineTypes() { RegisterAnimationTypes(); }

}  // namespace engine
