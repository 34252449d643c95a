#include "game/Game.h"

#include "framework/Framework.h"

namespace game {

void RegisterGameTypes() { framework::RegisterFrameworkTypes(); }

}  // namespace game
