#pragma once
// What a pack gave: one entry per item and one for its tickets, in a grid whose cells shrink as entries grow.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "framework/windows/WindowController.h"

namespace engine {
class CanvasGroup;
class GridLayoutGroup;
class Image;
class RectTransform;
class Text;
}  // namespace engine
class ShopPack;

namespace WindowGrantPurchases {
// One entry: a picture, or a glyph where there is none, and a text.
class ItemView : public engine::Component {
public:
    static void Describe(engine::Fields<ItemView>& f);
    void Set(const std::string& picture, const std::string& glyph, const std::string& text);
    engine::Ref<engine::Image> Icon;
    engine::Ref<engine::Text> Glyph;
    engine::Ref<engine::Text> Text;
};
}  // namespace WindowGrantPurchases

class WindowGrantPurchase : public Vexmor::WindowControllerWindow {
public:
    class WindowGrantPurchaseSettings : public Vexmor::WindowControllerWindowSettings {
    public:
        std::shared_ptr<const ShopPack> Pack;
        std::string Title;
        std::function<void()> Action;
    };
    static void Describe(engine::Fields<WindowGrantPurchase>& f);
    static engine::Vec2 CellSize(size_t entries);

    void Spawn();
    size_t Entries() const { return _itemsView.size(); }

protected:
    void OnShow() override;
    void OnShowFinished() override;
    virtual void PlayShowAnimation();

private:
    void Fill(const ShopPack& pack);
    std::string _crystalsIcon;
    std::string _crystalsGlyph = "<icon=ticket>";
    engine::Ref<engine::CanvasGroup> _window;
    engine::Ref<engine::RectTransform> _panel;
    engine::Ref<engine::Text> _title;
    engine::Ref<WindowGrantPurchases::ItemView> _itemView;
    engine::Ref<engine::GridLayoutGroup> _itemContainer;
    std::function<void()> _action;
    std::vector<engine::Ref<WindowGrantPurchases::ItemView>> _itemsView;
};
