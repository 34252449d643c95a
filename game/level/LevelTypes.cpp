/*
 * Enters the level code's components, records and enumerations in the engine's type registry,
 * pairing each C++ type with a text name. RegisterLevelTypes first runs the town, profile key,
 * game data and saved data registrations, then adds its own enumerations and components, and ends
 * by handing the registry to RegisterWorldTypes. A second template argument names a component's
 * base. Where that base is also registered here, it comes ahead of the types built on it, and a
 * new entry should keep to that order.
 */
#include "game/level/LevelTypes.h"

#include "engine/core/Types.h"
#include "game/characters/damage/LevelCharacterPartSelfHealth.h"
#include "game/level/activation/LevelPlayerInterestItem.h"
#include "game/level/activation/LevelUiScreenPointer.h"
#include "game/level/chests/LevelChest.h"
#include "game/level/data/GameData.h"
#include "game/level/environment/Bunker.h"
#include "game/level/environment/Doors.h"
#include "game/level/environment/Elevator.h"
#include "game/level/environment/Liquids.h"
#include "game/level/environment/SecretWall.h"
#include "game/level/flow/StartRouting.h"
#include "game/level/flow/WindowLoading.h"
#include "game/level/items/LevelAutoAttachItem.h"
#include "game/level/items/LevelItemAccelerator.h"
#include "game/level/items/LevelItemBaloon.h"
#include "game/level/items/LevelItemEquip.h"
#include "game/level/items/LevelWheel.h"
#include "game/level/lobby/LevelHubFigures.h"
#include "game/level/lobby/Lobby.h"
#include "game/level/master/LevelMasterWrapper.h"
#include "game/level/performance/LevelPerformanceController.h"
#include "game/level/pickup/ItemPickUpArea.h"
#include "game/level/pools/LevelPoolController.h"
#include "game/level/profile/ProfileControllerWrapper.h"
#include "game/level/props/Breakables.h"
#include "game/level/props/Explosives.h"
#include "game/level/saving/MapObjectsSaver.h"
#include "game/level/saving/SavedData.h"
#include "game/level/saving/UniqueID.h"
#include "game/level/terrain/Terrain.h"
#include "game/level/town/Town.h"
#include "game/level/tutorial/LevelTutorialController.h"
#include "game/level/windows/CustomControls.h"
#include "game/level/windows/PauseWindows.h"
#include "game/meta/AnalyticsCollector.h"
#include "game/meta/GDPRConsent.h"

namespace {
// Both unnamed namespace blocks are one namespace within this source file, so this declares the
// function defined at the end. Moving that definition to global scope would leave the call below
// ambiguous between two functions.
void RegisterWorldTypes(engine::Types& types);
}

void RegisterLevelTypes() {
    // This call and the three before the first enumeration are handed no registry, unlike
    // RegisterWorldTypes, which gets it as an argument.
    game::RegisterTownTypes();
    auto& types = engine::Types::Global();
    ProfileControllerWrapper::RegisterKeys();
    RegisterGameDataTypes();
    RegisterSavedDataTypes();
    types.RegisterEnum<LevelEntity::EntityTags>("EntityTags", {{"Wall", LevelEntity::EntityTags::Wall}});
    using T = LevelToolsController::ItemTags;
    // The pairs are written out by hand, so a new enumerator gets a name only when it is added
    // here too. The same goes for the other enumerations.
    types.RegisterEnum<T>("ItemTags", {{"Static", T::Static},
                                       {"Singleton", T::Singleton},
                                       {"CanNotBeSpawn", T::CanNotBeSpawn},
                                       {"CanNotBeDeleted", T::CanNotBeDeleted}});
    using A = LevelToolsController::ActionType;
    // Each text is tied to its enumerator and not to its place in the list, so reordering the
    // pairs changes no value.
    types.RegisterEnum<A>("ActionType", {{"All", A::All},
                                         {"Resize", A::Resize},
                                         {"Rotate", A::Rotate},
                                         {"Remove", A::Remove},
                                         {"Destroy", A::Destroy},
                                         {"GravityEnable", A::GravityEnable},
                                         {"CollisionEnable", A::CollisionEnable},
                                         {"Freeze", A::Freeze}});
    using S = SurfaceType;
    types.RegisterEnum<S>("SurfaceType", {{"DirtSurface", S::DirtSurface},
                                          {"WoodSurface", S::WoodSurface},
                                          {"MetalSurface", S::MetalSurface},
                                          {"ConcreteSurface", S::ConcreteSurface}});
    // The root of the longest chain here: LevelItemReconstructionTool names LevelItemEquip as its
    // base, that names LevelItem, that names LevelEntity, and this names Vexmor::LevelBehaviour.
    types.RegisterComponent<LevelEntity, Vexmor::LevelBehaviour>("LevelEntity");
    types.RegisterComponent<LevelEntityModule>("LevelEntityModule");
    types.RegisterComponent<LevelItem, LevelEntity>("LevelItem");
    types.RegisterComponent<LevelItemEquip, LevelItem>("LevelItemEquip");
    // Must stay ahead of the accelerator, the balloon and the wheel, which name it as their base
    // instead of LevelItem.
    types.RegisterComponent<LevelAutoAttachItem, LevelItem>("LevelAutoAttachItem");
    types.RegisterComponent<LevelItemAccelerator, LevelAutoAttachItem>("LevelItemAccelerator");
    types.RegisterComponent<LevelItemBaloon, LevelAutoAttachItem>("LevelItemBaloon");
    types.RegisterComponent<LevelWheel, LevelAutoAttachItem>("LevelWheel");
    types.RegisterComponent<LevelItemReconstructionTool, LevelItemEquip>("LevelItemReconstructionTool");
    types.RegisterComponent<LevelPlayerModel, LevelItem>("LevelPlayerModel");
    types.RegisterComponent<LevelPlayerSpawn, LevelItem>("LevelPlayerSpawn");
    types.RegisterComponent<UniqueID>("UniqueID");
    types.RegisterComponent<UniqueIDChecker>("UniqueIDChecker");
    // The zone follows the player, or the vehicle the player is in, and switches items as their
    // companion triggers enter and leave its sphere. The companions are made at run time by
    // LevelPlayerInterestItem::Create.
    types.RegisterComponent<LevelPlayerInterestItem, Vexmor::LevelBehaviour>("LevelPlayerInterestItem");
    types.RegisterComponent<LevelPlayerInterestZone>("LevelPlayerInterestZone");
    // Scales itself in x and z to 0.9 of the view distance and keeps its y: a distance of 100
    // gives 90.
    types.RegisterComponent<LevelPlayerVisionBlocker>("LevelPlayerVisionBlocker");
    types.RegisterComponent<LevelUiScreenPointerController, Vexmor::LevelController>("LevelUiScreenPointerController");
    types.RegisterComponent<LevelUiScreenPointerControllerItem>("LevelUiScreenPointerControllerItem");
    types.RegisterComponent<LevelField>("LevelField");
    types.RegisterComponent<Player>("Player");
    types.RegisterComponent<LevelMasterWrapper, Vexmor::LevelMaster>("LevelMasterWrapper");
    types.RegisterComponent<MapObjectsSaver>("MapObjectsSaver");
    // Supplies the interest zone's range and the vision blocker's distance. The zone's radius is
    // ActivateItemRange plus its own _extraVision, so 40 and 5 would give 45.
    types.RegisterComponent<LevelPerformanceController, Vexmor::LevelController>("LevelPerformanceController");
    types.RegisterComponent<LevelShadow>("LevelShadow");
    using Q = LevelPerformanceController::TotalQuality;
    types.RegisterEnum<Q>("TotalQuality", {{"Low", Q::Low}, {"Normal", Q::Normal}, {"High", Q::High}});
    // Despite their names, this type and the next are registered with no base, so these calls
    // don't tie them to Vexmor::LevelMaster.
    types.RegisterComponent<InitializeLevelMaster>("InitializeLevelMaster");
    types.RegisterComponent<FpsTestLevelMaster>("FpsTestLevelMaster");
    types.RegisterComponent<WindowLoading, Vexmor::WindowControllerWindow>("WindowLoading");
    types.RegisterComponent<WindowNetworkNotReachable, Vexmor::WindowControllerWindow>("WindowNetworkNotReachable");
    types.RegisterComponent<WindowMoney, Vexmor::WindowControllerWindow>("WindowMoney");
    types.RegisterComponent<WindowPause, Vexmor::WindowControllerWindow>("WindowPause");
    types.RegisterComponent<WindowSettings, Vexmor::WindowControllerWindow>("WindowSettings");
    types.RegisterComponent<CustomChooserUi>("CustomChooserUi");
    types.RegisterComponent<CustomToggleUi>("CustomToggleUi");
    // Stands beside LevelMasterWrapper, not under it: both name Vexmor::LevelMaster as their base.
    types.RegisterComponent<LobbyLevelMaster, Vexmor::LevelMaster>("LobbyLevelMaster");
    types.RegisterComponent<LobbyMapItem>("LobbyMapItem");
    types.RegisterComponent<LobbyMaps>("LobbyMaps");
    types.RegisterComponent<LevelPoolController, Vexmor::LevelController>("LevelPoolController");
    types.RegisterComponent<LevelBarrel, LevelItem>("LevelBarrel");
    types.RegisterComponent<LevelMine, LevelItem>("LevelMine");
    types.RegisterComponent<LevelCannon, LevelItem>("LevelCannon");
    types.RegisterComponent<LevelItemBox, LevelItem>("LevelItemBox");
    // Not an item, unlike the props above; the same holds for LevelFireEffect, whereas LevelFire
    // is registered as a LevelItem.
    types.RegisterComponent<LevelDestructibleInterior>("LevelDestructibleInterior");
    types.RegisterComponent<LevelFireEffect>("LevelFireEffect");
    types.RegisterComponent<LevelFire, LevelItem>("LevelFire");
    types.RegisterComponent<AnalyticsCollector>("AnalyticsCollector");
    types.RegisterComponent<GDPRConsent>("GDPRConsent");
    // Relies on LevelEntityModule having been registered further up.
    types.RegisterComponent<CharacterPickUpModule, LevelEntityModule>("CharacterPickUpModule");
    types.RegisterComponent<ItemPickUpArea, Vexmor::LevelBehaviour>("ItemPickUpArea");
    types.RegisterComponent<LevelTutorialController, Vexmor::LevelController>("LevelTutorialController");
    RegisterWorldTypes(types);
}

namespace {
// The using directive lets the names of Level::InteractableEnvironment stand bare in this function
// only. A global class sharing a name with one of them would make that bare name ambiguous here.
void RegisterWorldTypes(engine::Types& types) {
    using namespace Level::InteractableEnvironment;
    types.RegisterComponent<Door>("Door");
    // Names Door as its base, so it has to follow it.
    types.RegisterComponent<DoubleDoor, Door>("DoubleDoor");
    types.RegisterComponent<Lever>("Lever");
    types.RegisterComponent<Bunker>("Bunker");
    types.RegisterComponent<BunkerButton>("BunkerButton");
    types.RegisterComponent<ElevatorDoor>("ElevatorDoor");
    types.RegisterComponent<Elevator>("Elevator");
    types.RegisterComponent<ElevatorButtonMove>("ElevatorButtonMove");
    types.RegisterComponent<ElevatorButtonOpen>("ElevatorButtonOpen");
    types.RegisterComponent<SecretWall>("SecretWall");
    types.RegisterComponent<LevelWaterValve>("LevelWaterValve");
    types.RegisterComponent<LevelLava, Vexmor::LevelBehaviour>("LevelLava");
    types.RegisterComponent<GridPlane>("GridPlane");
    // The text name carries the outer class and a dot, which keeps a common word such as Slot
    // apart from a record of the same name nested in another class.
    types.RegisterRecord<LevelChest::ItemPercent>("LevelChest.ItemPercent");
    types.RegisterRecord<LevelChest::Slot>("LevelChest.Slot");
    types.RegisterComponent<LevelChest, Vexmor::LevelBehaviour>("LevelChest");
    types.RegisterComponent<LevelChestSpawner, Vexmor::LevelBehaviour>("LevelChestSpawner");
    types.RegisterComponent<LevelHubBottleMan>("LevelHubBottleMan");
    types.RegisterComponent<LevelHubEyeTarget>("LevelHubEyeTarget");
    // As with the chest, the records go in ahead of the component they accompany.
    types.RegisterRecord<TerrainTreeInstance>("TerrainTreeInstance");
    types.RegisterRecord<TerrainData>("TerrainData");
    types.RegisterComponent<Terrain>("Terrain");
    types.RegisterComponent<TerrainTreeExtractor>("TerrainTreeExtractor");
}
}  // namespace
