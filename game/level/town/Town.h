#pragma once

namespace game {

// The town folder's one registration function.
void RegisterTownTypes();

}  // namespace game
