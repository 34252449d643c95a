#pragma once
// Registers the animation folder's components, records and enums.

namespace engine {
void RegisterAnimationTypes();
}
