#include "engine/runtime/EngineTypes.h"

namespace engine {

void RegisterEngineTypes() {
    static const bool done = [] {
        // Each engine folder adds its registration here.
        return true;
    }();
    (void)done;
}

}  // namespace engine
