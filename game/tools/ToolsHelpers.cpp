#include "game/tools/ToolsHelpers.h"

#include "framework/audio/AudioController.h"
#include "game/level/data/GameData.h"
#include "game/level/profile/ProfileControllerWrapper.h"

namespace tools {

void PlaySound(const char* id) {
    if (auto* audio = Controller<Vexmor::AudioController>()) audio->PlayOneShot(id, 1);
}

bool TicketsCover(const Data::LevelItem& item) {
    auto* p = Controller<ProfileControllerWrapper>();
    return item.TicketCost() <= 0 || (p ? p->GetAdsCurrency() : 0) >= item.TicketCost();
}

}  // namespace tools
