#pragma once

namespace engine {

class NavigationSystem;

// Feeds a scene's static colliders (boxes and triangle meshes on no moving body, not triggers, on a layer that
// collides with something) to the navigation mesh built when the scene loads.
void GatherStaticColliders(NavigationSystem& navigation);

}  // namespace engine
