#include "engine/EngineTypes.h"

#include "engine/audio/AudioTypes.h"

namespace engine {

void RegisterEngineTypes() { RegisterAudioTypes(); }

}  // namespace engine
