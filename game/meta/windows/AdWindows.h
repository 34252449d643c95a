#pragma once
// The windows around ads: the countdown before an interstitial, the fake ad of test mode, and the card that the
// local ad network shows in place of an ad.

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Routine.h"
#include "framework/windows/WindowController.h"

namespace engine {
class Text;
class CanvasGroup;
class RectTransform;
}  // namespace engine
class LocalAdNetwork;

// The 3 s countdown before an interstitial: the game stands still meanwhile and resumes at the speed it had.
class WindowAds : public Vexmor::WindowControllerWindow {
public:
    static void Describe(engine::Fields<WindowAds>& f);
    static constexpr float Seconds = 3;
    // "N..." with N rounded half to even and kept within 1..3.
    static std::string TimerLabel(float timer);

    void Init(std::function<void()> action);
    void Update() override;
    bool Active() const { return _active; }

private:
    engine::Routine Countdown();
    std::vector<std::string> _text;
    engine::Ref<engine::Text> _title;
    engine::Ref<engine::Text> _titleTimer;
    std::function<void()> _action;
    float _timer = 0;
    bool _active = false;
};

// Test mode's stand-in for an ad: two buttons, watched and not watched.
class WindowRewInterFake : public Vexmor::WindowControllerWindow {
public:
    static void Describe(engine::Fields<WindowRewInterFake>& f);
    void Init(std::function<void(bool)> onEnd) { _onEnd = std::move(onEnd); }
    void OnClick(bool ok);

protected:
    void OnShow() override;

private:
    std::function<void(bool)> _onEnd;
    engine::Ref<engine::CanvasGroup> _window;
    engine::Ref<engine::RectTransform> _panel;
};

// The local ad network's card: says that no ad network is connected, counts 3 s down, has a close button, and
// holds the game still while it shows.
class WindowAdCard : public Vexmor::WindowControllerWindow {
public:
    static void Describe(engine::Fields<WindowAdCard>& f);
    void Init(LocalAdNetwork& network) { _network = &network; }
    void Update() override;
    void OnClickClose() override;

protected:
    void OnShow() override;

private:
    LocalAdNetwork* _network = nullptr;
    engine::Ref<engine::Text> _countdown;
    engine::Ref<engine::CanvasGroup> _window;
    engine::Ref<engine::RectTransform> _panel;
};
