#pragma once
// An item that fixes itself to the item it is dropped on in Edit mode: it joins the carrier's attached items and
// passes selection on to it.

#include "game/level/items/LevelItem.h"

namespace engine {
class Joint;
}

class LevelAutoAttachItem : public LevelItem {
public:
    static void Describe(engine::Fields<LevelAutoAttachItem>& /*f*/) {}

    LevelItem* Carrier() const { return _attachToItem.Get(); }
    void Select() override;
    void Deselect() override;
    // Joins the carrier's attached items and remembers it. Dropping the item again moves it: the old entry and
    // joint go first. A carrier that hangs on this item, directly or further down, is refused so that selection
    // cannot run round a ring.
    virtual bool TryApplyAutoAttach(LevelItem* item);

protected:
    // The joint that holds this item to its carrier, dropped when it is attached anew.
    virtual engine::Joint* AttachJoint() const { return nullptr; }

private:
    engine::Ref<LevelItem> _attachToItem;
    bool _selecting = false;
};
