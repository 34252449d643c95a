/*
 * Gathers the type registration of the framework and the game's modules into one call, and names
 * the starting scene.
 */
#include "game/Game.h"

#include "framework/Framework.h"
#include "game/ai/AiTypes.h"
#include "game/characters/CharacterTypes.h"
#include "game/firstperson/FirstPersonTypes.h"
#include "game/level/LevelTypes.h"
#include "game/managers/ManagerTypes.h"
#include "game/meta/MetaTypes.h"
#include "game/tools/ToolsTypes.h"
#include "game/vehicles/VehicleTypes.h"
#include "game/vehicles/parts/CarPartTypes.h"

namespace game {

void RegisterGameTypes() {
    // The framework goes ahead of the game because game types name framework classes as their
    // bases, as LevelSpawner does with Vexmor::LevelBehaviour.
    Vexmor::RegisterFrameworkTypes();
    RegisterManagerTypes();
    RegisterLevelTypes();
    RegisterVehicleTypes();
    Reconstruction::RegisterCarPartTypes();
    RegisterCharacterTypes();
    RegisterAiTypes();
    RegisterMetaTypes();
    RegisterToolsTypes();
    FPC::RegisterFirstPersonTypes();
}

std::string StartScene() { return "Start"; }

}  // namespace game
