#include "game/Game.h"

#include "framework/Framework.h"

namespace game {

void RegisterGameTypes() { Vexmor::RegisterFrameworkTypes(); }

}  // namespace game
