/*
 * Holds a drag's item with its type flags and picks the drag point from the screen centre, the
 * finger or the mouse.
 */
#include "game/tools/DraggedItem.h"

#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "game/level/items/LevelAutoAttachItem.h"
#include "game/level/items/LevelItem.h"
#include "game/level/items/LevelItemEquip.h"

LevelItem* DraggedItem::Item() const { return _item.Get(); }

void DraggedItem::SetItem(LevelItem* item) {
    _item = item ? engine::Ref<LevelItem>(*item) : engine::Ref<LevelItem>();
    // A cast of null gives null, so clearing the item clears both flags.
    _isItemEquip = dynamic_cast<LevelItemEquip*>(item) != nullptr;
    _isItemAutoAttach = dynamic_cast<LevelAutoAttachItem*>(item) != nullptr;
}

engine::Vec3 DraggedItem::GetPos(engine::World& world) const {
    auto& input = world.Input();
    if (LockMiddle) {
        auto size = input.ScreenSize();
        return {size.x * 0.5f, size.y * 0.5f, 0};
    }
    // A phone drag without a touch uses the mouse position.
    if (world.Platform().IsPhone() && Touch) return {Touch->TouchSource.position, 0};
    return {input.MousePosition(), 0};
}
