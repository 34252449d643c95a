#include "game/tools/LevelSlowMoButton.h"

#include <cmath>
#include <string>

#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/level/master/LevelMasterWrapper.h"
#include "game/level/profile/ProfileControllerWrapper.h"
#include "game/meta/AnalyticsCollector.h"
#include "game/tools/ToolsHelpers.h"

void LevelSlowMoButton::Describe(engine::Fields<LevelSlowMoButton>& f) {
    f.Add("_fillSystem", &LevelSlowMoButton::_fillSystem)
        .Add("_fillBar", &LevelSlowMoButton::_fillBar)
        .Add("_title", &LevelSlowMoButton::_title)
        .Add("_icon", &LevelSlowMoButton::_icon)
        .Add("_blink", &LevelSlowMoButton::_blink);
    f.Action("Use", &LevelSlowMoButton::Use).Action("UseStop", &LevelSlowMoButton::UseStop);
}

bool LevelSlowMoButton::Paused() const {
    auto* m = GetMaster<LevelMasterWrapper>();
    return m && m->IsPause();
}

void LevelSlowMoButton::OnStart() {
    Clear();
    _fillMax = 30;
    _recoverMax = 5;
}

void LevelSlowMoButton::Clear() {
    if (auto* t = _title.Get()) t->GetObject().SetActive(false);
    tools::Show(_fillSystem, false);
    tools::Show(_icon, true);
    tools::Show(_blink, false);
    _fill = 1;
}

void LevelSlowMoButton::Use() {
    if (auto* analytics = tools::Controller<AnalyticsCollector>()) {
        analytics->ReportFtue(
            ProfileControllerWrapper::KeyOf(ProfileControllerWrapper::Key::AnalyticsFtueFirstSlowMoEventSent),
            "FirstSlowMo");
        // Counted also when the meter refuses.
        analytics->StartSlowMo();
    }
    // A frozen level keeps its time scale: slow motion waits for the level to run.
    if (Paused()) return;
    if (_coolDown || _fill <= 0) return;
    tools::Show(_fillSystem, true);
    SetActiveSlowMo(true);
}

void LevelSlowMoButton::UseStop() {
    if (Paused() || !_isUsing) return;
    SetActiveSlowMo(false);
    _coolDown = true;
    _recoverTime = std::trunc(_fill * _recoverMax);
    if (auto* t = _title.Get()) t->GetObject().SetActive(true);
    tools::Show(_icon, false);
    tools::Show(_fillSystem, false);
}

void LevelSlowMoButton::SetActiveSlowMo(bool active) {
    tools::PlaySound(active ? "SND_UI_slow_mo_On" : "SND_UI_slow_mo_Off");
    if (auto* m = GetMaster<LevelMasterWrapper>()) m->SetTimeSlow(!active);
    _isUsing = active;
}

void LevelSlowMoButton::Update() {
    if (Paused()) return;
    float dt = GetWorld().Time().UnscaledDeltaTime();
    if (_isUsing) {
        _fill -= dt / _fillMax;
        if (auto* bar = _fillBar.Get()) bar->SetFillAmount(_fill);
        if (_fill <= 0) UseStop();
    } else if (_coolDown) {
        _recoverTime += dt;
        if (_recoverMax > _recoverTime) {
            if (auto* t = _title.Get())
                t->SetText(std::to_string(static_cast<int>(_recoverMax - std::trunc(_recoverTime))));
        } else {
            SetDeActiveState();
        }
    }
}

void LevelSlowMoButton::SetDeActiveState() {
    if (auto* t = _title.Get()) t->SetText("");
    tools::Show(_blink, true);
    tools::Show(_icon, true);
    _coolDown = false;
    if (auto* blink = _blink.Get()) {
        engine::Ref<LevelSlowMoButton> self(*this);
        engine::tween::Punch(*blink, engine::tween::Channel::Scale, engine::Vec3{0.2f}, 0.2f, 10, 1)
            .SetUpdate(true)
            .OnComplete([self] {
                if (auto* s = self.Get()) s->Clear();
            });
    } else {
        Clear();
    }
}
