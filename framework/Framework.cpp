/*
 * Fills the global engine::Types registry with the framework's components, enums and records, each
 * under a text name. RegisterFrameworkTypes is one straight run with no conditions and no result:
 * it takes the shared registry, calls RegisterLanguageEnum, then registers the types one after
 * another. The names are literals written by hand, so renaming a C++ class leaves its registered
 * name as it was. Where a registration names a second type, that type has been registered on an
 * earlier line.
 */
#include "framework/Framework.h"

#include "engine/core/Types.h"
#include "framework/audio/AudioController.h"
#include "framework/audio/AudioManager.h"
#include "framework/common/AnimatorStartup.h"
#include "framework/common/BodyHelpers.h"
#include "framework/common/NoPhysicJoint.h"
#include "framework/common/PrototypeMaterial.h"
#include "framework/common/ResizeParentToFitChildren.h"
#include "framework/common/SceneHelpers.h"
#include "framework/common/ScreenFit.h"
#include "framework/events/EventManager.h"
#include "framework/input/ClickHandler.h"
#include "framework/input/TouchControls.h"
#include "framework/level/LevelMaster.h"
#include "framework/localization/Localization.h"
#include "framework/managers/DataBaseController.h"
#include "framework/managers/DeveloperManager.h"
#include "framework/managers/ExampleDeveloperManager.h"
#include "framework/managers/ExampleManagers.h"
#include "framework/managers/GameManager.h"
#include "framework/managers/LogManager.h"
#include "framework/pools/Pools.h"
#include "framework/time/TimeController.h"
#include "framework/windows/WindowController.h"

namespace Vexmor {

// The definition must match this declaration, namespace included; a difference in parameters would
// come to light only when linking.
void RegisterLanguageEnum();

void RegisterFrameworkTypes() {
    // The reference matters: plain auto would ask for a copy, and entries added to a copy would
    // not reach the global registry.
    auto& types = engine::Types::Global();
    // Comes first, so whatever it sets up is in place before the localization types below are
    // registered.
    RegisterLanguageEnum();
    types.RegisterComponent<GameManager>("GameManager");
    // The second template argument links this type to GameManager, registered just above. The same
    // form ties the other wrappers and LocalizationTextUiLocalizerLocal to their types.
    types.RegisterComponent<GameManagerWrapperExample, GameManager>("GameManagerWrapperExample");
    // The nested namespace is folded into the text name, which keeps this entry distinct from a
    // GameManagerWrapper declared elsewhere.
    types.RegisterComponent<Examples::GameManagerWrapper, GameManager>("ExamplesGameManagerWrapper");
    types.RegisterComponent<EventManager>("EventManager");
    types.RegisterComponent<LogManager>("LogManager");
    // Each enumerator is paired with its text by hand, so a new ShowType value has no name here
    // until it gets its own pair. The enum's text name takes the enclosing class as a prefix.
    types.RegisterEnum<DeveloperManager::ShowType>("DeveloperManagerShowType",
                                                   {{"Hided", DeveloperManager::ShowType::Hided},
                                                    {"Minimize", DeveloperManager::ShowType::Minimize},
                                                    {"MainPage", DeveloperManager::ShowType::MainPage},
                                                    {"Secondary", DeveloperManager::ShowType::Secondary}});
    types.RegisterComponent<DeveloperManager>("DeveloperManager");
    types.RegisterComponent<Examples::DeveloperManagerWrapper, DeveloperManager>("ExamplesDeveloperManagerWrapper");
    types.RegisterComponent<MessageContainer>("MessageContainer");
    types.RegisterComponent<PerformanceManager>("PerformanceManager");
    types.RegisterComponent<LevelMaster>("LevelMaster");
    types.RegisterComponent<TimeController>("TimeController");
    types.RegisterComponent<TimeManager>("TimeManager");
    // Here the namespace is not part of the text name, unlike the Examples types; another
    // TimerCounter would need a different string to be told apart.
    types.RegisterComponent<Timers::Core::TimerCounter>("TimerCounter");
    types.RegisterComponent<PoolGameObject>("PoolGameObject");
    types.RegisterComponent<PoolMonoBehaviour>("PoolMonoBehaviour");
    types.RegisterComponent<LocalizationManager>("LocalizationManager");
    types.RegisterComponent<LocalizationManagerLocal>("LocalizationManagerLocal");
    types.RegisterComponent<LocalizationController>("LocalizationController");
    types.RegisterComponent<LocalizationTextUiLocalizer>("LocalizationTextUiLocalizer");
    types.RegisterComponent<LocalizationTextUiLocalizerLocal, LocalizationTextUiLocalizer>(
        "LocalizationTextUiLocalizerLocal");
    types.RegisterComponent<LocalizationTextUiLocalizerRow>("LocalizationTextUiLocalizerRow");
    types.RegisterRecord<LocalizationLanguage>("LocalizationLanguage");
    types.RegisterComponent<WindowControllerWindow>("WindowControllerWindow");
    types.RegisterComponent<WindowController>("WindowController");
    types.RegisterComponent<DataBaseController>("DataBaseController");
    types.RegisterComponent<AudioController>("AudioController");
    types.RegisterComponent<AudioManager>("AudioManager");
    types.RegisterComponent<AudioControllerSubscriber>("AudioControllerSubscriber");
    types.RegisterComponent<AudioFallower>("AudioFallower");
    types.RegisterComponent<AudioRandomLoop>("AudioRandomLoop");
    // A record, not a component: AudioController reads it with LoadRecord from the resource named
    // in its settings instead of adding it to an object.
    types.RegisterRecord<AudioData>("AudioData");
    types.RegisterComponent<NoPhysicJoint>("NoPhysicJoint");
    types.RegisterComponent<LookAtCamera>("LookAtCamera");
    types.RegisterComponent<LineSmoother>("LineSmoother");
    types.RegisterComponent<Pinch>("Pinch");
    types.RegisterComponent<UiCameraFinder>("UiCameraFinder");
    types.RegisterComponent<Quit>("Quit");
    types.RegisterComponent<AnimationCopyPastePose>("AnimationCopyPastePose");
    types.RegisterComponent<RandomTargetPosition>("RandomTargetPosition");
    types.RegisterComponent<ClickHandler>("ClickHandler");
    types.RegisterComponent<ClickHandlerWrapper, ClickHandler>("ClickHandlerWrapper");
    // Despite the similar name, this type and ClickHandlerExtended are registered without a second
    // type, so no link to ClickHandler is declared for them here.
    types.RegisterComponent<ClickHandlerSimplified>("ClickHandlerSimplified");
    types.RegisterComponent<ClickHandlerExtended>("ClickHandlerExtended");
    types.RegisterComponent<Button>("Button");
    types.RegisterComponent<Joystick>("Joystick");
    types.RegisterComponent<JoystickSystem>("JoystickSystem");
    types.RegisterComponent<Rotator>("Rotator");
    types.RegisterComponent<RotatorTarget>("RotatorTarget");
    types.RegisterComponent<Swipe>("Swipe");
    types.RegisterComponent<RotatorByAxis>("RotatorByAxis");
    types.RegisterComponent<ResizeParentToFitChildren>("ResizeParentToFitChildren");
    types.RegisterComponent<AnimatorPlayPercent>("AnimatorPlayPercent");
    types.RegisterComponent<AnimatorPlayRandomPercent>("AnimatorPlayRandomPercent");
    types.RegisterComponent<AnimatorPlaySpeed>("AnimatorPlaySpeed");
    types.RegisterComponent<ScreenFit>("ScreenFit");
    types.RegisterComponent<Spinning>("Spinning");
    types.RegisterComponent<AngularVelocityReducer>("AngularVelocityReducer");
    types.RegisterComponent<LocalAxisTorqueController>("LocalAxisTorqueController");
    types.RegisterComponent<PrototypeMaterial>("PrototypeMaterial");
}

}  // namespace Vexmor
