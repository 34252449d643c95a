#include "game/Game.h"

#include "framework/Framework.h"
#include "game/level/LevelTypes.h"
#include "game/level/town/Town.h"
#include "game/tools/ToolsTypes.h"

namespace game {

void RegisterGameTypes() {
    Vexmor::RegisterFrameworkTypes();
    RegisterLevelTypes();
    RegisterTownTypes();
    RegisterToolsTypes();
}

std::string StartScene() { return "Start"; }

}  // namespace game
