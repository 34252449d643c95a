#pragma once
// The first-person screens of health: the death screen with its free respawn after a countdown and its paid one
// on the spot, the health bar, and the red flash on damage.

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

namespace engine {
class CanvasGroup;
class Image;
class Slider;
class Text;
}  // namespace engine
class LevelItemPlayer;

namespace FPC {

class HealthManager;
class UIButton;

class PlayerDeathUI : public engine::Component {
public:
    static constexpr float Countdown = 3;
    static constexpr int RespawnPrice = 3;
    static void Describe(engine::Fields<PlayerDeathUI>& f);

    engine::Ref<UIButton> respawnButton, respawnButton2;
    engine::Ref<engine::CanvasGroup> respawnButtonCanvas;
    engine::Ref<engine::Text> _timer;
    engine::Ref<LevelItemPlayer> levelPlayerController;

    bool Shown() const;
    void OnClickUsualResurrect();
    void OnPlayAds();
    void EnablePlayerDeathUI(bool value);

    void Start() override { StartRoutine(Bind()); }
    void Update() override;

private:
    engine::Routine Bind();
    HealthManager* Health() const;
    void OnRevived();
    void Respawn(bool withTeleport);
    float _timerVal = Countdown;
    engine::Ref<engine::Object> _root;
};

class HealthBar : public engine::Component {
public:
    static void Describe(engine::Fields<HealthBar>& f);
    engine::Ref<HealthManager> _healthManager;
    engine::Ref<engine::Text> healthcoutner;

    void Start() override;
    void UpdatePlayerHealthUI();

private:
    engine::Ref<engine::Slider> _healthBarSlider;
};

// The flash: the image's alpha jumps up and fades out.
class PlayerDamageScreenGFX : public engine::Component {
public:
    static void Describe(engine::Fields<PlayerDamageScreenGFX>& f);
    engine::Ref<HealthManager> _healthManager;
    engine::Ref<engine::Image> _image;
    float _peakAlpha = 0.45f;
    float _fadeSeconds = 0.5f;

    void Start() override;
    void OnEnable() override;
    void PlayScreenDamageAnimation();

private:
    engine::Routine Flash();
    void SetAlpha(float a);
    engine::RoutineHandle _flash;
};

}  // namespace FPC
