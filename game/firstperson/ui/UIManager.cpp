/*
 * Pulses an image while time runs at a scale other than 0 or 1, and fades it out once the scale is
 * 1 again. Update acts only when the scale and _lastPauseState disagree, so each change starts its
 * tweens once. The colour tween hangs on the image and the pulse on its object, which is why they
 * are killed separately.
 */
#include "game/firstperson/ui/UIManager.h"

#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "framework/input/TouchControls.h"
#include "game/firstperson/ui/CombatHud.h"
#include "game/firstperson/ui/TouchButtons.h"

namespace FPC {

void UIManager::Describe(engine::Fields<UIManager>& f) {
    f.Add("ADSButton", &UIManager::ADSButton)
        .Add("crosshair", &UIManager::crosshair)
        .Add("FPItemInfoUI", &UIManager::FPItemInfoUI)
        .Add("joystick", &UIManager::joystick)
        .Add("slowMo", &UIManager::slowMo)
        .Add("interactUI", &UIManager::interactUI)
        .Add("interactButton", &UIManager::interactButton);
}

void UIManager::Start() {
    if (auto* image = slowMo.Get()) image->GetObject().SetActive(false);
}

// Clearing the flag lets Update show the indicator afresh if time is still slow when the screen
// comes back.
void UIManager::OnDisable() {
    _lastPauseState = false;
    if (auto* image = slowMo.Get()) {
        engine::tween::Kill(*image);
        engine::tween::Kill(image->GetObject());
        image->GetObject().SetActive(false);
    }
}

void UIManager::Update() {
    const float scale = GetWorld().Time().TimeScale();
    // A full stop changes nothing: going 0.5, 0, 0.5 keeps the same pulse, while 0.5, 0, 1 starts
    // the fade at 1.
    if (scale == 0) return;
    if (scale != 1 && !_lastPauseState) {
        ShowIndicator();
    } else if (scale == 1 && _lastPauseState) {
        HideIndicator();
    }
}

void UIManager::ShowIndicator() {
    _lastPauseState = true;
    engine::Image* image = slowMo.Get();
    if (!image) return;
    engine::Object& o = image->GetObject();
    // A fade still under way would go on lowering the alpha set below.
    engine::tween::Kill(*image);
    engine::tween::Kill(o);
    o.SetActive(true);
    o.SetLocalScale(engine::Vec3{1});
    image->SetColor(engine::Color{1, 1, 1, IndicatorAlpha});
    // The pulse keeps real time: slow motion must not slow the sign of slow motion.
    engine::tween::Scale(o, engine::Vec3{PulseScale, PulseScale, 1}, PulseSeconds)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetUpdate(true);
}

void UIManager::HideIndicator() {
    _lastPauseState = false;
    engine::Image* image = slowMo.Get();
    if (!image) return;
    engine::Ref<engine::Image> ref(image);
    // The pulse on the object runs on through the fade and is killed when that completes.
    engine::tween::Kill(*image);
    engine::tween::To<float>(
        *image, [ref] { return ref ? ref->GetColor().a : 0.0f; },
        [ref](const float& a) {
            if (!ref) return;
            engine::Color c = ref->GetColor();
            c.a = a;
            ref->SetColor(c);
        },
        0.0f, FadeSeconds)
        .SetUpdate(true)
        .OnComplete([ref] {
            if (!ref) return;
            engine::tween::Kill(ref->GetObject());
            ref->GetObject().SetActive(false);
        });
}

}  // namespace FPC
