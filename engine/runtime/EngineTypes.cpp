#include "engine/runtime/EngineTypes.h"

#include "engine/audio/AudioTypes.h"

namespace engine {

void RegisterEngineTypes() {
    static const bool done = [] {
        // Each engine folder adds its registration here.
        RegisterAudioTypes();
        return true;
    }();
    (void)done;
}

}  // namespace engine
