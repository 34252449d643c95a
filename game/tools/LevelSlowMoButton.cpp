/*
 * Moves the button between three states kept in _isUsing and _coolDown: ready, slowing time and
 * recovering. Use starts the slowdown, Update drains _fill, and UseStop, called from outside or by
 * Update at an empty meter, begins the recovery. When the countdown ends, SetDeActiveState plays a
 * punch on the blink and Clear then refills the meter. Beside this runs a two-step tutorial driven
 * by level events, whose completion is written to the profile. OnAwake has to read that value
 * before OnStart decides whether to keep the hands and subscribe.
 */
#include "game/tools/LevelSlowMoButton.h"

#include <cmath>
#include <string>

#include "engine//core/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/audio/AudioController.h"
#include "framework/events/Messages.h"
#include "game/level/LevelMessages.h"
#include "game/level/items/LevelItemEquip.h"
#include "game/level/master/LevelMasterWrapper.h"
#include "game/level/profile/ProfileControllerWrapper.h"
#include "game/meta/AnalyticsCollector.h"
#include "game/tools/ToolsHelpers.h"

void LevelSlowMoButton::Describe(engine::Fields<LevelSlowMoButton>& f) {
    f.Add("_fillSystem", &LevelSlowMoButton::_fillSystem)
        .Add("_fillBar", &LevelSlowMoButton::_fillBar)
        .Add("_title", &LevelSlowMoButton::_title)
        .Add("_icon", &LevelSlowMoButton::_icon)
        .Add("_blink", &LevelSlowMoButton::_blink)
        .Add("_tutorialHand1", &LevelSlowMoButton::_tutorialHand1)
        .Add("_tutorialHand2", &LevelSlowMoButton::_tutorialHand2);
    f.Action("Use", &LevelSlowMoButton::Use).Action("UseStop", &LevelSlowMoButton::UseStop);
}

bool LevelSlowMoButton::Paused() const {
    auto* m = GetMaster<LevelMasterWrapper>();
    return m && m->IsPause();
}

void LevelSlowMoButton::OnAwake() {
    auto* profile = Vexmor::GameManager::FindController<ProfileControllerWrapper>(GetWorld());
    _isTutorComplete = profile && profile->Get(ProfileControllerWrapper::Key::SlowMoTutor, false);
}

void LevelSlowMoButton::OnStart() {
    Clear();
    _fillMax = 30;
    _recoverMax = 5;
    // A finished tutorial needs neither hands nor events. Nothing subscribes then, so _equip stays
    // null and OnEnable returns at once.
    if (_isTutorComplete) {
        for (auto* hand : {_tutorialHand1.Get(), _tutorialHand2.Get()})
            if (hand) GetWorld().Destroy(*hand);
        return;
    }
    if (auto* m = Master()) {
        _eventSubscriber =
            std::make_unique<Vexmor::EventSubscriberMonoLocal<Vexmor::LevelEvent>>(*this, m->EventManager());
        _eventSubscriber->Subscribe<LevelChangeEquip>({this, &LevelSlowMoButton::OnLevelChangeEquip});
        _eventSubscriber->Subscribe<Vexmor::LevelJump>({this, &LevelSlowMoButton::OnLevelJump});
    }
}

void LevelSlowMoButton::OnOnDestroy() { _eventSubscriber.reset(); }

void LevelSlowMoButton::OnEnable() {
    if (!_equip.Get()) return;
    tools::Show(_tutorialHand1, !_isTutorCompleteStep1);
    tools::Show(_tutorialHand2, false);
}

void LevelSlowMoButton::OnLevelChangeEquip(LevelChangeEquip& message) {
    _equip = message.Item;
    tools::Show(_tutorialHand1, message.Item && !_isTutorCompleteStep1);
}

void LevelSlowMoButton::OnLevelJump(Vexmor::LevelJump& /*message*/) {
    if (!_tutorialHand2.Get()) return;
    tools::Show(_tutorialHand2, false);
    CompleteTutorial2();
}

// The first step ends when slow motion starts for the first time. Because a complete tutorial
// returns early here, this has to run before CompleteTutorial2 when both are called, the order
// Update keeps.
void LevelSlowMoButton::CompleteTutorial1() {
    if (_isTutorComplete || _isTutorCompleteStep1) return;
    _isTutorCompleteStep1 = true;
    tools::Show(_tutorialHand1, false);
    if (_eventSubscriber) _eventSubscriber->Unsubscribe<LevelChangeEquip>();
}

void LevelSlowMoButton::CompleteTutorial2() {
    if (_isTutorComplete) return;
    _isTutorComplete = true;
    if (auto* profile = Vexmor::GameManager::FindController<ProfileControllerWrapper>(GetWorld()))
        profile->SetValue(ProfileControllerWrapper::Key::SlowMoTutor, true);
    if (auto* hand = _tutorialHand2.Get()) GetWorld().Destroy(*hand);
    if (_eventSubscriber) {
        _eventSubscriber->Unsubscribe<Vexmor::LevelJump>();
        _eventSubscriber->UnsubscribeAndClearAllEvents();
    }
}

// Back to the ready look with a full meter; runs at start and again once the blink after a
// recovery is over.
void LevelSlowMoButton::Clear() {
    if (auto* t = _title.Get()) t->GetObject().SetActive(false);
    tools::Show(_fillSystem, false);
    tools::Show(_icon, true);
    tools::Show(_blink, false);
    _fill = 1;
}

void LevelSlowMoButton::Use() {
    if (auto* analytics = Vexmor::GameManager::FindController<AnalyticsCollector>(GetWorld())) {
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
    // A partly used meter shortens the recovery, in whole seconds. Stopping at 0.5 gives
    // trunc(2.5) = 2, so the countdown shows 3 first and lasts three seconds; an empty meter
    // starts from zero and waits the full five.
    _recoverTime = std::trunc(_fill * _recoverMax);
    if (auto* t = _title.Get()) t->GetObject().SetActive(true);
    tools::Show(_icon, false);
    tools::Show(_fillSystem, false);
}

void LevelSlowMoButton::SetActiveSlowMo(bool active) {
    if (active) {
        CompleteTutorial1();
        // The second hand comes back at each start of slow motion for as long as it exists;
        // CompleteTutorial2 destroys it.
        if (_isTutorCompleteStep1) tools::Show(_tutorialHand2, true);
    }
    Vexmor::PlayOneShot(GetWorld(), active ? "SND_UI_slow_mo_On" : "SND_UI_slow_mo_Off");
    if (auto* m = GetMaster<LevelMasterWrapper>()) m->SetTimeSlow(!active);
    _isUsing = active;
}

void LevelSlowMoButton::Update() {
    auto* hand1 = _tutorialHand1.Get();
    auto* hand2 = _tutorialHand2.Get();
    // One timer serves both hands and is not reset between them.
    if ((hand1 && hand1->ActiveSelf()) || (hand2 && hand2->ActiveSelf())) {
        // A hand nobody answers goes after three minutes of play.
        _timerToD += GetWorld().Time().DeltaTime();
        if (_timerToD >= 180) {
            // Each step is guarded on its own, so a throw while the progress is being saved still
            // lets the hands be destroyed, which is what ends this branch.
            auto guarded = [](const char* what, auto&& step) {
                try {
                    step();
                } catch (const std::exception& e) {
                    engine::Log::Info("{}: {}", what, e.what());
                }
            };
            guarded("tutorial 1", [&] { CompleteTutorial1(); });
            guarded("tutorial 2", [&] { CompleteTutorial2(); });
            guarded("hands", [&] {
                for (auto* hand : {_tutorialHand1.Get(), _tutorialHand2.Get()})
                    if (hand) GetWorld().Destroy(*hand);
            });
        }
    }
    if (Paused()) return;
    // Unscaled time, so that the slowdown does not stretch its own meter: a full one lasts
    // _fillMax = 30 real seconds, and half a second takes 1/60 of it.
    float dt = GetWorld().Time().UnscaledDeltaTime();
    if (_isUsing) {
        _fill -= dt / _fillMax;
        if (auto* bar = _fillBar.Get()) bar->SetFillAmount(_fill);
        if (_fill <= 0) UseStop();
    } else if (_coolDown) {
        _recoverTime += dt;
        if (_recoverMax > _recoverTime) {
            // Shows the whole seconds left: at a _recoverTime of 2.4 the label reads 5 - 2 = 3.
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
        // The button may be gone before the punch ends, so the callback goes through a Ref and
        // checks it instead of capturing this.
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
