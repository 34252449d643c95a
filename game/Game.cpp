#include "game/Game.h"

#include "framework/Framework.h"

namespace game {

void RegisterGameTypes() { Vexmor::RegisterFrameworkTypes(); }

std::string StartScene() { return "Start"; }

}  // namespace game
