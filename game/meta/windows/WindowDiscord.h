#pragma once
// The chat-group invitation: open the link, come back after a few seconds, and take 30 tickets, once per profile.

#include <cstdint>
#include <functional>

#include "framework/windows/WindowController.h"

namespace engine {
class CanvasGroup;
}

class WindowDiscord : public Vexmor::WindowControllerWindow {
public:
    static constexpr int Reward = 30;
    static constexpr int64_t WaitSeconds = 3;
    static void Describe(engine::Fields<WindowDiscord>& f);

    void Init(std::function<void()> onClose);
    void OnClickLink();
    void OnClickGet();
    void Update() override;
    bool Ready() const { return _ready; }

protected:
    void OnClose() override;

private:
    int64_t Now() const;
    engine::Ref<engine::CanvasGroup> _getBut;
    std::function<void()> _onClose;
    int64_t _openTime = 0;
    bool _ready = false;
};

// The HUD button of the invitation: shown only until its reward is taken.
class LevelUiDiscordButton : public engine::Component {
public:
    static void Describe(engine::Fields<LevelUiDiscordButton>& f);
    void Start() override { Refresh(); }
    void Refresh();
    void OnClick();
};
