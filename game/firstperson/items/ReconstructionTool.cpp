/*
 * Shows the tool in the hand and plays its use animation on a fire press, and links the tool's
 * inventory view to the reconstruction controller's OnActionDone event. A press goes through
 * TryApplyTool, which sets needApplyTool, and the next Update spends it in ApplyTool. Like the
 * melee view, the tool keeps the movement animations off while it is enabled.
 */
#include "game/firstperson/items/ReconstructionTool.h"

#include "engine/animation/Animator.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/firstperson/input/InputManager.h"
#include "game/firstperson/movement/Locomotion.h"
#include "game/level/master/LevelMasterWrapper.h"
#include "game/vehicles/parts/ReconstructionController.h"

namespace FPC {

void ReconstructionTool::Describe(engine::Fields<ReconstructionTool>& f) {
    f.Add("_animator", &ReconstructionTool::_animator);
}

void ReconstructionTool::Start() {
    _itemManager = GetObject().GetComponentInParent<ItemManager>(true);
    InputManager* hub = _itemManager ? _itemManager->inputManager.Get() : nullptr;
    // The manager's own input comes first, then the player's; with neither, the tool is shown but
    // answers no press.
    if (!hub && _itemManager && _itemManager->LevelPlayerController())
        hub = _itemManager->LevelPlayerController()->inputManager.Get();
    if (hub) {
        engine::Ref<ReconstructionTool> self(this);
        hub->onFireInputDown.emplace_back([self] {
            if (auto* s = self.Get()) s->TryApplyTool();
        });
    }
    if (_itemManager) _itemManager->PlayMovementAnimations(false);
}

void ReconstructionTool::OnEnable() {
    if (!_itemManager) _itemManager = GetObject().GetComponentInParent<ItemManager>(true);
    if (_itemManager) _itemManager->PlayMovementAnimations(false);
}

// Gives the movement animations back to the next view, which would otherwise inherit the setting
// made in OnEnable.
void ReconstructionTool::OnDisable() {
    if (_itemManager) _itemManager->PlayMovementAnimations(true);
}

// Presses made while the tool is hidden are ignored, since the callback stays registered; several
// before the next Update count as one.
void ReconstructionTool::TryApplyTool() {
    if (!needApplyTool && GetObject().ActiveInHierarchy()) needApplyTool = true;
}

void ReconstructionTool::ApplyTool() {
    if (engine::Animator* a = _animator.Get()) {
        a->SetInteger("State", 2);
        a->Play("Fire", 0, 0);
    }
    // Cleared even without an animator, or Update would take the apply branch on every later
    // frame.
    needApplyTool = false;
}

void ReconstructionTool::Update() {
    engine::Animator* a = _animator.Get();
    const float scale = GetWorld().Time().TimeScale();
    const bool slow = scale != 0 && scale != 1;
    if (slow != _isSlowMoActive) {
        _isSlowMoActive = slow;
        if (a) a->SetSpeed(slow && _itemManager ? _itemManager->SlowMoAnimatorSpeed : 1);
    }
    if (needApplyTool) {
        ApplyTool();
        // Leaving here keeps the running state below from overwriting State 2 in the same frame.
        return;
    }
    const LevelItemPlayer* player = _itemManager ? _itemManager->LevelPlayerController() : nullptr;
    const bool running = player && player->playerState && player->playerState->running;
    if (a) a->SetInteger("State", running ? 1 : 0);
}

void ReconstructionToolInventoryItem::Start() {
    auto* master = Vexmor::GameManager::FindLevelMaster<LevelMasterWrapper>(GetWorld());
    // Without a level master or its controller the reference stays empty, and both Start and
    // OnDestroy skip the event.
    _reconstructionController =
        engine::Ref(master ? master->GetController<Reconstruction::ReconstructionController>() : nullptr);
    if (auto* controller = _reconstructionController.Get())
        controller->OnActionDone.Add(*this, &ReconstructionToolInventoryItem::OnActionDoneHandler);
}

void ReconstructionToolInventoryItem::OnDestroy() {
    // The reference is asked again because the controller may be gone by the time this view is
    // destroyed.
    if (auto* controller = _reconstructionController.Get())
        controller->OnActionDone.Remove(*this, &ReconstructionToolInventoryItem::OnActionDoneHandler);
}

}  // namespace FPC
