/*
 * Runs what the player's hands hold and the animated change from one view to the next.
 * SwitchToItem records the choice, tells listeners and starts a timer; Update tilts the hands
 * along a curve and, part of the way through, has ActivateItem exchange the visible views. The
 * chosen view and the shown view therefore differ for a while during a switch. Empty arms and the
 * reconstruction tool go through the same path as carried items, and Start creates the tool.
 */
#include "game/firstperson/items/ItemManager.h"

#include <algorithm>

#include "engine/render/scene/Camera.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "framework/audio/AudioController.h"
#include "framework/managers/GameManager.h"
#include "game/firstperson/interaction/AimAssist.h"
#include "game/firstperson/interaction/CameraRayCast.h"
#include "game/firstperson/items/ViewModelMotion.h"
#include "game/firstperson/ui/UIManager.h"
#include "game/level/LevelMessages.h"
#include "game/level/master/LevelMasterWrapper.h"
#include "game/level/profile/ProfileControllerWrapper.h"
#include "game/meta/AnalyticsCollector.h"
#include "game/vehicles/parts/SeparateDetail.h"

namespace FPC {

void TransferringObjects::Describe(engine::Fields<TransferringObjects>& f) {
    f.Add("_container", &TransferringObjects::_container);
}

void SwitchCurveKey::Describe(engine::Fields<SwitchCurveKey>& f) {
    f.Add("time", &SwitchCurveKey::time).Add("value", &SwitchCurveKey::value);
}

void ItemManager::Describe(engine::Fields<ItemManager>& f) {
    f.Add("LevelPlayerController", &ItemManager::_levelPlayerController)
        .Add("UIReference", &ItemManager::UIReference)
        .Add("TransferringInventoryItem", &ItemManager::TransferringInventoryItem)
        .Add("EmptyArmInventoryItem", &ItemManager::EmptyArmInventoryItem)
        .Add("ReconstructionToolInventoryItem", &ItemManager::ReconstructionToolInventoryItem)
        .Add("SlowMoAnimatorSpeed", &ItemManager::SlowMoAnimatorSpeed)
        .Add("itemSwitchAnimation", &ItemManager::itemSwitchAnimation)
        .Add("switchThreshhold", &ItemManager::switchThreshhold)
        .Add("_reconstructionToolPrefab", &ItemManager::_reconstructionToolPrefab);
}

void ItemManager::Awake() {
    if (engine::Camera* main = engine::Camera::Main(GetWorld())) {
        fieldOfView = main->GetObject().GetComponent<FieldOfView>();
        cameraLook = main->GetObject().GetComponent<CameraLook>();
        cameraRayCast = main->GetObject().GetComponentInChildren<CameraRayCast>(true);
    }
    // The ray and the assist may sit with the hands under the camera.
    if (!cameraRayCast) cameraRayCast = GetObject().GetComponentInParent<CameraRayCast>(true);
    aimAssist = GetObject().GetComponentInParent<AimAssist>(true);
    if (engine::Object* parent = GetObject().Parent())
        firstPersonItemHeadbob = parent->GetComponent<FirstPersonItemHeadbob>();
    if (auto* p = _levelPlayerController.Get()) inputManager = p->inputManager;
}

void ItemManager::Start() {
    _lerpTime = itemSwitchAnimation.empty() ? 0 : itemSwitchAnimation.back().time;
    // An item may have been chosen before Start ran; that choice must not be replaced by empty
    // arms.
    if (!_chosen) SwitchToEmptyArm();
    auto* master = Vexmor::GameManager::FindLevelMaster<LevelMasterWrapper>(GetWorld());
    // Without a template or a level master no tool exists, and SwitchToReconstructionTool then
    // ends in empty arms.
    if (_reconstructionToolPrefab.empty() || !master) return;
    engine::Object* made = GetWorld().Instantiate(_reconstructionToolPrefab, master->Field());
    auto* tool = made ? made->GetComponent<LevelItemEquip>() : nullptr;
    if (!tool) {
        // An instance without an equip component is of no use here and would otherwise stay behind
        // in the field.
        if (made) GetWorld().Destroy(*made);
        return;
    }
    tool->IgnoreInteresZone = true;
    tool->Equip(_levelPlayerController.Get(), true);
    _reconstructionTool = engine::Ref<LevelItemEquip>(tool);
}

// Linear interpolation between keys, held at the end values outside them. The scan stops at the
// first key at or after t, so keys must be in ascending time. For example, keys (0, 0) and (0.5,
// 1) give 0.5 at t = 0.25, which Update turns into 22.5 degrees.
float ItemManager::Curve(float t) const {
    if (itemSwitchAnimation.empty()) return 0;
    if (t <= itemSwitchAnimation.front().time) return itemSwitchAnimation.front().value;
    for (size_t i = 1; i < itemSwitchAnimation.size(); ++i) {
        const SwitchCurveKey& a = itemSwitchAnimation[i - 1];
        const SwitchCurveKey& b = itemSwitchAnimation[i];
        if (t <= b.time)
            return b.time > a.time ? glm::mix(a.value, b.value, (t - a.time) / (b.time - a.time)) : b.value;
    }
    return itemSwitchAnimation.back().value;
}

void ItemManager::SwitchToItem(LevelItemEquip* item) {
    bool carried = false;
    // Items destroyed meanwhile are dropped first, because the loop below dereferences each
    // remaining entry.
    std::erase_if(_items, [](const engine::Ref<LevelItemEquip>& r) { return !r.Get(); });
    for (auto& r : _items) {
        if (r.Get() == item) {
            carried = true;
        } else {
            r->GetObject().SetActive(false);
        }
    }
    // The tool made in Start is neither added to _items nor activated here; only its view is
    // selected.
    const bool tool = item && item == _reconstructionTool.Get();
    if (item && !tool) {
        if (!carried) _items.emplace_back(item);
        item->GetObject().SetActive(true);
    }
    // A new choice during a running switch restarts it from zero. If the threshold was not yet
    // reached, the overtaken view is never shown.
    _switched = false;
    _switchTimer = 0;
    _current = engine::Ref<LevelItemEquip>(item);
    _chosen = true;
    if (!item) {
        _currentInventoryItem = EmptyArmInventoryItem;
    } else if (dynamic_cast<LevelItemReconstructionTool*>(item) || tool) {
        _currentInventoryItem = ReconstructionToolInventoryItem;
    } else {
        _currentInventoryItem = engine::Ref<FirstPersonInventoryItem>(TransferringInventoryItem.Get());
        if (auto* part = dynamic_cast<Reconstruction::SeparateDetail*>(item))
            if (TransferringObjects* carry = TransferringInventoryItem.Get()) carry->SetObject(part);
    }
    switching = true;
    // Listeners are told after the state is complete, so they can read the new choice, but the old
    // view is still visible at this point. The item is null for empty arms.
    OnItemSelected.Invoke(item);
    if (auto* master = Vexmor::GameManager::FindLevelMaster<LevelMasterWrapper>(GetWorld())) {
        LevelChangeEquip message(master);
        message.Item = item;
        master->EventManager().Publish(message);
    }
}

void ItemManager::RemoveItem(LevelItemEquip* item) {
    std::erase_if(_items, [item](const engine::Ref<LevelItemEquip>& r) { return r.Get() == item; });
}

void ItemManager::SwitchToEmptyArm() {
    // Repeating the choice would replay the animation and the messages. _chosen lets the very
    // first call through, when the references could be equal merely because both are unset.
    if (_chosen && _currentInventoryItem.Get() == EmptyArmInventoryItem.Get() && !_current) return;
    SwitchToItem(nullptr);
}

void ItemManager::SwitchToReconstructionTool() {
    if (_chosen && _currentInventoryItem.Get() == ReconstructionToolInventoryItem.Get() && _current &&
        _current.Get() == _reconstructionTool.Get())
        return;
    if (auto* audio = Vexmor::GameManager::Of(GetWorld())
                          ? Vexmor::GameManager::Of(GetWorld())->GetController<Vexmor::AudioController>()
                          : nullptr)
        audio->PlayOneShot("SND_Player_1PMode", 1);
    SwitchToItem(_reconstructionTool.Get());
}

void ItemManager::PlayMovementAnimations(bool on) const {
    if (firstPersonItemHeadbob) firstPersonItemHeadbob->PlayMovementAnimations = on;
}

void ItemManager::Update() {
    if (switching) {
        // The hand switch runs on real time: pause and slow motion do not hold it.
        _switchTimer += GetWorld().Time().UnscaledDeltaTime();
        // The view changes once a share of the switch has passed: with a length of 0.5 s and a
        // share of 0.5, after 0.25 s. This test comes before the end test so that one long frame
        // still changes the view, which needs a share of at most 1.
        if (_switchTimer > _lerpTime * switchThreshhold && !_switched) {
            ActivateItem(_currentInventoryItem.Get());
            _switched = true;
        }
        if (_switchTimer > _lerpTime) {
            switching = false;
            _switchTimer = 0;
        }
        // On the last frame the timer is already back at 0, so the hands rest at the curve's value
        // for time 0. A curve that should end level has to start at 0.
        _switchRot = Curve(_switchTimer) * 45;
    }
    GetObject().SetLocalEulerAngles(engine::Vec3{_switchRot, 0, 0});
}

void ItemManager::ActivateItem(FirstPersonInventoryItem* view) {
    if (auto* item = _current.Get()) ReportFirstWeapon(item->GetObject().Name());
    // Different carried items can share one view; it is then left on instead of being switched off
    // and on again.
    if (auto* old = _shown.Get(); old && old != view) old->GetObject().SetActive(false);
    if (view) view->GetObject().SetActive(true);
    _shown = engine::Ref<FirstPersonInventoryItem>(view);
}

void ItemManager::ReportFirstWeapon(const std::string& weapon) {
    if (auto* collector = Vexmor::GameManager::FindController<AnalyticsCollector>(GetWorld()))
        collector->ReportFtue(
            ProfileControllerWrapper::KeyOf(ProfileControllerWrapper::Key::AnalyticsFtueFirstWeaponEventSent),
            "FirstWeapon", "AdditionalInfo", weapon);
}

}  // namespace FPC
