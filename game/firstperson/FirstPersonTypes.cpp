/*
 * Enters the first-person classes into the engine's global type registry under fixed strings, so
 * that scenes and templates can name them. One function makes the whole list in a single pass:
 * components, plain records, enums as pairs of name and value, and the item data types through a
 * function of their own. A component may carry a second type argument, its base class; where that
 * base is registered in this list too, its line comes first. The function has to run before a
 * scene or template that uses these names is loaded.
 */
#include "game/firstperson/FirstPersonTypes.h"

#include "engine/core/Types.h"
#include "game/firstperson/LevelInventoryController.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "game/firstperson/beam/LevelPlayerItemDragger.h"
#include "game/firstperson/camera/CameraLook.h"
#include "game/firstperson/health/DeathScreen.h"
#include "game/firstperson/health/HealthManager.h"
#include "game/firstperson/input/DesktopInput.h"
#include "game/firstperson/input/InputManager.h"
#include "game/firstperson/input/Joystick.h"
#include "game/firstperson/input/LevelInputPlayerController.h"
#include "game/firstperson/input/TouchSwipeInput.h"
#include "game/firstperson/interaction/AimAssist.h"
#include "game/firstperson/interaction/CameraRayCast.h"
#include "game/firstperson/interaction/LevelPlayerVision.h"
#include "game/firstperson/interaction/Triggers.h"
#include "game/firstperson/inventory/EditInventoryViews.h"
#include "game/firstperson/inventory/InventoryViews.h"
#include "game/firstperson/items/FirstPersonAim.h"
#include "game/firstperson/items/Gun.h"
#include "game/firstperson/items/ItemData.h"
#include "game/firstperson/items/ItemManager.h"
#include "game/firstperson/items/LevelGun.h"
#include "game/firstperson/items/Melee.h"
#include "game/firstperson/items/PlayerWeaponThrow.h"
#include "game/firstperson/items/ReconstructionTool.h"
#include "game/firstperson/items/TrailFaide.h"
#include "game/firstperson/items/ViewModelMotion.h"
#include "game/firstperson/movement/Collisions.h"
#include "game/firstperson/movement/Locomotion.h"
#include "game/firstperson/movement/PlayerSounds.h"
#include "game/firstperson/movement/Posture.h"
#include "game/firstperson/projectiles/Projectile.h"
#include "game/firstperson/ui/CombatHud.h"
#include "game/firstperson/ui/PlatformView.h"
#include "game/firstperson/ui/TouchButtons.h"
#include "game/firstperson/ui/UIManager.h"

namespace FPC {

void RegisterFirstPersonTypes() {
    auto& types = engine::Types::Global();
    // The string is what scene data refers to, apart from the C++ name. A class can be renamed
    // while its string stays, but a changed string leaves the data that uses it without a match.
    types.RegisterComponent<InputManager>("InputManager");
    types.RegisterComponent<TouchSwipeInput>("TouchSwipeInput");
    types.RegisterComponent<KeyboardInput>("KeyboardInput");
    types.RegisterComponent<MouseCameraInput>("MouseCameraInput");
    types.RegisterComponent<EditorScreenSwipeInput>("EditorScreenSwipeInput");
    types.RegisterComponent<JoystickWrapper>("JoystickWrapper");
    // The second type argument names the base class. This base comes from the Vexmor namespace and
    // has no line of its own in this list.
    types.RegisterComponent<LevelInputPlayerController, Vexmor::LevelController>("LevelInputPlayerController");
    types.RegisterComponent<HealthManager>("HealthManager");
    types.RegisterComponent<PlayerRespawn>("PlayerRespawn");
    types.RegisterComponent<DamageManager>("DamageManager");
    types.RegisterComponent<Collisions>("Collisions");
    types.RegisterComponent<PlayerState>("PlayerState");
    // A component in its own right and also the base of several movement components below, so it
    // stays above them.
    types.RegisterComponent<PlayerMechanic>("PlayerMechanic");
    types.RegisterComponent<DefaultMovement, PlayerMechanic>("DefaultMovement");
    types.RegisterComponent<Gravity, PlayerMechanic>("Gravity");
    types.RegisterComponent<Jumping, PlayerMechanic>("Jumping");
    // This nested enum goes in under its short name, without Crouching in front. Data names its
    // values by the strings, so a new mode needs a pair here before a scene can use it.
    types.RegisterEnum<Crouching::CrouchMode>(
        "CrouchMode", {{"Hold", Crouching::CrouchMode::Hold}, {"Toggle", Crouching::CrouchMode::Toggle}});
    types.RegisterComponent<Crouching>("Crouching");
    types.RegisterComponent<SlopeSliding, PlayerMechanic>("SlopeSliding");
    types.RegisterComponent<Sliding, PlayerMechanic>("Sliding");
    types.RegisterComponent<Climbing, PlayerMechanic>("Climbing");
    types.RegisterComponent<SetCameraReferencePosition>("SetCameraReferencePosition");
    types.RegisterComponent<CameraLook>("CameraLook");
    types.RegisterComponent<FieldOfView>("FieldOfView");
    types.RegisterComponent<CameraHeadbob>("CameraHeadbob");
    types.RegisterComponent<CameraDeathEffect>("CameraDeathEffect");
    types.RegisterComponent<BillBoard>("BillBoard");
    // The item data types are listed in a function of their own; calling it from here means one
    // call to RegisterFirstPersonTypes covers them too.
    RegisterItemDataTypes();
    // A record is a plain value type and not something attached to an object, hence
    // RegisterRecord.
    types.RegisterRecord<SwitchCurveKey>("SwitchCurveKey");
    // Base of Gun and Melee further down; FirstPersonInventoryItem on the next line is likewise
    // the base of the two components after it. Both keep their place above the classes that name
    // them.
    types.RegisterComponent<Weapon>("Weapon");
    types.RegisterComponent<FirstPersonInventoryItem>("FirstPersonInventoryItem");
    types.RegisterComponent<TransferringObjects, FirstPersonInventoryItem>("TransferringObjects");
    types.RegisterComponent<ReconstructionToolInventoryItem, FirstPersonInventoryItem>(
        "ReconstructionToolInventoryItem");
    types.RegisterComponent<ReconstructionTool>("ReconstructionTool");
    types.RegisterComponent<ItemManager>("ItemManager");
    types.RegisterComponent<LevelItemPlayer, LevelItem>("LevelItemPlayer");
    types.RegisterComponent<LevelInventoryController, Vexmor::LevelController>("LevelInventoryController");
    // LevelGun and Gun are separate types with separate bases: LevelGun is a LevelItemEquip, the
    // kind of item the inventory controller puts into slots, while Gun is a Weapon. Their strings
    // must not be swapped, or a scene would get the other one.
    types.RegisterComponent<LevelGun, LevelItemEquip>("LevelGun");
    types.RegisterComponent<LevelKnife, LevelItemEquip>("LevelKnife");
    types.RegisterComponent<Gun, Weapon>("Gun");
    types.RegisterComponent<Melee, Weapon>("Melee");
    types.RegisterComponent<FirstPersonAim>("FirstPersonAim");
    types.RegisterComponent<FirstPersonItemHeadbob>("FirstPersonItemHeadbob");
    types.RegisterComponent<FirstPersonSway>("FirstPersonSway");
    types.RegisterComponent<TrailFaide>("TrailFaide");
    types.RegisterComponent<AimAssist>("AimAssist");
    types.RegisterComponent<InteractableTrigger>("InteractableTrigger");
    // In spite of the leading I, this type and IDamageTrigger are entered like ordinary
    // components, so a scene can name them directly.
    types.RegisterComponent<IInteractiveTrigger>("IInteractiveTrigger");
    types.RegisterComponent<IDamageTrigger>("IDamageTrigger");
    types.RegisterComponent<SFXManager>("SFXManager");
    types.RegisterComponent<FootstepSFXTrigger>("FootstepSFXTrigger");
    types.RegisterComponent<PlayerWeaponThrow>("PlayerWeaponThrow");
    types.RegisterComponent<CameraRayCast>("CameraRayCast");
    // Usable by name on its own and also the base of the three projectile kinds that follow.
    types.RegisterComponent<Projectile>("Projectile");
    types.RegisterComponent<ProjectileGrenade, Projectile>("ProjectileGrenade");
    types.RegisterComponent<ProjectilePenetrating, Projectile>("ProjectilePenetrating");
    types.RegisterComponent<ProjectileRicochet, Projectile>("ProjectileRicochet");
    types.RegisterComponent<LevelPlayerItemDragger>("LevelPlayerItemDragger");
    types.RegisterComponent<PlayerDeathUI>("PlayerDeathUI");
    types.RegisterComponent<HealthBar>("HealthBar");
    types.RegisterComponent<PlayerDamageScreenGFX>("PlayerDamageScreenGFX");
    // The base here is the engine's own Selectable, which has no line in this list.
    types.RegisterComponent<UIButton, engine::Selectable>("UIButton");
    types.RegisterComponent<FirstPersonInputsUi>("FirstPersonInputsUi");
    types.RegisterComponent<PlatformView>("PlatformView");
    types.RegisterComponent<JumpButton>("JumpButton");
    types.RegisterComponent<CrouchButton>("CrouchButton");
    // A nested type's string is written with a dot where C++ has two colons. With the owner in
    // front, another class can have an IconType of its own without a clash of names.
    types.RegisterEnum<InteractButton::IconType>(
        "InteractButton.IconType",
        {{"Hand", InteractButton::IconType::Hand}, {"CarDoor", InteractButton::IconType::CarDoor}});
    types.RegisterComponent<InteractButton>("InteractButton");
    types.RegisterComponent<InventoryButton>("InventoryButton");
    types.RegisterComponent<ReloadButton>("ReloadButton");
    types.RegisterComponent<FireButton>("FireButton");
    types.RegisterComponent<ADSButton>("ADSButton");
    types.RegisterComponent<FireButtonWrapper>("FireButtonWrapper");
    types.RegisterComponent<DragButtonWrapper>("DragButtonWrapper");
    types.RegisterComponent<ReconstructionToolButton>("ReconstructionToolButton");
    types.RegisterComponent<RestoreRentButton>("RestoreRentButton");
    types.RegisterComponent<CrosshairDrawing>("CrosshairDrawing");
    types.RegisterComponent<CrosshairEffect>("CrosshairEffect");
    types.RegisterComponent<PlayerCrosshair>("PlayerCrosshair");
    // The record goes in just before the component it is nested in, with the owner's name in front
    // as for InteractButton.IconType.
    types.RegisterRecord<LevelPlayerUiDamageWarnings::Arrow>("LevelPlayerUiDamageWarnings.Arrow");
    types.RegisterComponent<LevelPlayerUiDamageWarnings>("LevelPlayerUiDamageWarnings");
    types.RegisterComponent<FPItemInfoUI>("FPItemInfoUI");
    types.RegisterComponent<UIManager>("UIManager");
    types.RegisterComponent<LevelPlayerVision>("LevelPlayerVision");
    // The strings leave out the Inventory namespace, so these names share one set with the rest of
    // the list and must not repeat a name used there. Slot and view come first because the
    // play-mode and edit-mode classes below name them as bases.
    types.RegisterComponent<Inventory::InventorySlot>("InventorySlot");
    types.RegisterComponent<Inventory::InventoryView>("InventoryView");
    types.RegisterComponent<Inventory::InventoryPlayerModeView, Inventory::InventoryView>("InventoryPlayerModeView");
    types.RegisterComponent<Inventory::InventoryPlayModeSlot, Inventory::InventorySlot>("InventoryPlayModeSlot");
    types.RegisterComponent<Inventory::InventoryEditModeSlot, Inventory::InventorySlot>("InventoryEditModeSlot");
    types.RegisterComponent<Inventory::InventoryEditModeView, Inventory::InventoryView>("InventoryEditModeView");
    types.RegisterComponent<Inventory::InventoryEditModeButton>("InventoryEditModeButton");
}

}  // namespace FPC
