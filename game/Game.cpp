#include "game/Game.h"

#include "framework/Framework.h"
#include "game/firstperson/FirstPersonTypes.h"
#include "game/level/LevelTypes.h"

namespace game {

void RegisterGameTypes() {
    Vexmor::RegisterFrameworkTypes();
    RegisterLevelTypes();
    FPC::RegisterFirstPersonTypes();
}

std::string StartScene() { return "Start"; }

}  // namespace game
