/*
 * Shows the player's ticket balance and flies a "+value" label to it for each gain announced by a
 * game event. The balance in the profile may change before the label lands, so _noUpdate holds the
 * shown number back while _flying counts the labels on their way. Fly ends each flight with
 * Release, and the last one lets the number catch up. OnDisable ends all flights at once and
 * brings the number up to date.
 */
#include "game/meta/rewards/LevelAdsCurrencyPanel.h"

#include <algorithm>
#include <exception>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/audio/AudioController.h"
#include "framework/windows/WindowController.h"
#include "game/level/flow/WindowLoading.h"
#include "game/level/profile/ProfileControllerWrapper.h"

using Key = ProfileControllerWrapper::Key;

void CurrencyFlyItem::Describe(engine::Fields<CurrencyFlyItem>& f) { f.Add("_title", &CurrencyFlyItem::_title); }

void CurrencyFlyItem::Init(int value) {
    if (_title) _title->SetText(fmt::format("+{}", value));
}

void LevelAdsCurrencyPanel::Describe(engine::Fields<LevelAdsCurrencyPanel>& f) {
    f.Add("_flyItem", &LevelAdsCurrencyPanel::_flyItem);
    f.Add("_center", &LevelAdsCurrencyPanel::_center);
    f.Add("_title", &LevelAdsCurrencyPanel::_title);
    f.Action("OnClickOpenTickets", &LevelAdsCurrencyPanel::OnClickOpenTickets);
    f.Action("ForceUpdate", &LevelAdsCurrencyPanel::ForceUpdate);
}

void LevelAdsCurrencyPanel::Start() {
    auto* m = Vexmor::GameManager::Of(GetWorld());
    if (!m) return;
    _profileController = m->GetController<ProfileControllerWrapper>();
    // Without a profile the panel still flies labels, but its number is never written.
    if (_profileController)
        _profileController->Subscribe(Key::AdsCurrency, {this, &LevelAdsCurrencyPanel::OnTicketsChanged});
    _gameEventSubscriber =
        std::make_unique<Vexmor::EventSubscriberMonoLocal<Vexmor::GameEvent>>(*this, m->GameEvents());
    _gameEventSubscriber->Subscribe<Vexmor::GameEventCurrencyAppear>({this, &LevelAdsCurrencyPanel::OnCurrencyAppear});
    // A subscription reports only later changes, so the present balance is written once here.
    ForceUpdate();
}

void LevelAdsCurrencyPanel::OnDestroy() {
    auto* profile = Vexmor::GameManager::FindController<ProfileControllerWrapper>(GetWorld());
    // The stored pointer is only compared, never followed: the profile may already be gone when
    // the panel is destroyed, and then there is nothing to unsubscribe from.
    if (profile && profile == _profileController)
        profile->Unsubscribe(Key::AdsCurrency, {this, &LevelAdsCurrencyPanel::OnTicketsChanged});
}

void LevelAdsCurrencyPanel::ForceUpdate() {
    if (_title && _profileController) _title->SetText(fmt::format("{}", _profileController->GetAdsCurrency()));
}

void LevelAdsCurrencyPanel::OnTicketsChanged(Vexmor::FileStorageString::ValueChange&) {
    // A change during a flight is not lost, since Release reads the balance afresh.
    if (!_noUpdate) ForceUpdate();
}

void LevelAdsCurrencyPanel::OnCurrencyAppear(Vexmor::GameEventCurrencyAppear& e) {
    CreateFlyingTicket(e.Value, {e.ViewPortPosition.x, e.ViewPortPosition.y, 0});
}

void LevelAdsCurrencyPanel::OnClickOpenTickets() {
    auto* m = Vexmor::GameManager::Of(GetWorld());
    if (!m) return;
    if (auto* audio = m->GetController<Vexmor::AudioController>()) audio->PlayOneShot("SND_UI_main_click");
    if (auto* windows = m->GetController<Vexmor::WindowController>()) windows->Show<WindowMoney>();
}

void LevelAdsCurrencyPanel::CreateFlyingTicket(int value, engine::Vec3 viewportPosition) {
    // The hold and the count are set before anything can fail, so that Release in the handler
    // below undoes exactly this flight.
    _noUpdate = true;
    ++_flying;
    try {
        auto* rect = GetObject().GetComponent<engine::RectTransform>();
        engine::Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
        if (!canvas) throw std::runtime_error("the ticket counter is on no canvas");
        engine::Canvas& root = canvas->RootCanvas();
        auto* rootRect = root.GetObject().GetComponent<engine::RectTransform>();
        // Made under the root canvas, not under the panel, because the flight starts anywhere on
        // the screen and is measured in the root's size.
        engine::Object* label = GetWorld().Instantiate(_flyItem, &root.GetObject());
        if (!label) throw std::runtime_error("no flying ticket " + _flyItem);
        if (auto* item = label->GetComponent<CurrencyFlyItem>()) item->Init(value);
        label->SetLocalScale(engine::Vec3(1));
        engine::Vec2 size = rootRect ? rootRect->Rect().Size() : engine::Vec2(0);
        // Listed so that OnDisable can remove the label in mid-flight; a handle, unlike a pointer,
        // can be checked after the object is gone.
        _labels.push_back(label->GetHandle());
        // Turns the viewport position into canvas units: (0.5, 0.25) on a canvas of 1920 by 1080
        // becomes (960, 270).
        StartRoutine(Fly(label->GetHandle(), engine::Vec2(viewportPosition) * size));
    } catch (const std::exception& e) {
        engine::Log::Error("Tickets: the flying ticket failed: {}", e.what());
        // A failed flight must not hold the counter; if no other label is flying, the new balance
        // shows at once.
        Release();
    }
}

// On real time, so that a gain made in a window that froze the game still arrives.
engine::Routine LevelAdsCurrencyPanel::Fly(engine::Handle label, engine::Vec2 from) {
    // Resolves the label anew at each use, because it may be destroyed while the routine waits for
    // a frame.
    auto rectOf = [label] {
        auto* o = static_cast<engine::Object*>(engine::Tracked::Resolve(label));
        return o ? o->GetComponent<engine::RectTransform>() : nullptr;
    };
    if (auto* r = rectOf()) {
        // With both anchors at the corner (0, 0), the position counts from there, as the start
        // point does.
        r->SetAnchorMin(engine::Vec2(0));
        r->SetAnchorMax(engine::Vec2(0));
        r->SetAnchoredPosition(from);
    }
    float elapsed = 0;
    while (elapsed < FlySeconds) {
        co_await engine::WaitFrame();
        elapsed += GetWorld().Time().UnscaledDeltaTime();
        auto* r = rectOf();
        if (!r) break;
        // Read each frame, so the label still arrives if the counter moves; without a center it
        // stays where it began.
        engine::Vec2 to = _center ? _center->CanvasBounds().Center() : from;
        // Capped at 1, so a long last frame cannot carry the label past its target.
        float t = std::min(elapsed / FlySeconds, 1.0f);
        // Eases in and out: a quarter of the time covers about 0.16 of the way, half the time
        // exactly half.
        r->SetAnchoredPosition(from + (to - from) * (t * t * (3 - 2 * t)));
    }
    if (auto* o = static_cast<engine::Object*>(engine::Tracked::Resolve(label))) GetWorld().Destroy(*o);
    std::erase(_labels, label);
    Release();
}

void LevelAdsCurrencyPanel::OnDisable() {
    // The list is emptied before the objects are destroyed, so the loop runs over its own copy.
    for (engine::Handle h : std::exchange(_labels, {}))
        if (auto* o = static_cast<engine::Object*>(engine::Tracked::Resolve(h))) GetWorld().Destroy(*o);
    _flying = 0;
    _noUpdate = false;
    ForceUpdate();
}

void LevelAdsCurrencyPanel::Release() {
    // The count may already be 0 after OnDisable, and must not fall below it, or the test for the
    // last label would fail.
    if (_flying > 0) --_flying;
    // The counter is held while any label is on its way, and shows the final balance when the last arrives.
    if (_flying == 0) {
        _noUpdate = false;
        ForceUpdate();
    }
}
