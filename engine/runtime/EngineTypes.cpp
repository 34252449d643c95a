#include "engine/runtime/EngineTypes.h"

#include "engine/animation/AnimationTypes.h"
#include "engine/audio/AudioTypes.h"

namespace engine {

void RegisterEngineTypes() {
    static const bool done = [] {
        // Each engine folder adds its registration here.
        RegisterAnimationTypes();
        RegisterAudioTypes();
        return true;
    }();
    (void)done;
}

}  // namespace engine
