#pragma once
// The airdrop chest: the better loot for three tickets or a rewarded ad, or the plain loot for nothing. The level
// is paused while it is open.

#include <functional>
#include <string>
#include <vector>

#include "framework/windows/WindowController.h"
#include "game/level/data/GameData.h"

namespace engine {
class CanvasGroup;
class Image;
class Text;
class RectTransform;
}  // namespace engine
class LevelMasterWrapper;

// One drop's tile: big for a catalogue item, small for anything else.
class LevelDropItemView : public engine::Component {
public:
    static constexpr float Width = 180, BigHeight = 160, SmallHeight = 90;
    static void Describe(engine::Fields<LevelDropItemView>& f);
    void Init(const LevelDropItem& drop);

private:
    engine::Ref<engine::Object> _small;
    engine::Ref<engine::Object> _big;
    engine::Ref<engine::Image> _picBig;
    engine::Ref<engine::Image> _picSmall;
    engine::Ref<engine::Text> _titleSmallCount;
    engine::Ref<engine::Text> _titleName;
};

class WindowLevelChest : public Vexmor::WindowControllerWindow {
public:
    static constexpr int BetterRewardTickets = 3;
    // What the chest holds, and how its loot reaches the player.
    struct Chest {
        std::string Name;
        std::vector<LevelDropItem> ItemsToDropReward;
        std::vector<LevelDropItem> ItemsToDropNoReward;
        std::function<void(const std::vector<LevelDropItem>&)> GetDrop;
    };
    static void Describe(engine::Fields<WindowLevelChest>& f);

    void Init(Chest chest, LevelMasterWrapper* master, std::function<void()> onClose);
    bool IsActive() const { return GetObject().ActiveSelf(); }
    void OnClickAds();
    void OnClickNoAds();

protected:
    void OnShow() override;
    void OnClose() override;

private:
    void Take(bool rewarded);
    void Fill(engine::Object* container, const std::vector<LevelDropItem>& drops);
    engine::Ref<engine::CanvasGroup> _window;
    engine::Ref<engine::RectTransform> _panel;
    engine::Ref<engine::Object> _noRewardContainer;
    engine::Ref<engine::Object> _rewardContainer;
    std::string _dropView;
    engine::Ref<LevelMasterWrapper> _master;
    Chest _chest;
    std::function<void()> _onClose;
};
