/*
 * Shows what a pack contains by copying a template entry into a grid. OnShow clears the entries of
 * the last showing, Fill adds the new ones, and only then is the cell size chosen from their
 * number. If nothing was added, the window closes itself when its show has finished. Fill only
 * displays: it adds neither items nor tickets to the profile.
 */
#include "game/meta/rewards/WindowGrantPurchase.h"

#include <fmt/format.h>

#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "game/managers/GameControllers.h"
#include "game/meta/windows/MetaShowAnimation.h"

namespace WindowGrantPurchases {
void ItemView::Describe(engine::Fields<ItemView>& f) {
    f.Add("Icon", &ItemView::Icon);
    f.Add("Glyph", &ItemView::Glyph);
    f.Add("Text", &ItemView::Text);
}

// Picture and glyph exclude each other: an empty picture hides the icon and shows the glyph. The
// refs may be unset, and each is checked on its own.
void ItemView::Set(const std::string& picture, const std::string& glyph, const std::string& text) {
    if (Icon) {
        Icon->GetObject().SetActive(!picture.empty());
        if (!picture.empty()) Icon->SetPicture(picture);
    }
    if (Glyph) {
        Glyph->GetObject().SetActive(picture.empty());
        Glyph->SetText(glyph);
    }
    if (Text) Text->SetText(text);
}
}  // namespace WindowGrantPurchases

void WindowGrantPurchase::Describe(engine::Fields<WindowGrantPurchase>& f) {
    f.Add("_crystalsIcon", &WindowGrantPurchase::_crystalsIcon);
    f.Add("_crystalsGlyph", &WindowGrantPurchase::_crystalsGlyph);
    f.Add("_window", &WindowGrantPurchase::_window);
    f.Add("_panel", &WindowGrantPurchase::_panel);
    f.Add("_title", &WindowGrantPurchase::_title);
    f.Add("_itemView", &WindowGrantPurchase::_itemView);
    f.Add("_itemContainer", &WindowGrantPurchase::_itemContainer);
    f.Action("Spawn", &WindowGrantPurchase::Spawn);
    f.Action("ClickClose", &WindowGrantPurchase::ClickClose);
}

// Up to 3 entries get 200, 4 to 12 get 125, and 13 or more get 100; a pack with 3 items and
// tickets makes 4 entries and so gets 125.
engine::Vec2 WindowGrantPurchase::CellSize(size_t entries) {
    if (entries < 4) return {200, 200};
    if (entries < 13) return {125, 125};
    return {100, 100};
}

void WindowGrantPurchase::PlayShowAnimation() { StartRoutine(MetaShowAnimation::Play(_window.Get(), _panel.Get())); }

void WindowGrantPurchase::OnShow() {
    PlayShowAnimation();
    auto* s = SettingsAs<WindowGrantPurchaseSettings>();
    if (_title) _title->SetText(s && !s->Title.empty() ? s->Title : "Your grant");
    _action = s ? s->Action : nullptr;
    // Without this a window shown again would list the last pack's entries too, and the count
    // behind CellSize would include them.
    for (auto& view : _itemsView)
        if (view) GetWorld().DestroyImmediate(view->GetObject());
    _itemsView.clear();
    if (s && s->Pack) Fill(*s->Pack);
    if (_itemContainer) _itemContainer->SetCellSize(CellSize(_itemsView.size()));
}

void WindowGrantPurchase::Fill(const ShopPack& pack) {
    if (!_itemView || !_itemContainer) return;
    auto* data = Vexmor::GameManager::FindController<DataBaseControllerWrapper>(GetWorld());
    const GameData* catalogue = data ? data->GetGameData() : nullptr;
    auto add = [&](const std::string& picture, const std::string& glyph, const std::string& text) {
        engine::Object* copy = GetWorld().Instantiate(_itemView->GetObject(), &_itemContainer->GetObject());
        auto* view = copy ? copy->GetComponent<WindowGrantPurchases::ItemView>() : nullptr;
        if (!view) return;
        view->Set(picture, glyph, text);
        // Activated once it is filled, so the template itself can stay inactive.
        copy->SetActive(true);
        _itemsView.emplace_back(view);
    };
    for (const std::string& id : pack.Items()) {
        // An id the catalogue does not know still gets an entry, with the glyph and the id itself
        // as text.
        const Data::LevelItem* item = catalogue ? catalogue->GetItemById(id) : nullptr;
        // An entry without a picture says what it gives.
        add(item ? item->Picture() : std::string{}, "<icon=cube-outline>", item ? item->Name() : id);
    }
    if (pack.Tickets() > 0) add(_crystalsIcon, _crystalsGlyph, fmt::format("{}", pack.Tickets()));
}

void WindowGrantPurchase::OnShowFinished() {
    if (_itemsView.empty()) ClickClose();
}

void WindowGrantPurchase::Spawn() {
    // Moved out before the call, so a second Spawn cannot run the action again.
    if (auto action = std::exchange(_action, nullptr)) action();
    ClickClose();
}
