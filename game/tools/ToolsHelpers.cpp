#include "game/tools/ToolsHelpers.h"

#include "framework/audio/AudioController.h"
#include "game/level/data/GameData.h"
#include "game/level/profile/ProfileControllerWrapper.h"

namespace tools {

void PlaySound(engine::World& world, const char* id) {
    if (auto* audio = Vexmor::GameManager::FindController<Vexmor::AudioController>(world)) audio->PlayOneShot(id, 1);
}

bool TicketsCover(engine::World& world, const Data::LevelItem& item) {
    auto* p = Vexmor::GameManager::FindController<ProfileControllerWrapper>(world);
    return item.TicketCost() <= 0 || (p ? p->GetAdsCurrency() : 0) >= item.TicketCost();
}

}  // namespace tools
