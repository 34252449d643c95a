#pragma once
// The navigation folder's one registration function.

namespace engine {

void RegisterNavigationTypes();

}  // namespace engine
