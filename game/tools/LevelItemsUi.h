/*
 * Declares one catalogue tile and the panel that manages the list. A tile reports a tap with its
 * record's id alone; the panel turns that id back into a record, tracks the selection and passes
 * the choice on after a short delay. Records are held as plain pointers into the game data, so
 * they must not outlive it.
 */
#pragma once
// The spawn catalogue: a sliding panel of tiles, one per catalogue record of the chosen category, with picture,
// name and ticket cost. A tap starts the item's placement when the tickets cover it, else offers an ad for them.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "framework/level/LevelMaster.h"
#include "game/level/GameMode.h"

namespace Data {
class LevelItem;
}
namespace engine {
class Text;
class Image;
class ScrollRect;
}  // namespace engine
class LevelToolsController;
class CustomToggleUi;

class LevelItemsUiItem : public engine::Component {
public:
    using Callback = std::function<void(const std::string&)>;
    static void Describe(engine::Fields<LevelItemsUiItem>& f);

    const std::string& Id() const { return _id; }
    const Data::LevelItem* Item() const { return _item; }
    bool IsSelected() const;

    void Init(const Data::LevelItem* item, Callback onClick, Callback onDrag);
    void Select(bool a);
    // Redraws from the stored record and callbacks, which also hides the highlight.
    void Refresh() { Init(_item, _onClick, _onDrag); }
    void OnClick();
    void OnDrag();

private:
    engine::Ref<engine::Text> _cost;
    engine::Ref<engine::Object> _adsIcon;
    engine::Ref<engine::Text> _title;
    engine::Ref<engine::Image> _picture;
    engine::Ref<engine::Object> _selected;
    Callback _onClick, _onDrag;
    std::string _id;
    const Data::LevelItem* _item = nullptr;
};

class LevelItemsUi : public Vexmor::LevelController {
public:
    static void Describe(engine::Fields<LevelItemsUi>& f);
    // Panel positions are anchored x values: opening or closing covers 810 units in SlideSeconds.
    // LateClickSeconds serves both the scroll lock and the delay before placement.
    static constexpr float PanelOpenX = 150, PanelClosedX = -660, SlideSeconds = 0.5f, LateClickSeconds = 0.1f;

    engine::Event<const Data::LevelItem*> OnItemClicked;

    const Data::LevelItem* Selected() const { return _selected; }
    int Category() const { return _category; }
    bool IsShown() const;
    std::vector<LevelItemsUiItem*> Tiles() const;

    void Refresh();
    void Select(const Data::LevelItem* itemData);
    void Deselect() { Select(nullptr); }
    void TrySpendTickets(const Data::LevelItem* item, bool spendAnyCase);
    void OnClick(const std::string& id);
    void OnDrag(const std::string& /*id*/) {}
    void LateClick();
    void OnClickCategory(int a);
    void OnClickShowHide();
    void Show(bool a, bool instant);
    void EnableScrollRect();
    const Data::LevelItem* GetItemById(const std::string& id) const;
    void OnChangeModeEvent(GameModeE mode);
    void OnEndSpawn() { Refresh(); }

protected:
    void OnStart() override;
    void OnOnDestroy() override;

private:
    std::vector<const Data::LevelItem*> Records() const;
    engine::Object* Content() const;
    void ChooseForPlacement(const Data::LevelItem* pref);
    void OfferAd(const Data::LevelItem* pref);

    engine::Ref<LevelToolsController> _controller;
    // Show uses entries 2 and 3, and leaves the toggles alone when there are fewer than four.
    std::vector<engine::Ref<CustomToggleUi>> _toggles;
    engine::Ref<engine::Object> _windowRoot;
    engine::Ref<engine::ScrollRect> _scroll;
    // Name of the tile template that Refresh instantiates for each record.
    std::string _item;
    engine::Ref<engine::Object> _openButtonIcon;
    // Choice waiting for LateClick; null when none is pending.
    const Data::LevelItem* _lastSpawn = nullptr;
    // Record last passed to StartSpawn, compared with the next choice to decide whether to end
    // that placement first.
    const Data::LevelItem* _prevSpawn = nullptr;
    const Data::LevelItem* _selected = nullptr;
    bool _isFirstShowClick = true;
    int _category = 0;
};
