#pragma once
// The root of the first-person screen: where the other parts find the aim button, the crosshair, the weapon info,
// the move joystick and the interact button, and the slow-motion indicator that pulses while time runs slow.

#include "engine/scene/Component.h"

namespace engine {
class Image;
}

namespace Vexmor {
class Joystick;
}

namespace FPC {

class ADSButton;
class PlayerCrosshair;
class FPItemInfoUI;
class InteractButton;

class UIManager : public engine::Component {
public:
    // The tag of the screen's object, by which the camera ray finds it.
    static constexpr const char* Tag = "UIManager";
    static constexpr float IndicatorAlpha = 0.4f;
    static constexpr float PulseScale = 1.2f;
    static constexpr float PulseSeconds = 1;
    static constexpr float FadeSeconds = 0.3f;
    static void Describe(engine::Fields<UIManager>& f);

    engine::Ref<FPC::ADSButton> ADSButton;
    engine::Ref<PlayerCrosshair> crosshair;
    engine::Ref<FPC::FPItemInfoUI> FPItemInfoUI;
    engine::Ref<Vexmor::Joystick> joystick;
    engine::Ref<engine::Image> slowMo;
    engine::Ref<engine::Object> interactUI;
    engine::Ref<InteractButton> interactButton;

    bool IndicatorOn() const { return _lastPauseState; }

    void Start() override;
    void OnDisable() override;
    void Update() override;

private:
    void ShowIndicator();
    void HideIndicator();

    bool _lastPauseState = false;
};

}  // namespace FPC
