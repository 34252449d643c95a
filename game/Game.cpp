#include "game/Game.h"

#include "framework/Framework.h"
#include "game/characters/CharacterTypes.h"
#include "game/level/LevelTypes.h"

namespace game {

void RegisterGameTypes() {
    Vexmor::RegisterFrameworkTypes();
    RegisterLevelTypes();
    RegisterCharacterTypes();
}

std::string StartScene() { return "Start"; }

}  // namespace game
