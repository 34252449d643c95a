#pragma once
// The catalogue's shop packs, and the grant of a pack once it is paid: its tickets, the grant window, the
// purchase event and the news to the tiles.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "framework/managers/GameManager.h"
#include "game/level/data/GameData.h"

class ProfileControllerWrapper;

class ShopPackController : public Vexmor::GameControllerMono {
public:
    using PackPtr = std::shared_ptr<const ShopPack>;
    struct IapEventData {
        std::string IapId;
        std::string Placement;
        uint64_t Playtime = 0;
        std::string PackId;
        std::string Cost;
        template <class V>
        static void JsonFields(V& f) {
            f("IapId", &IapEventData::IapId);
            f("Placement", &IapEventData::Placement);
            f("Playtime", &IapEventData::Playtime);
            f("PackId", &IapEventData::PackId);
            f("Cost", &IapEventData::Cost);
        }
    };
    static void Describe(engine::Fields<ShopPackController>&) {}

    engine::Event<const ShopPack&> OnShopPackGranted;

    const std::vector<PackPtr>& Packs() const;
    std::vector<PackPtr> GetShopPackByType(Data::ItemType type) const;
    PackPtr GetShopPackById(const std::string& id) const;
    PackPtr GetPackWhereHasItem(const std::string& id) const;
    std::vector<PackPtr> GetAllPackWhereHasItem(const std::string& id) const;

    // A pack paid with a rewarded ad has been paid by its caller, and is granted at once.
    void Buy(const ShopPack* pack, const std::string& placement);
    void OnPurchaseShopPack(const ShopPack* pack);
    void TryAddTickets(const ShopPack& pack);

protected:
    void OnInitialize() override;

private:
    ProfileControllerWrapper* _profile = nullptr;
    std::string _lastPlacement;
    bool _waitPurchaseRequest = false;
};
