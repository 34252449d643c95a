/*
 * Checks an item's ticket cost against the player's balance, which counts as 0 when no profile
 * controller is found, so then only items without a cost are covered.
 */
#include "game/tools/ToolsHelpers.h"

#include "framework/audio/AudioController.h"
#include "game/level/data/GameData.h"
#include "game/level/profile/ProfileControllerWrapper.h"

namespace tools {

bool TicketsCover(engine::World& world, const Data::LevelItem& item) {
    auto* p = Vexmor::GameManager::FindController<ProfileControllerWrapper>(world);
    return item.TicketCost() <= 0 || (p ? p->GetAdsCurrency() : 0) >= item.TicketCost();
}

}  // namespace tools
