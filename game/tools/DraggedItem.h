#pragma once
// One drag in progress: the item, the finger that drives it and the joint that carries it.

#include <memory>

#include "engine/core/Handle.h"
#include "engine/math/Math.h"
#include "framework/input/ClickHandler.h"

namespace engine {
class HingeJoint;
class World;
}  // namespace engine

class LevelItem;

class DraggedItem {
public:
    enum Type { Press = 0, OverSurfaces = 1, Vertical = 2 };

    bool IsItemAutoAttach() const { return _isItemAutoAttach; }
    bool IsItemEquip() const { return _isItemEquip; }
    bool LockMiddle = false;
    int DragType = Press;
    std::shared_ptr<Vexmor::ClickHandlerExtended::Touch> Touch;
    engine::Vec3 Offset{0};
    engine::Ref<engine::HingeJoint> Joint;
    float ZCoord = 0;
    engine::Vec3 PrevPosition{0}, Delta{0};
    float Length = 0;
    double DragStart = 0;
    bool WasKInematic = false;
    // Set once the drag has been ended, so that a second ending neither throws nor releases again.
    bool Ended = false;

    LevelItem* Item() const;
    void SetItem(LevelItem* item);
    // The drag point in screen pixels, z 0.
    engine::Vec3 GetPos(engine::World& world) const;

private:
    engine::Ref<LevelItem> _item;
    bool _isItemAutoAttach = false;
    bool _isItemEquip = false;
};

using DraggedItemPtr = std::shared_ptr<DraggedItem>;
