#pragma once
// A shop tile that gives its pack's tickets for a watched rewarded ad.

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
class ShopPack;
class ShopPackController;

namespace WindowShopElememts {

class TicketItem : public engine::Component {
public:
    static void Describe(engine::Fields<TicketItem>& f);

    // This tile's pack has been granted.
    engine::Event<> OnPurchaseEvent;

    void Awake() override;
    void Start() override { Init(); }
    void OnEnable() override;
    void OnDisable() override;
    void Init();
    void OnClick();
    void OnProductGranted(const ShopPack& p);
    void EnableItem(bool value) { _isDisabled = !value; }
    bool IsDisabled() const { return _isDisabled; }
    const ShopPack* Pack() const { return _packRecord.get(); }

private:
    void Granted(bool watched);
    // The pack by its asset name in the catalogue.
    std::string _pack;
    bool _dontChangeIcon = false;
    engine::Ref<engine::Text> _title;
    engine::Ref<engine::Image> _picture;
    std::string _placement;
    bool _isDisabled = false;
    std::shared_ptr<const ShopPack> _packRecord;
    ShopPackController* _shopPackController = nullptr;
};

}  // namespace WindowShopElememts
