/*
 * Swings a door leaf between two local rotations and keeps paired leaves in the same state.
 * Interact picks Open or Close from IsOpen, and both end in Swing, which updates the flag, the
 * prompt and the leaf. DoubleDoor does the same for itself, then passes the call to its partner.
 */
#include "game/level/environment/Doors.h"

#include "engine/scene/Object.h"
#include "engine/tween/Tweens.h"
#include "game/firstperson/items/ItemData.h"

namespace Level::InteractableEnvironment {

void Door::Describe(engine::Fields<Door>& f) {
    f.Add("IsOpen", &Door::IsOpen)
        .Add("_canInteract", &Door::_canInteract)
        .Add("_closeRot", &Door::_closeRot)
        .Add("_openRot", &Door::_openRot)
        .Add("_rotationObj", &Door::_rotationObj);
    f.Action("Open", &Door::Open).Action("Close", &Door::Close);
}

void Door::Awake() { _interactableSettings = GetObject().GetComponent<FPC::InteractableSettings>(); }

void Door::Interact(LevelItemPlayer* /*player*/) {
    if (IsOpen)
        Close(false);
    else
        Open(false);
}

void Door::Open(bool fast) { Swing(true, fast); }
void Door::Close(bool fast) { Swing(false, fast); }

void Door::Swing(bool open, bool fast) {
    // Changes as the swing begins, so an interaction midway sends the leaf back.
    IsOpen = open;
    if (auto* settings = _interactableSettings.Get()) settings->interactInfo = open ? "Close" : "Open";
    engine::Object* leaf = _rotationObj.Get();
    if (!leaf) return;
    // A swing still running would go on turning the leaf against the new target, or undo the fast
    // snap.
    engine::tween::Kill(*leaf);
    const engine::Quat to = engine::math::Euler(open ? _openRot : _closeRot);
    if (fast)
        leaf->SetLocalRotation(to);
    else
        engine::tween::RotateLocal(*leaf, to, SwingSeconds);
}

void DoubleDoor::Describe(engine::Fields<DoubleDoor>& f) { f.Add("_otherDoor", &DoubleDoor::_otherDoor); }

void DoubleDoor::Open(bool fast) {
    Door::Open(fast);
    // Testing IsOpen ends the mutual calls: this leaf is already marked open, so the partner's own
    // Open finds nothing to pass back.
    if (auto* other = _otherDoor.Get(); other && !other->IsOpen) other->Open(false);
}

void DoubleDoor::Close(bool fast) {
    Door::Close(fast);
    if (auto* other = _otherDoor.Get(); other && other->IsOpen) other->Close(false);
}

}  // namespace Level::InteractableEnvironment
