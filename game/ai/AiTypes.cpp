/*
 * Enters the AI's components, data records and one enum into the engine's global type table, each
 * under a text name. A second template argument names the base class a type is registered under.
 * The names follow the C++ spelling, with a dot in place of :: for nested types, so renaming a
 * class here means looking after its string too.
 */
#include "game/ai/AiTypes.h"

#include "engine/core/Types.h"
#include "game/ai/CharacterAi.h"
#include "game/ai/CharacterAiBehaviour.h"
#include "game/ai/abilities/CharacterAbilityAutoKick.h"
#include "game/ai/abilities/CharacterAbilityJumpTarget.h"
#include "game/ai/behaviours/CharacterAiBehaviourAgressive.h"
#include "game/ai/behaviours/CharacterAiBehaviourHunter.h"
#include "game/ai/behaviours/CharacterAiBehaviourPassive.h"
#include "game/ai/behaviours/CharacterAiBehaviourPolice.h"
#include "game/ai/behaviours/CharacterAiBehaviourSkromnik.h"
#include "game/ai/paths/LevelCharacterPathController.h"
#include "game/ai/paths/TownWalkingPaths.h"
#include "game/ai/paths/WaypointPath.h"
#include "game/ai/police/LevelPoliceHelicopter.h"
#include "game/ai/police/LevelUiPolice.h"
#include "game/ai/police/PoliceController.h"
#include "game/ai/scenarios/CharacterBehaviourScenario.h"
#include "game/ai/scenarios/LevelCharacterScenarionZone.h"
#include "game/ai/spawners/LevelItemSpawns.h"
#include "game/ai/spawners/LevelSpawner.h"
#include "game/ai/zones/HunterZone.h"

// Lives in the global namespace, unlike RegisterGameTypes, which calls it from inside namespace
// game.
void RegisterAiTypes() {
    auto& types = engine::Types::Global();
    types.RegisterComponent<CharacterAi>("CharacterAi");
    // The common base comes before the behaviours registered under it, and is itself registered as
    // a component.
    types.RegisterComponent<CharacterAiBehaviour>("CharacterAiBehaviour");
    types.RegisterComponent<CharacterAiBehaviourPassive, CharacterAiBehaviour>("CharacterAiBehaviourPassive");
    types.RegisterComponent<CharacterAiBehaviourAgressive, CharacterAiBehaviour>("CharacterAiBehaviourAgressive");
    types.RegisterComponent<CharacterAiBehaviourHunter, CharacterAiBehaviour>("CharacterAiBehaviourHunter");
    types.RegisterComponent<CharacterAiBehaviourPolice, CharacterAiBehaviour>("CharacterAiBehaviourPolice");
    types.RegisterComponent<CharacterAbilityAutoKick>("CharacterAbilityAutoKick");
    types.RegisterComponent<CharacterAbilityJumpTarget>("CharacterAbilityJumpTarget");
    // Registered under the framework's level class and not under CharacterAiBehaviour, although
    // its name resembles that of the hunter behaviour.
    types.RegisterComponent<HunterZone, Vexmor::LevelBehaviour>("HunterZone");
    types.RegisterComponent<CharacterAiBehaviourSkromnik, CharacterAiBehaviour>("CharacterAiBehaviourSkromnik");
    types.RegisterComponent<WaypointPath>("WaypointPath");
    types.RegisterComponent<TownWalkingPaths>("TownWalkingPaths");
    types.RegisterComponent<LevelCharacterPathController, Vexmor::LevelController>("LevelCharacterPathController");
    // Spawn items are plain records nested in LevelSpawner, not components of their own. The
    // character variant names SpawnItem as its base, so the general record is entered first.
    types.RegisterRecord<LevelSpawner::SpawnItem>("LevelSpawner.SpawnItem");
    types.RegisterRecord<LevelSpawner::SpawnItemCharacter, LevelSpawner::SpawnItem>("LevelSpawner.SpawnItemCharacter");
    types.RegisterComponent<LevelSpawner, Vexmor::LevelBehaviour>("LevelSpawner");
    // Both spawn points go under LevelItem, whereas the spawner above goes under
    // Vexmor::LevelBehaviour.
    types.RegisterComponent<LevelItemCharacterSpawn, LevelItem>("LevelItemCharacterSpawn");
    types.RegisterComponent<LevelItemItemSpawn, LevelItem>("LevelItemItemSpawn");
    // Scenarios form two levels: this class sits under LevelBehaviour, and the animation, group
    // and zone variants sit under this class.
    types.RegisterComponent<CharacterBehaviourScenario, Vexmor::LevelBehaviour>("CharacterBehaviourScenario");
    types.RegisterComponent<CharacterBehaviourScenarioAnimation, CharacterBehaviourScenario>(
        "CharacterBehaviourScenarioAnimation");
    types.RegisterComponent<CharacterBehaviourScenarioGroupAggro, CharacterBehaviourScenario>(
        "CharacterBehaviourScenarioGroupAggro");
    types.RegisterComponent<LevelCharacterScenarionZone, CharacterBehaviourScenario>("LevelCharacterScenarionZone");
    using Emotions = LevelCharacterScenarionZoneItemEmotion::Emotions;
    // Each value is paired with its text by hand, so a new member of Emotions has no name in the
    // table until it is added to this list.
    types.RegisterEnum<Emotions>(
        "LevelCharacterScenarionZoneItemEmotion.Emotions",
        {{"Sit", Emotions::Sit}, {"Phys", Emotions::Phys}, {"Lay", Emotions::Lay}, {"Look", Emotions::Look}});
    types.RegisterComponent<LevelCharacterScenarionZoneItemEmotion>("LevelCharacterScenarionZoneItemEmotion");
    // Another nested record, entered ahead of the controller that declares it.
    types.RegisterRecord<PoliceController::StarInfo>("PoliceController.StarInfo");
    types.RegisterComponent<PoliceController, Vexmor::LevelController>("PoliceController");
    types.RegisterComponent<LevelPoliceHelicopter, Vexmor::LevelBehaviour>("LevelPoliceHelicopter");
    types.RegisterComponent<LevelUiPolice>("LevelUiPolice");
}
