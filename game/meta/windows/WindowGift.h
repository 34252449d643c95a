#pragma once
// The gift after a watched interstitial: one ticket to take. Time stands still while it is open.

#include <functional>
#include <string>

#include "framework/windows/WindowController.h"

namespace engine {
class Text;
class CanvasGroup;
class RectTransform;
}  // namespace engine
class LevelItem;

class WindowGift : public Vexmor::WindowControllerWindow {
public:
    class WindowRewardSettings : public Vexmor::WindowControllerWindowSettings {
    public:
        std::string Title;
        engine::Ref<LevelItem> Item;
        int Reward = 1;
        std::function<void()> Action;
    };
    static void Describe(engine::Fields<WindowGift>& f);
    static bool CanShow() { return true; }

    void Spawn();

protected:
    void OnShow() override;
    void OnClose() override;

private:
    engine::Ref<engine::Text> _rewardView;
    engine::Ref<engine::Text> _title;
    engine::Ref<engine::CanvasGroup> _window;
    engine::Ref<engine::RectTransform> _panel;
    std::function<void()> _action;
    int _count = 0;
};
