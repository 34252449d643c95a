#include "game/Game.h"

#include "framework/Framework.h"
#include "game/level/LevelTypes.h"
#include "game/level/town/Town.h"

namespace game {

void RegisterGameTypes() {
    Vexmor::RegisterFrameworkTypes();
    RegisterLevelTypes();
    RegisterTownTypes();
}

std::string StartScene() { return "Start"; }

}  // namespace game
