/*
 * Enters the manager, the data controller, the starter and the play-time counter in the global
 * type registry under their class names, the first two together with their framework base, and
 * GameData in the data base types.
 */
#include "game/managers/ManagerTypes.h"

#include "engine/core/Types.h"
#include "framework/managers/DataBaseController.h"
#include "game/managers/GameControllers.h"

void RegisterManagerTypes() {
    auto& types = engine::Types::Global();
    types.RegisterComponent<GameManagerWrapper, Vexmor::GameManager>("GameManagerWrapper");
    types.RegisterComponent<DataBaseControllerWrapper, Vexmor::DataBaseController>("DataBaseControllerWrapper");
    types.RegisterComponent<CheckGameManager>("CheckGameManager");
    types.RegisterComponent<GameTimeCounter>("GameTimeCounter");
    Vexmor::DataBaseTypes::Register<GameData>("GameData");
}
