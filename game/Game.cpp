#include "game/Game.h"

#include "engine/core/Types.h"
#include "framework/Framework.h"
#include "game/ai/CharacterAi.h"
#include "game/characters/CharacterTypes.h"
#include "game/firstperson/FirstPersonTypes.h"
#include "game/level/LevelTypes.h"
#include "game/level/town/Town.h"
#include "game/managers/GameControllers.h"
#include "game/meta/MetaTypes.h"
#include "game/tools/ToolsTypes.h"

namespace game {

void RegisterGameTypes() {
    Vexmor::RegisterFrameworkTypes();
    RegisterTownTypes();
    auto& types = engine::Types::Global();
    types.RegisterComponent<GameManagerWrapper, Vexmor::GameManager>("GameManagerWrapper");
    types.RegisterComponent<DataBaseControllerWrapper, Vexmor::DataBaseController>("DataBaseControllerWrapper");
    types.RegisterComponent<CheckGameManager>("CheckGameManager");
    types.RegisterComponent<GameTimeCounter>("GameTimeCounter");
    Vexmor::DataBaseTypes::Register<GameData>("GameData");
    RegisterLevelTypes();
    RegisterCharacterTypes();
    types.RegisterComponent<CharacterAi>("CharacterAi");
    RegisterMetaTypes();
    RegisterToolsTypes();
    FPC::RegisterFirstPersonTypes();
}

std::string StartScene() { return "Start"; }

}  // namespace game
