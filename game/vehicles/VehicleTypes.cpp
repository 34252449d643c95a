/*
 * Enters the vehicle types of the game in the engine's global type registry, each under a text
 * name. Components, plain records and enums go in through separate calls, and a component built on
 * another registered class names that base as a second type argument. Two helper classes enter
 * their own types through a static function instead. The function keeps no state of its own; all
 * it does is fill the shared registry.
 */
#include "game/vehicles/VehicleTypes.h"

#include "engine/core/Types.h"
#include "framework/input/TouchControls.h"
#include "game/level/items/LevelItem.h"
#include "game/vehicles/CarButtonViews.h"
#include "game/vehicles/CarExternalControl.h"
#include "game/vehicles/CarFlyRotation.h"
#include "game/vehicles/CarFlyRotationJoystick.h"
#include "game/vehicles/CustomBodyFriction.h"
#include "game/vehicles/GearSystem.h"
#include "game/vehicles/LevelInputCarController.h"
#include "game/vehicles/LevelItemCar.h"
#include "game/vehicles/PlayerCarController.h"
#include "game/vehicles/ai/AiCarEngine.h"
#include "game/vehicles/ai/AiCarSuspension.h"
#include "game/vehicles/ai/AiCarsManager.h"
#include "game/vehicles/ai/AiPathInput.h"
#include "game/vehicles/ai/AiPathInputFallowTarget.h"
#include "game/vehicles/ai/AiRandomInput.h"
#include "game/vehicles/ai/GetReference.h"
#include "game/vehicles/ai/TownDrivingPaths.h"
#include "game/vehicles/audio/AudioSystem.h"
#include "game/vehicles/audio/CarCrashSounds.h"
#include "game/vehicles/audio/CollisionSpark.h"
#include "game/vehicles/audio/EngineSoundSynthesizer.h"
#include "game/vehicles/camera/CameraAroundCarRotation.h"
#include "game/vehicles/camera/CameraCollision.h"
#include "game/vehicles/camera/CarCamera.h"
#include "game/vehicles/camera/CarCameraSettings.h"
#include "game/vehicles/effects/CarDamageVisualization.h"
#include "game/vehicles/effects/CarLights.h"
#include "game/vehicles/effects/Skidmarks.h"
#include "game/vehicles/effects/TireSmoke.h"
#include "game/vehicles/effects/WheelSkid.h"
#include "game/vehicles/helpers/CarSwitcher.h"
#include "game/vehicles/helpers/InputManager_Kavlo.h"
#include "game/vehicles/helpers/NitroBoost.h"
#include "game/vehicles/helpers/UiButton_Kavlo.h"
#include "game/vehicles/hud/LevelUIThruster.h"
#include "game/vehicles/hud/RestoreCarHealthButton.h"

// A new vehicle component needs its header above and a line here. The text is independent of the
// C++ name, so renaming a class does not change the name it is registered under.
void RegisterVehicleTypes() {
    auto& types = engine::Types::Global();
    // The second type is the base class. LevelItem itself is not registered in this function.
    types.RegisterComponent<LevelItemCar, LevelItem>("LevelItemCar");
    types.RegisterComponent<CarExternalControl>("CarExternalControl");
    types.RegisterComponent<LevelInputCarController, Vexmor::LevelController>("LevelInputCarController");
    types.RegisterComponent<CarInputButtonView>("CarInputButtonView");
    types.RegisterComponent<CarBrakeButtonView>("CarBrakeButtonView");
    types.RegisterComponent<CarFlyRotation>("CarFlyRotation");
    // Names leave out the namespace, so two classes with the same name in Dravik and AiCar would
    // need different texts here.
    types.RegisterComponent<Dravik::PlayerCarController>("PlayerCarController");
    types.RegisterComponent<Dravik::GearSystem>("GearSystem");
    types.RegisterComponent<Dravik::CustomBodyFriction>("CustomBodyFriction");
    types.RegisterComponent<AiCar::AiCarEngine>("AiCarEngine");
    types.RegisterComponent<AiCar::AiCarSuspension>("AiCarSuspension");
    // A record is a plain struct, not a component. Its name keeps the outer class before a dot,
    // which tells it apart from a struct of the same name in another class.
    types.RegisterRecord<AiCar::GetReference::GearShifts>("GetReference.GearShifts");
    types.RegisterComponent<AiCar::GetReference>("GetReference");
    types.RegisterComponent<AiCar::AiPathInput>("AiPathInput");
    // The base, AiPathInput, is entered just above; the random input pair below keeps the same
    // order, base first.
    types.RegisterComponent<AiCar::AiPathCrazyBoostInput, AiCar::AiPathInput>("AiPathCrazyBoostInput");
    types.RegisterComponent<AiCar::AiPathInputFallowTarget>("AiPathInputFallowTarget");
    types.RegisterComponent<AiCar::AiRandomInput>("AiRandomInput");
    types.RegisterComponent<AiCar::AiRandomCrazyBoostInput, AiCar::AiRandomInput>("AiRandomCrazyBoostInput");
    // Pairs each text with its enum value. An enumerator added to AiType has no text here until
    // its own pair is added.
    types.RegisterEnum<AiCar::AiType>("AiType",
                                      {{"Default", AiCar::AiType::Default}, {"CrazyBoost", AiCar::AiType::CrazyBoost}});
    // Both records are nested in AiCarsManager and are entered before the component itself, as
    // with GetReference above.
    types.RegisterRecord<AiCar::AiCarsManager::SpawnItem>("AiCarsManager.SpawnItem");
    types.RegisterRecord<AiCar::AiCarsManager::PathElement>("AiCarsManager.PathElement");
    types.RegisterComponent<AiCar::AiCarsManager, Vexmor::LevelController>("AiCarsManager");
    types.RegisterComponent<AiCar::TownDrivingPaths>("TownDrivingPaths");
    types.RegisterComponent<Dravik::AudioSystem>("AudioSystem");
    types.RegisterComponent<Dravik::CarCrashSounds>("CarCrashSounds");
    types.RegisterComponent<Dravik::CollisionSpark>("CollisionSpark");
    types.RegisterComponent<Dravik::EngineSoundSynthesizer>("EngineSoundSynthesizer");
    types.RegisterComponent<Dravik::EngineSoundDriver>("EngineSoundDriver");
    // Built on the general on-screen joystick class, which this function does not register.
    types.RegisterComponent<CarFlyRotationJoystick, Vexmor::Joystick>("CarFlyRotationJoystick");
    types.RegisterComponent<CarCamera>("CarCamera");
    types.RegisterComponent<CarCameraSettings>("CarCameraSettings");
    types.RegisterComponent<CameraAroundCarRotation>("CameraAroundCarRotation");
    types.RegisterComponent<CameraCollision>("CameraCollision");
    types.RegisterComponent<CarDamageVisualization>("CarDamageVisualization");
    types.RegisterComponent<CarLights>("CarLights");
    types.RegisterComponent<Dravik::Skidmarks>("Skidmarks");
    types.RegisterComponent<Dravik::TireSmoke>("TireSmoke");
    types.RegisterComponent<Dravik::WheelSkid>("WheelSkid");
    // This class and the next enter their types themselves, so a type added inside either of them
    // belongs in its own RegisterTypes, not in this list.
    Pellor::Utility::NitroBoost::RegisterTypes();
    Dravik::InputManager_Kavlo::RegisterTypes();
    types.RegisterComponent<Dravik::UiButton_Kavlo>("UiButton_Kavlo");
    types.RegisterComponent<Dravik::CarSwitcher>("CarSwitcher");
    types.RegisterComponent<Dravik::ResetVehicle>("ResetVehicle");
    types.RegisterComponent<RestoreCarHealthButton>("RestoreCarHealthButton");
    types.RegisterComponent<LevelUIThruster>("LevelUIThruster");
}
