/*
 * Shows the two sets of items a chest can give and hands over one of them. Init stores the chest
 * and fills a container for each set with tiles, and each tile draws one drop. The better set
 * costs tickets or a watched ad, the other is free; both ways report the choice, call the chest's
 * GetDrop and close. The game is paused from OnShow to OnClose, which then runs the caller's
 * callback.
 */
#include "game/meta/windows/WindowLevelChest.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/audio/AudioController.h"
#include "framework/time/TimeController.h"
#include "game/level/master/LevelMasterWrapper.h"
#include "game/managers/GameControllers.h"
#include "game/meta/AnalyticsCollector.h"
#include "game/meta/ads/AdsController.h"
#include "game/meta/windows/MetaShowAnimation.h"

void LevelDropItemView::Describe(engine::Fields<LevelDropItemView>& f) {
    f.Add("_small", &LevelDropItemView::_small);
    f.Add("_big", &LevelDropItemView::_big);
    f.Add("_picBig", &LevelDropItemView::_picBig);
    f.Add("_picSmall", &LevelDropItemView::_picSmall);
    f.Add("_titleSmallCount", &LevelDropItemView::_titleSmallCount);
    f.Add("_titleName", &LevelDropItemView::_titleName);
}

// Draws one drop as a big tile for a level item and a small one for anything else. Small tiles use
// the picture and name carried by the drop, while big ones look both up in the game data by id.
void LevelDropItemView::Init(const LevelDropItem& drop) {
    bool big = drop.Type == Data::ItemType::LevelItem;
    if (_big) _big->SetActive(big);
    if (_small) _small->SetActive(!big);
    if (auto* rect = GetObject().GetComponent<engine::RectTransform>())
        rect->SetSizeDelta({Width, big ? BigHeight : SmallHeight});
    // The size goes to the layout element as well as the rect, so that a layout group which sizes
    // its children arrives at the same height.
    if (auto* element = GetObject().GetComponent<engine::LayoutElement>())
        element->SetPreferredSize({Width, big ? BigHeight : SmallHeight});
    std::string picture = drop.Picture;
    std::string name = drop.Name;
    if (big) {
        auto* data = Vexmor::GameManager::FindController<DataBaseControllerWrapper>(GetWorld());
        const Data::LevelItem* item = data && data->GetGameData() ? data->GetGameData()->GetItemById(drop.Id) : nullptr;
        // An unknown id is logged and its tile hidden, so the other tiles of the chest still show.
        if (!item) {
            engine::Log::Error("Item not exist {}", drop.Id);
            GetObject().SetActive(false);
            return;
        }
        picture = item->Picture();
        name = item->Name();
    }
    // Both sizes get the picture, as just one of them is visible; an empty name leaves the images
    // as they are in the tile.
    for (auto* pic : {_picBig.Get(), _picSmall.Get()})
        if (pic && !picture.empty()) pic->SetPicture(picture);
    if (_titleSmallCount) _titleSmallCount->SetText(fmt::format("{}", drop.Count));
    if (_titleName) _titleName->SetText(name);
}

void WindowLevelChest::Describe(engine::Fields<WindowLevelChest>& f) {
    f.Add("_window", &WindowLevelChest::_window);
    f.Add("_panel", &WindowLevelChest::_panel);
    f.Add("_noRewardContainer", &WindowLevelChest::_noRewardContainer);
    f.Add("_rewardContainer", &WindowLevelChest::_rewardContainer);
    f.Add("_dropView", &WindowLevelChest::_dropView);
    f.Action("OnClickAds", &WindowLevelChest::OnClickAds);
    f.Action("OnClickNoAds", &WindowLevelChest::OnClickNoAds);
}

void WindowLevelChest::OnShow() {
    if (auto* time = Vexmor::GameManager::FindController<Vexmor::TimeController>(GetWorld())) time->SetPause(true);
    StartRoutine(MetaShowAnimation::Play(_window.Get(), _panel.Get()));
}

void WindowLevelChest::OnClose() {
    if (auto* time = Vexmor::GameManager::FindController<Vexmor::TimeController>(GetWorld())) time->SetPause(false);
    // The callback is taken out before the call, so it runs once per Init, and by then the pause
    // has been lifted.
    if (auto action = std::exchange(_onClose, nullptr)) action();
}

// OnShow uses nothing set here, so this may be called on a window that is already shown. A second
// call replaces the tiles of the first.
void WindowLevelChest::Init(Chest chest, LevelMasterWrapper* master, std::function<void()> onClose) {
    _chest = std::move(chest);
    _master = master;
    _onClose = std::move(onClose);
    Fill(_rewardContainer.Get(), _chest.ItemsToDropReward);
    Fill(_noRewardContainer.Get(), _chest.ItemsToDropNoReward);
}

void WindowLevelChest::Fill(engine::Object* container, const std::vector<LevelDropItem>& drops) {
    // Old tiles are destroyed at once, because the loop below depends on the child count falling
    // with each removal.
    if (!container) return;
    while (container->ChildCount() > 0) GetWorld().DestroyImmediate(container->Child(container->ChildCount() - 1));
    for (const LevelDropItem& drop : drops) {
        engine::Object* tile = GetWorld().Instantiate(_dropView, container);
        if (auto* view = tile ? tile->GetComponent<LevelDropItemView>() : nullptr) view->Init(drop);
    }
}

// Reports the choice, gives the matching set and closes, in that order. It charges nothing: the
// tickets or the ad must be settled by the caller.
void WindowLevelChest::Take(bool rewarded) {
    if (auto* collector = Vexmor::GameManager::FindController<AnalyticsCollector>(GetWorld()))
        collector->AddLevelChest(_chest.Name, rewarded);
    if (_chest.GetDrop) _chest.GetDrop(rewarded ? _chest.ItemsToDropReward : _chest.ItemsToDropNoReward);
    ClickClose();
}

void WindowLevelChest::OnClickAds() {
    if (auto* audio = Vexmor::GameManager::FindController<Vexmor::AudioController>(GetWorld()))
        audio->PlayOneShot("SND_UI_button_click");
    auto* profile = Vexmor::GameManager::FindController<ProfileControllerWrapper>(GetWorld());
    // For whole tickets this means at least the price: if it were 2, a balance of 2 passes and 1
    // goes on to the ad.
    if (profile && profile->GetAdsCurrency() > BetterRewardTickets - 1) {
        profile->RemoveAdsCurrency(BetterRewardTickets);
        return Take(true);
    }
    auto* ads = Vexmor::GameManager::FindController<AdsController>(GetWorld());
    if (!ads) return;
    auto data = AdsController::AdEventData::Rewarded("WindowLevelChest", "LevelChest", "Chests",
                                                     GetWorld().ActiveScene().Name());
    // The window may be destroyed while the ad plays, so the callback carries a handle that then
    // resolves to null.
    engine::Handle self = GetHandle();
    ads->ShowReward(
        [self](bool watched) {
            auto* window = dynamic_cast<WindowLevelChest*>(engine::Tracked::Resolve(self));
            // The window must still be active, so that a chest already taken and closed during the
            // ad is not given a second time. An ad not watched to its end leaves the window open
            // for another choice.
            if (watched && window && window->IsActive()) window->Take(true);
        },
        data);
}

// Takes the same steps as Take(false), with the click sound between the report and the drop.
void WindowLevelChest::OnClickNoAds() {
    if (auto* collector = Vexmor::GameManager::FindController<AnalyticsCollector>(GetWorld()))
        collector->AddLevelChest(_chest.Name, false);
    if (auto* audio = Vexmor::GameManager::FindController<Vexmor::AudioController>(GetWorld()))
        audio->PlayOneShot("SND_UI_button_click");
    if (_chest.GetDrop) _chest.GetDrop(_chest.ItemsToDropNoReward);
    ClickClose();
}
