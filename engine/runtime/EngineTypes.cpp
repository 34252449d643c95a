/*
 * Runs the type registration of each engine module in turn, behind a guard.
 */
#include "engine/runtime/EngineTypes.h"

#include "engine/animation/AnimationTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/render/scene/RenderTypes.h"
#include "engine/ui/UiTypes.h"

namespace engine {

void RegisterEngineTypes() {
    // C++ runs this initialiser once even with concurrent callers; if it throws, the next call
    // tries again.
    static const bool done = [] {
        // Each engine folder adds its registration here.
        RegisterAnimationTypes();
        RegisterAudioTypes();
        RegisterNavigationTypes();
        RegisterPhysicsTypes();
        RegisterUiTypes();
        RegisterRenderTypes();
        return true;
    }();
    (void)done;
}

}  // namespace engine
