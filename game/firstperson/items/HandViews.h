#pragma once
// How an equip item's first-person views reach the player's hands: when the player takes the item it joins the
// player's item manager and its views are bound to it and to the player before they are first shown; when it
// leaves the player it goes back to the level's field.

#include <vector>

#include "engine/core/Handle.h"
#include "game/level/items/LevelItemEquip.h"

namespace FPC {

void TakeIntoHand(LevelItemEquip& item, LevelItemPlayer& player, const std::vector<engine::Ref<engine::Object>>& views);
void LeaveHand(LevelItemEquip& item);

}  // namespace FPC
