#pragma once
// What the player holds: the carried equip items, the one in hand, and the hand view that shows it, swapped with a
// tilt along a curve on real time.

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "game/firstperson/camera/CameraLook.h"
#include "game/level/items/LevelItemEquip.h"

namespace FPC {

class AimAssist;
class CameraRayCast;
class FirstPersonItemHeadbob;
class InputManager;
class ItemManager;
class UIManager;

// The bound view of an equip item in the hand: guns and melee.
class Weapon : public engine::Component {
public:
    virtual void SetItem(LevelItemEquip* /*item*/) {}
};

// A hand view under the item manager, shown while its kind of item is in hand.
class FirstPersonInventoryItem : public engine::Component {};

class TransferringObjects : public FirstPersonInventoryItem {
public:
    static void Describe(engine::Fields<TransferringObjects>& f);
    engine::Ref<engine::Object> _container;
    engine::Object* Container() const { return _container.Get(); }
    // The carried car part; car parts come with the vehicles.
    LevelItemEquip* Object() const { return _object.Get(); }
    void SetObject(LevelItemEquip* o) { _object = engine::Ref<LevelItemEquip>(o); }

private:
    engine::Ref<LevelItemEquip> _object;
};

// Time and value keys, straight lines between them.
struct SwitchCurveKey {
    static void Describe(engine::Fields<SwitchCurveKey>& f);
    float time = 0;
    float value = 0;
};

class ItemManager : public engine::Component {
public:
    static void Describe(engine::Fields<ItemManager>& f);

    engine::Event<LevelItemEquip*> OnItemSelected;
    engine::Ref<LevelItemPlayer> _levelPlayerController;
    // The first-person screen: the aim button, the crosshair and the weapon info.
    engine::Ref<UIManager> UIReference;
    engine::Ref<TransferringObjects> TransferringInventoryItem;
    engine::Ref<FirstPersonInventoryItem> EmptyArmInventoryItem;
    engine::Ref<FirstPersonInventoryItem> ReconstructionToolInventoryItem;
    engine::Ref<FieldOfView> fieldOfView;
    engine::Ref<CameraLook> cameraLook;
    engine::Ref<CameraRayCast> cameraRayCast;
    engine::Ref<AimAssist> aimAssist;
    engine::Ref<FirstPersonItemHeadbob> firstPersonItemHeadbob;
    engine::Ref<InputManager> inputManager;
    float SlowMoAnimatorSpeed = 0.5f;
    std::vector<SwitchCurveKey> itemSwitchAnimation{{0, 0}, {0.2f, 1}, {0.4f, 0}};
    float switchThreshhold = 0.5f;
    bool switching = false;
    std::string _reconstructionToolPrefab;

    LevelItemEquip* CurrentLevelItem() const { return _current.Get(); }
    LevelItemPlayer* LevelPlayerController() const { return _levelPlayerController.Get(); }
    FirstPersonInventoryItem* ShownView() const { return _shown.Get(); }
    LevelItemEquip* ReconstructionTool() const { return _reconstructionTool.Get(); }
    const std::vector<engine::Ref<LevelItemEquip>>& Items() const { return _items; }
    float SwitchRotation() const { return _switchRot; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void SwitchToItem(LevelItemEquip* item);
    void RemoveItem(LevelItemEquip* item);
    void SwitchToEmptyArm();
    void SwitchToReconstructionTool();
    // Views that move by an animation of their own keep the hands' bob still while they are shown.
    void PlayMovementAnimations(bool on) const;

private:
    float Curve(float t) const;
    void ActivateItem(FirstPersonInventoryItem* view);
    void ReportFirstWeapon(const std::string& weapon);

    engine::Ref<LevelItemEquip> _current;
    engine::Ref<LevelItemEquip> _reconstructionTool;
    float _switchRot = 0;
    float _switchTimer = 0;
    float _lerpTime = 0;
    engine::Ref<FirstPersonInventoryItem> _currentInventoryItem;
    engine::Ref<FirstPersonInventoryItem> _shown;
    bool _switched = false;
    bool _chosen = false;
    std::vector<engine::Ref<LevelItemEquip>> _items;
};

}  // namespace FPC
