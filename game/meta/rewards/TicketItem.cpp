/*
 * Turns a click into a rewarded ad and a watched ad into a Buy of the tile's pack. The grant comes
 * back through the controller's OnShopPackGranted, which the tile hears only while enabled, and
 * goes on as OnPurchaseEvent, on which TicketItemLimiter counts. The controller must be found in
 * Awake before OnEnable subscribes, and the pack in Init before a click does anything.
 */
#include "game/meta/rewards/TicketItem.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/audio/AudioController.h"
#include "game/meta/ads/AdsController.h"
#include "game/meta/rewards/ShopPackController.h"

namespace WindowShopElememts {

void TicketItem::Describe(engine::Fields<TicketItem>& f) {
    f.Add("_pack", &TicketItem::_pack);
    f.Add("_dontChangeIcon", &TicketItem::_dontChangeIcon);
    f.Add("_title", &TicketItem::_title);
    f.Add("_picture", &TicketItem::_picture);
    f.Add("_placement", &TicketItem::_placement);
    f.Action("OnClick", &TicketItem::OnClick);
}

void TicketItem::Awake() { _shopPackController = Vexmor::GameManager::FindController<ShopPackController>(GetWorld()); }

void TicketItem::OnEnable() {
    if (_shopPackController) _shopPackController->OnShopPackGranted.Add(*this, &TicketItem::OnProductGranted);
}

void TicketItem::OnDisable() {
    if (_shopPackController) _shopPackController->OnShopPackGranted.Remove(*this, &TicketItem::OnProductGranted);
}

void TicketItem::Init() {
    // Outside a running game, as when the content is checked, there is no catalogue to find the pack in.
    if (!_shopPackController) return;
    _packRecord = _shopPackController->GetShopPackById(_pack);
    if (!_packRecord) {
        engine::Log::Error("no pack {}", _pack);
        return;
    }
    if (_title) _title->SetText(fmt::format("{}", _packRecord->Tickets()));
    if (_picture && !_dontChangeIcon && !_packRecord->Picture().empty()) _picture->SetPicture(_packRecord->Picture());
}

void TicketItem::OnClick() {
    // Ignored while the limiter's pause has the tile disabled, or when Init found no pack.
    if (_isDisabled || !_packRecord) return;
    auto* m = Vexmor::GameManager::Of(GetWorld());
    if (!m) return;
    if (auto* audio = m->GetController<Vexmor::AudioController>()) audio->PlayOneShot("SND_UI_button_click");
    auto* ads = m->GetController<AdsController>();
    if (!ads) return;
    auto data = AdsController::AdEventData::Rewarded("Shop", fmt::format("Tickets_{}", _packRecord->Tickets()),
                                                     "Currency", GetWorld().ActiveScene().Name());
    // The ad ends later, when the tile may be gone, so the callback holds a handle and resolves it
    // then instead of keeping a pointer to the tile.
    engine::Handle self = GetHandle();
    ads->ShowReward(
        [self](bool watched) {
            if (auto* tile = dynamic_cast<TicketItem*>(engine::Tracked::Resolve(self))) tile->Granted(watched);
        },
        data);
}

void TicketItem::Granted(bool watched) {
    if (watched && _shopPackController) _shopPackController->Buy(_packRecord.get(), _placement);
}

// Ids are compared, not pointers, because the granted pack may be a copy. The event also fires for
// a grant of the same pack started elsewhere.
void TicketItem::OnProductGranted(const ShopPack& p) {
    if (_packRecord && p.Id() == _packRecord->Id()) OnPurchaseEvent();
}

}  // namespace WindowShopElememts
