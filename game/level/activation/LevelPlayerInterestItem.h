#pragma once
// The distance-activation companion of a spawned level item.

#include "engine/scene/Component.h"

class LevelItem;

class LevelPlayerInterestItem : public engine::Component {
public:
    // Makes the companion of an item; a map item starts hidden, a catalogue item visible.
    static LevelPlayerInterestItem* Create(LevelItem& item);

    LevelItem* Item() const { return _item.Get(); }
    bool IsActive() const { return _active; }
    void SetActive(bool active);

private:
    void OnItemDestroyed();
    engine::Ref<LevelItem> _item;
    bool _active = true;
};
