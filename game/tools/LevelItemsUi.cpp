/*
 * Fills the catalogue panel and carries a tap through to placement. Refresh clears the tiles and
 * builds new ones from the records that pass the category and visibility tests, giving each tile
 * callbacks that lead back here by record id. A tap marks its tile, then takes one of two paths:
 * with enough tickets a short timer leads to LateClick, which hands the record to the spawner;
 * otherwise an ad is offered, whose gift window can rejoin the first path. Tickets are tested
 * again just before placement, since the balance may change in between. When the spawner ends a
 * placement, the list is rebuilt.
 */
#include "game/tools/LevelItemsUi.h"

#include <algorithm>
#include <memory>

#include <fmt/format.h>

#include "engine//core/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "framework/audio/AudioController.h"
#include "framework/common/Utils.h"
#include "framework/managers/GameManager.h"
#include "framework/windows/WindowController.h"
#include "game/level/data/GameData.h"
#include "game/level/items/LevelItem.h"
#include "game/level/master/LevelMasterWrapper.h"
#include "game/level/profile/ProfileControllerWrapper.h"
#include "game/level/windows/CustomControls.h"
#include "game/meta/ads/AdsController.h"
#include "game/meta/windows/WindowGift.h"
#include "game/tools/LevelItemSpawner.h"
#include "game/tools/LevelToolsController.h"
#include "game/tools/ToolsHelpers.h"

namespace {
bool Short(engine::World& world, const Data::LevelItem& item) { return !tools::TicketsCover(world, item); }
}  // namespace

void LevelItemsUiItem::Describe(engine::Fields<LevelItemsUiItem>& f) {
    f.Add("_cost", &LevelItemsUiItem::_cost)
        .Add("_adsIcon", &LevelItemsUiItem::_adsIcon)
        .Add("_title", &LevelItemsUiItem::_title)
        .Add("_picture", &LevelItemsUiItem::_picture)
        .Add("_selected", &LevelItemsUiItem::_selected);
    f.Action("OnClick", &LevelItemsUiItem::OnClick).Action("OnDrag", &LevelItemsUiItem::OnDrag);
}

bool LevelItemsUiItem::IsSelected() const { return _selected.Get() && _selected->ActiveSelf(); }

// Refresh runs this again with the tile's own values. It ends by hiding the highlight, so a caller
// that wants the tile marked must call Select afterwards. A null item gives an empty id, a cost of
// 0 and no picture.
void LevelItemsUiItem::Init(const Data::LevelItem* item, Callback onClick, Callback onDrag) {
    _item = item;
    _onClick = std::move(onClick);
    _onDrag = std::move(onDrag);
    _id = item ? item->Id() : std::string{};
    if (auto* t = _title.Get()) t->SetText(_id);
    int cost = item ? item->TicketCost() : 0;
    if (auto* c = _cost.Get()) c->SetText(fmt::format("{0}", cost));
    tools::Show(_adsIcon, cost > 0);
    // A record without a picture shows its name alone.
    if (auto* p = _picture.Get()) {
        const bool has = item && !item->Picture().empty();
        if (has) p->SetPicture(item->Picture());
        p->GetObject().SetActive(has);
    }
    tools::Show(_selected, false);
}

void LevelItemsUiItem::Select(bool a) { tools::Show(_selected, a); }

void LevelItemsUiItem::OnClick() {
    if (_onClick) _onClick(_id);
}
void LevelItemsUiItem::OnDrag() {
    if (_onDrag) _onDrag(_id);
}

void LevelItemsUi::Describe(engine::Fields<LevelItemsUi>& f) {
    f.Add("_controller", &LevelItemsUi::_controller)
        .Add("_toggles", &LevelItemsUi::_toggles)
        .Add("_windowRoot", &LevelItemsUi::_windowRoot)
        .Add("_scroll", &LevelItemsUi::_scroll)
        .Add("_item", &LevelItemsUi::_item)
        .Add("_openButtonIcon", &LevelItemsUi::_openButtonIcon);
    f.Action("OnClickCategory", &LevelItemsUi::OnClickCategory)
        .Action("OnClickShowHide", &LevelItemsUi::OnClickShowHide)
        .Action("EnableScrollRect", &LevelItemsUi::EnableScrollRect)
        .Action("LateClick", &LevelItemsUi::LateClick)
        .Action("Refresh", &LevelItemsUi::Refresh)
        .Action("Deselect", &LevelItemsUi::Deselect);
}

void LevelItemsUi::OnStart() {
    LevelController::OnStart();
    if (auto* spawner = Master() ? Master()->GetController<LevelItemSpawner>() : nullptr)
        spawner->OnEndSpawnEvent.Add(*this, &LevelItemsUi::OnEndSpawn);
    if (auto* m = GetMaster<LevelMasterWrapper>()) m->OnChangeModeEvent.Add(*this, &LevelItemsUi::OnChangeModeEvent);
    Refresh();
}

void LevelItemsUi::OnOnDestroy() {
    if (auto* m = GetMaster<LevelMasterWrapper>()) m->OnChangeModeEvent.RemoveOwner(*this);
    LevelController::OnOnDestroy();
}

engine::Object* LevelItemsUi::Content() const {
    auto* s = _scroll.Get();
    auto* c = s ? s->Content() : nullptr;
    return c ? &c->GetObject() : nullptr;
}

bool LevelItemsUi::IsShown() const {
    auto* c = Content();
    return c && c->ActiveSelf();
}

// Children marked for destruction may still hang under the content, so they are left out of the
// result.
std::vector<LevelItemsUiItem*> LevelItemsUi::Tiles() const {
    std::vector<LevelItemsUiItem*> out;
    if (auto* c = Content())
        for (int i = 0; i < c->ChildCount(); ++i)
            if (auto* t = c->Child(i).GetComponent<LevelItemsUiItem>(); t && !c->Child(i).IsDestroying())
                out.push_back(t);
    return out;
}

// The returned pointers belong to the game data, not to the caller. Without game data the list is
// empty, and without a profile nothing counts as unlocked, so hidden records stay out.
std::vector<const Data::LevelItem*> LevelItemsUi::Records() const {
    std::vector<const Data::LevelItem*> out;
    const GameData* data = CurrentGameData(const_cast<engine::World&>(GetWorld()));
    if (!data) return out;
    auto* profile = Vexmor::GameManager::FindController<ProfileControllerWrapper>(GetWorld());
    std::vector<std::string> unlocked = profile ? profile->GetHiddenItems() : std::vector<std::string>{};
    for (const auto& r : data->LevelItems) {
        if (!r || static_cast<int>(r->Category()) != _category || r->FullIgnore() || r->EditorOnly()) continue;
        if (r->IsHidden() && std::find(unlocked.begin(), unlocked.end(), r->Id()) == unlocked.end()) continue;
        out.push_back(r.get());
    }
    return out;
}

void LevelItemsUi::Refresh() {
    auto* content = Content();
    if (!content) return;
    Vexmor::Utils::ClearChildObjects(*content);
    // The callbacks hold a Ref instead of this, so a tile that outlives the panel finds null and
    // its tap does nothing.
    engine::Ref<LevelItemsUi> self(*this);
    auto onClick = [self](const std::string& id) {
        if (auto* s = self.Get()) s->OnClick(id);
    };
    auto onDrag = [self](const std::string& id) {
        if (auto* s = self.Get()) s->OnDrag(id);
    };
    for (const auto* record : Records()) {
        engine::Object* o = GetWorld().Instantiate(_item, content);
        auto* tile = o ? o->GetComponent<LevelItemsUiItem>() : nullptr;
        if (!tile) {
            engine::Log::Error("{}: the tile template has no LevelItemsUiItem", _item);
            return;
        }
        tile->Init(record, onClick, onDrag);
    }
    // Marks are set after the build because Init hides them. Comparing with the stored record
    // keeps the chosen tile marked across rebuilds, and no tile is marked while nothing is
    // selected.
    for (int i = 0; i < content->ChildCount(); ++i)
        if (auto* t = content->Child(i).GetComponent<LevelItemsUiItem>())
            t->Select(_selected && t->Item() == _selected);
}

void LevelItemsUi::Select(const Data::LevelItem* itemData) {
    _selected = itemData;
    Refresh();
}

void LevelItemsUi::TrySpendTickets(const Data::LevelItem* item, bool /*spendAnyCase*/) {
    if (!item) return;
    engine::Log::Info("TrySpendTickets: {}", item->Id());
    if (auto* p = Vexmor::GameManager::FindController<ProfileControllerWrapper>(GetWorld()))
        p->RemoveAdsCurrency(item->TicketCost());
    Refresh();
}

// A linear search that returns the first match, or null for an unknown id. It ignores category and
// visibility, so a record missing from the current tab is still found.
const Data::LevelItem* LevelItemsUi::GetItemById(const std::string& id) const {
    const GameData* data = CurrentGameData(const_cast<engine::World&>(GetWorld()));
    if (!data) return nullptr;
    for (const auto& r : data->LevelItems)
        if (r && r->Id() == id) return r.get();
    return nullptr;
}

void LevelItemsUi::OnClick(const std::string& id) {
    Vexmor::PlayOneShot(GetWorld(), "SND_UI_editior_pick_object");
    const Data::LevelItem* pref = GetItemById(id);
    _selected = pref;
    // Tiles are marked in place; a Refresh here would clear away the very tile whose callback is
    // running.
    for (auto* t : Tiles()) t->Select(t->Id() == id);
    if (auto* s = _scroll.Get()) {
        // The tap must not scroll the list.
        s->SetEnabled(false);
        // Restarting the timer on each tap keeps an earlier tap's timer from re-enabling the list
        // too soon.
        CancelInvoke("EnableScrollRect");
        Invoke("EnableScrollRect", LateClickSeconds, [this] { EnableScrollRect(); });
    }
    if (!pref) return;
    if (Short(GetWorld(), *pref)) {
        OfferAd(pref);
        return;
    }
    ChooseForPlacement(pref);
}

// Stores the choice for LateClick and tells listeners at once. A second tap within 0.1 seconds
// replaces the first: the old timer is cancelled and just the later record reaches the spawner.
void LevelItemsUi::ChooseForPlacement(const Data::LevelItem* pref) {
    _lastSpawn = pref;
    OnItemClicked.Invoke(pref);
    CancelInvoke("LateClick");
    // Game time: a tap in a frozen level waits for the level to run, and is dropped if Play comes first.
    Invoke("LateClick", LateClickSeconds, [this] { LateClick(); });
}

// Does nothing unless an ad is ready and the network is reachable. The gift window and the
// placement come in later callbacks, so each of them checks through the Ref that the panel still
// exists.
void LevelItemsUi::OfferAd(const Data::LevelItem* pref) {
    auto* ads = Vexmor::GameManager::FindController<AdsController>(GetWorld());
    if (!ads) return;
    AdsController::AdEventData data;
    data.Placement = "EditMenu";
    data.Type = "FakeReward";
    data.Reward = pref->Id();
    data.Category = engine::EnumName(pref->Category());
    data.Map = GetWorld().ActiveScene().Name();
    if (!ads->IsInterReadyToShowAsReward() || !ads->IsInternetReachability) return;
    engine::Ref<LevelItemsUi> self(*this);
    const std::string& id = pref->Id();
    // The lambda copies the id string, even though id is a reference here. The record is looked up
    // again from that copy, so no record pointer is held while the ad or the window is open.
    ads->ShowInter(
        [self, id](bool watched) {
            auto* s = self.Get();
            auto* windows = s ? Vexmor::GameManager::FindController<Vexmor::WindowController>(s->GetWorld()) : nullptr;
            if (!watched || !s || !windows) return;
            auto settings = std::make_shared<WindowGift::WindowRewardSettings>();
            settings->Action = [self, id] {
                auto* me = self.Get();
                const Data::LevelItem* p = me ? me->GetItemById(id) : nullptr;
                if (p && !Short(me->GetWorld(), *p)) me->ChooseForPlacement(p);
            };
            try {
                windows->Show<WindowGift>(settings);
            } catch (const std::exception& e) {
                engine::Log::Error("Gift window: {}", e.what());
            }
        },
        data, 0);
    for (auto* t : Tiles()) t->Refresh();
}

// _lastSpawn is the pending choice and is cleared on each way out, so a choice is used at most
// once. _prevSpawn remembers what was last handed to the spawner.
void LevelItemsUi::LateClick() {
    auto* master = _controller.Get() ? _controller->Master() : Master();
    auto* spawner = master ? master->GetController<LevelItemSpawner>() : nullptr;
    auto* mode = dynamic_cast<LevelMasterWrapper*>(master);
    if (spawner && !(mode && mode->GameMode == GameModeE::Play)) {
        // Going from record A to record B closes A's placement before B's starts; choosing A again
        // goes straight to StartSpawn.
        if (_lastSpawn != _prevSpawn && _prevSpawn) spawner->EndSpawn(false);
        if (_lastSpawn && Short(GetWorld(), *_lastSpawn)) {
            _lastSpawn = nullptr;
            return;
        }
        spawner->StartSpawn(_lastSpawn);
        _prevSpawn = _lastSpawn;
    }
    _lastSpawn = nullptr;
}

void LevelItemsUi::OnClickCategory(int a) {
    Vexmor::PlayOneShot(GetWorld(), "SND_UI_editor_tab_click");
    _category = a;
    Refresh();
}

void LevelItemsUi::OnClickShowHide() { Show(!IsShown(), false); }

// The first call makes no sound, whoever makes it.
void LevelItemsUi::Show(bool a, bool instant) {
    if (_toggles.size() > 3) {
        auto* t2 = _toggles[2].Get();
        auto* t3 = _toggles[3].Get();
        // Switched on afresh each time, so that its change event lists its category again.
        if (t3 && t3->IsOn() && t2 && t2->Toggle()) t2->Toggle()->SetIsOn(true);
        if (t3 && t3->Toggle()) t3->Toggle()->SetIsOn(true);
    }
    if (_isFirstShowClick)
        _isFirstShowClick = false;
    else
        Vexmor::PlayOneShot(GetWorld(), a ? "SND_UI_editor_slide_close" : "SND_UI_editor_slide_open");
    // IsShown reads this same active flag, so it flips at once and a second press during the slide
    // turns the panel back.
    if (auto* c = Content()) c->SetActive(a);
    if (auto* w = _windowRoot.Get()) {
        // Stops a slide still under way, which would otherwise go on pulling the panel towards its
        // old end.
        engine::tween::Kill(*w);
        if (auto* rect = w->GetComponent<engine::RectTransform>()) {
            float x = a ? PanelOpenX : PanelClosedX;
            if (instant) {
                rect->SetAnchoredPosition({x, 0});
            } else {
                engine::Ref<engine::RectTransform> r(*rect);
                // The slide changes x alone and starts from wherever the panel now stands, so a
                // reversal halfway has no jump. It runs on real time and keeps moving while the
                // level is frozen.
                engine::tween::To<float>(
                    *w, [r] { return r.Get() ? r->AnchoredPosition().x : 0.0f; },
                    [r](const float& v) {
                        if (auto* x = r.Get()) x->SetAnchoredPosition({v, x->AnchoredPosition().y});
                    },
                    x, SlideSeconds)
                    .SetUpdate(true);
            }
        }
    }
    // One icon serves both states: a half turn about y mirrors it while the panel is closed.
    if (auto* icon = _openButtonIcon.Get()) icon->SetLocalEulerAngles(a ? engine::Vec3{0} : engine::Vec3{0, 180, 0});
}

void LevelItemsUi::EnableScrollRect() {
    if (auto* s = _scroll.Get()) s->SetEnabled(true);
}

void LevelItemsUi::OnChangeModeEvent(GameModeE mode) {
    if (mode == GameModeE::Edit) Show(true, false);
}
