/*
 * Looks packs up in the game data and carries out a grant. Buy notes the placement and raises a
 * flag that a purchase is awaited; a pack paid with an ad goes straight on to OnPurchaseShopPack,
 * while for other cost types Buy stops there. The grant adds the tickets first, then opens the
 * window, reports the purchase and fires OnShopPackGranted, these three guarded so that a
 * std::exception in one does not stop the next.
 */
#include "game/meta/rewards/ShopPackController.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "framework/audio/AudioController.h"
#include "framework/windows/WindowController.h"
#include "game/managers/GameControllers.h"
#include "game/meta/AnalyticsCollector.h"
#include "game/meta/analytics/AnalyticsManager.h"
#include "game/meta/rewards/WindowGrantPurchase.h"

void ShopPackController::OnInitialize() { _profile = Manager()->GetController<ProfileControllerWrapper>(); }

// Gives back a reference, so the fallback for a missing manager, controller or game data has to be
// a static empty list; a local one would be gone on return. The lookups below can thus loop
// without a null check.
const std::vector<ShopPackController::PackPtr>& ShopPackController::Packs() const {
    static const std::vector<PackPtr> none;
    auto* data = Manager() ? Manager()->GetController<DataBaseControllerWrapper>() : nullptr;
    return data && data->GetGameData() ? data->GetGameData()->Packs : none;
}

std::vector<ShopPackController::PackPtr> ShopPackController::GetShopPackByType(Data::ItemType type) const {
    std::vector<PackPtr> out;
    for (const auto& p : Packs())
        if (p->Type() == type) out.push_back(p);
    return out;
}

// Finds disabled packs too, unlike the two searches by item, and gives null for an unknown id.
ShopPackController::PackPtr ShopPackController::GetShopPackById(const std::string& id) const {
    for (const auto& p : Packs())
        if (p->Id() == id) return p;
    return nullptr;
}

// The first enabled match in catalogue order wins.
ShopPackController::PackPtr ShopPackController::GetPackWhereHasItem(const std::string& id) const {
    for (const auto& p : Packs())
        if (p->IsEnable() && p->HasItem(id)) return p;
    return nullptr;
}

std::vector<ShopPackController::PackPtr> ShopPackController::GetAllPackWhereHasItem(const std::string& id) const {
    std::vector<PackPtr> out;
    for (const auto& p : Packs())
        if (p->IsEnable() && p->HasItem(id)) out.push_back(p);
    return out;
}

void ShopPackController::Buy(const ShopPack* pack, const std::string& placement) {
    if (!pack) {
        engine::Log::Error("Pack is null");
        return;
    }
    engine::Log::Info("Try buy {}", pack->Id());
    // Both fields are set before the grant, which for an ad pack runs inside this call and reads
    // them.
    _lastPlacement = placement;
    _waitPurchaseRequest = true;
    if (pack->CostType() == ShopPack::CostCurrencyType::Ads) OnPurchaseShopPack(pack);
}

void ShopPackController::TryAddTickets(const ShopPack& pack) {
    if (_profile) _profile->AddAdsCurrency(pack.Tickets());
}

namespace {
template <class F>
void Quietly(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        engine::Log::Info("Shop: {}", e.what());
    }
}
}  // namespace

void ShopPackController::OnPurchaseShopPack(const ShopPack* pack) {
    Quietly([&] {
        if (auto* audio = Manager()->GetController<Vexmor::AudioController>())
            audio->PlayOneShot("SND_UI_store_purchase");
    });
    if (!pack) {
        engine::Log::Error("Pack not exist ");
        return;
    }
    engine::Log::Info("GrantProduct: {}:{}", pack->Id(), pack->GetProductId());
    TryAddTickets(*pack);
    // The window goes by its own record: the caller's may be a temporary copy.
    PackPtr kept = GetShopPackById(pack->Id());
    Quietly([&] {
        auto* windows = Manager()->GetController<Vexmor::WindowController>();
        if (!windows) return;
        auto settings = std::make_shared<WindowGrantPurchase::WindowGrantPurchaseSettings>();
        // With no catalogue record the window gets its own copy, since it can outlive the caller's
        // pack.
        settings->Pack = kept ? kept : std::make_shared<ShopPack>(*pack);
        settings->Title = "Your purchase has been received";
        windows->Show<WindowGrantPurchase>(settings);
    });
    // The flag is cleared as it is read, so one Buy gives at most one purchase event; a grant that
    // no Buy preceded still adds tickets and shows the window but reports nothing.
    if (std::exchange(_waitPurchaseRequest, false)) {
        try {
            IapEventData data;
            data.PackId = pack->Id();
            data.IapId = pack->GetProductId();
            data.Placement = _lastPlacement;
            auto* collector = Manager()->GetController<AnalyticsCollector>();
            data.Playtime = collector ? collector->Playtime() : 0;
            data.Cost = pack->CostType() == ShopPack::CostCurrencyType::Ads ? "Ads" : "Tickets";
            if (auto* analytics = Manager()->GetController<AnalyticsManager>())
                analytics->ReportEvent("IAPCompleted", data);
        } catch (const std::exception& e) {
            engine::Log::Error("Shop: the purchase event failed: {}", e.what());
        }
    }
    // Comes last, so listeners run after the tickets have been handed to the profile.
    try {
        OnShopPackGranted(*pack);
    } catch (const std::exception& e) {
        engine::Log::Error("Shop: a listener of the grant failed: {}", e.what());
    }
}
