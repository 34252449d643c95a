/*
 * Links an item to a carrier, so that selecting or deselecting it reaches the carrier too.
 * Attaching keeps both sides in step: the carrier's list and this item's reference.
 */
#include "game/level/items/LevelAutoAttachItem.h"

#include "engine/physics/Joint.h"
#include "engine/scene/World.h"

void LevelAutoAttachItem::Select() {
    // A carrier may itself carry this item's carrier; the guard ends such a ring after one lap.
    if (_selecting) return;
    _selecting = true;
    LevelItem::Select();
    if (LevelItem* carrier = _attachToItem.Get()) carrier->Select();
    _selecting = false;
}

void LevelAutoAttachItem::Deselect() {
    if (_selecting) return;
    _selecting = true;
    LevelItem::Deselect();
    if (LevelItem* carrier = _attachToItem.Get()) carrier->Deselect();
    _selecting = false;
}

bool LevelAutoAttachItem::TryApplyAutoAttach(LevelItem* item) {
    if (!item || item == this) return false;
    // Climbs from the new carrier until an item of another kind or no carrier is met. If A hangs
    // on B, dropping B on A finds B above A and is refused.
    for (auto* up = dynamic_cast<LevelAutoAttachItem*>(item); up;
         up = dynamic_cast<LevelAutoAttachItem*>(up->Carrier()))
        if (up->Carrier() == this) return false;
    if (LevelItem* old = _attachToItem.Get()) old->RemoveAttachedItem(this);
    if (engine::Joint* joint = AttachJoint()) GetWorld().Destroy(*joint);
    item->AddAttachedItem(this);
    _attachToItem = engine::Ref<LevelItem>(*item);
    return true;
}
