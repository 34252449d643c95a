#include "game/ai/states/SearchingItemsAndWalking.h"

#include "game/level/items/LevelItem.h"

namespace CharacterAiDefaultStates {

bool SearchingItemsAndWalking::DoINeedToFindEquip() const { return false; }
void SearchingItemsAndWalking::ItemSearching() {}
void SearchingItemsAndWalking::UsualMove() {}
void SearchingItemsAndWalking::OnStart() {}
void SearchingItemsAndWalking::OnUpdate() {}
void SearchingItemsAndWalking::OnEnd(bool) {}

}  // namespace CharacterAiDefaultStates
