/*
 * Turns lever pulls into an opened gate through events and two pieces of state, _leversOn and
 * _isOpened. A lever raises its event, OnTrigger finds that lever's place in the list and marks
 * the flag and lamp of the same index, and a full set of flags reveals the button. The button's
 * Interact then calls Open. Start has to run first, since it subscribes to the levers and sizes
 * the flags.
 */
#include "game/level/environment/Bunker.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/scene/Object.h"
#include "framework/managers/GameManager.h"
#include "game/level/profile/ProfileControllerWrapper.h"

void Lever::Describe(engine::Fields<Lever>& f) {
    f.Add("_leaverOn", &Lever::_leaverOn).Add("_leaverOff", &Lever::_leaverOff).Add("_lamp", &Lever::_lamp);
}

void Lever::Interact(LevelItemPlayer* /*player*/) {
    if (auto* lamp = _lamp.Get()) lamp->SetActive(true);
    if (auto* on = _leaverOn.Get()) on->SetActive(true);
    if (auto* off = _leaverOff.Get()) off->SetActive(false);
    OnInteractEvent(*this);
}

void Bunker::Describe(engine::Fields<Bunker>& f) {
    f.Add("_openRewards", &Bunker::_openRewards)
        .Add("_levers", &Bunker::_levers)
        .Add("_lampsDoor", &Bunker::_lampsDoor)
        .Add("_bcover", &Bunker::_bcover)
        .Add("_doorButton", &Bunker::_doorButton)
        .Add("_doorAnimation", &Bunker::_doorAnimation)
        .Add("_isOpened", &Bunker::_isOpened);
    f.Action("Open", &Bunker::Open);
}

void Bunker::Start() {
    // The lamps set how many levers are needed. With 3 lamps, levers 0 to 2 must all be pulled,
    // while a fourth has index 3 and is ignored by OnTrigger.
    _leversOn.assign(_lampsDoor.size(), false);
    for (auto& lever : _levers)
        if (auto* l = lever.Get()) l->OnInteractEvent.Add(*this, &Bunker::OnTrigger);
    if (auto* button = _doorButton.Get()) button->GetObject().SetActive(false);
    if (auto* cover = _bcover.Get()) cover->SetActive(true);
}

bool Bunker::IsArmed() const {
    // The empty test is needed because all_of is true for an empty range, which would arm a bunker
    // that has no lamps.
    return !_leversOn.empty() && std::all_of(_leversOn.begin(), _leversOn.end(), [](bool on) { return on; });
}

void Bunker::OnTrigger(Lever& lever) {
    if (_isOpened) return;
    auto it =
        std::find_if(_levers.begin(), _levers.end(), [&](const engine::Ref<Lever>& l) { return l.Get() == &lever; });
    if (it == _levers.end()) return;
    const size_t index = static_cast<size_t>(it - _levers.begin());
    if (index >= _lampsDoor.size() || index >= _leversOn.size()) return;
    if (auto* lamp = _lampsDoor[index].Get()) lamp->SetActive(true);
    // Flags rather than a count, so pulling one of two levers twice still leaves {true, false} and
    // the button hidden.
    _leversOn[index] = true;
    if (!IsArmed()) return;
    if (auto* cover = _bcover.Get()) cover->SetActive(false);
    if (auto* button = _doorButton.Get()) button->GetObject().SetActive(true);
}

void Bunker::Open() {
    if (_isOpened) return;
    // Lets the animation and the unlocks run once, however often the button is pressed.
    _isOpened = true;
    if (auto* animator = _doorAnimation.Get()) animator->Play(OpeningState);
    auto* profile = Vexmor::GameManager::FindController<ProfileControllerWrapper>(GetWorld());
    if (!profile) return;
    for (const std::string& id : _openRewards)
        if (!id.empty()) profile->SaveHiddenItems(id);
}

void BunkerButton::Describe(engine::Fields<BunkerButton>& f) { f.Add("_door", &BunkerButton::_door); }

void BunkerButton::Interact(LevelItemPlayer* /*player*/) {
    if (auto* bunker = _door.Get()) bunker->Open();
}
