/*
 * Keeps a tile's grant count and pause end in the profile and shows them on the tile. The static
 * Refresh and Grant work on the profile and a given time in Unix seconds and return a State, which
 * Show puts on the screen. A grant arrives by the tile's OnPurchaseEvent; Update runs the
 * countdown and calls Refresh once the end is reached.
 */
#include "game/meta/rewards/TicketItemLimiter.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/platform/DeviceClock.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "framework/managers/GameManager.h"
#include "framework/time/TimeController.h"
#include "game/level/profile/ProfileControllerWrapper.h"
#include "game/meta/rewards/TicketItem.h"

using Key = ProfileControllerWrapper::Key;

void TicketItemLimiter::Describe(engine::Fields<TicketItemLimiter>& f) {
    f.Add("_ticketItemCanv", &TicketItemLimiter::_ticketItemCanv);
    f.Add("_ticket", &TicketItemLimiter::_ticket);
    f.Add("_timer", &TicketItemLimiter::_timer);
    f.Add("_count", &TicketItemLimiter::_count);
    f.Action("Refresh", &TicketItemLimiter::Refresh);
}

TicketItemLimiter::State TicketItemLimiter::Refresh(ProfileControllerWrapper& profile, int64_t now) {
    State s;
    s.PauseEnd = profile.GetValue(Key::TicketTimer, int64_t{0});
    // Zero means no pause. The counter is reset before the timer is cleared: if the run breaks off
    // in between, the old end is still stored and the next call repeats the reset.
    if (s.PauseEnd != 0 && s.PauseEnd < now) {
        profile.SetValue(Key::TicketCounter, 0);
        s.PauseEnd = 0;
        profile.SetValue(Key::TicketTimer, int64_t{0});
    }
    int count = profile.GetValue(Key::TicketCounter, 0);
    // A count of 2 gives Enabled with 1 left; 3 or more gives disabled with 0 left, not a negative
    // number.
    s.Enabled = count < Grants;
    s.Left = std::max(0, Grants - count);
    return s;
}

TicketItemLimiter::State TicketItemLimiter::Grant(ProfileControllerWrapper& profile, int64_t now) {
    int count = profile.GetValue(Key::TicketCounter, 0) + 1;
    // With 2 stored, the count becomes 3, and a grant at 1000 sets the pause end to 1000 + 43200 =
    // 44200.
    if (count > Grants - 1) profile.SetValue(Key::TicketTimer, now + PauseSeconds);
    profile.SetValue(Key::TicketCounter, count);
    return Refresh(profile, now);
}

std::string TicketItemLimiter::TimeLeft(int64_t seconds) {
    seconds = std::max<int64_t>(0, seconds);
    // 43199 seconds give 11:59:59.
    return fmt::format("{:02}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

int64_t TicketItemLimiter::Now() const {
    if (auto* time = Vexmor::GameManager::FindController<Vexmor::TimeController>(GetWorld()))
        return time->NowUnixSeconds();
    return engine::DeviceClock::UnixMilliseconds() / 1000;
}

void TicketItemLimiter::OnEnable() {
    if (_ticket) _ticket->OnPurchaseEvent.Add(*this, &TicketItemLimiter::OnPurchaseEvent);
    Refresh();
}

void TicketItemLimiter::OnDisable() {
    if (_ticket) _ticket->OnPurchaseEvent.Remove(*this, &TicketItemLimiter::OnPurchaseEvent);
}

void TicketItemLimiter::Refresh() {
    auto* profile = Vexmor::GameManager::FindController<ProfileControllerWrapper>(GetWorld());
    if (profile) Show(Refresh(*profile, Now()));
}

void TicketItemLimiter::OnPurchaseEvent() {
    auto* profile = Vexmor::GameManager::FindController<ProfileControllerWrapper>(GetWorld());
    if (profile) Show(Grant(*profile, Now()));
}

void TicketItemLimiter::Show(const State& s) {
    _time = s.PauseEnd;
    _isEnable = s.Enabled;
    // A disabled tile ignores clicks, so no further ad can be started from it during the pause.
    if (_ticket) _ticket->EnableItem(s.Enabled);
    if (_count) _count->SetText(fmt::format("{}/3", s.Left));
    if (_ticketItemCanv) _ticketItemCanv->SetAlpha(s.Enabled ? 1.0f : 0.1f);
    if (_timer) _timer->GetObject().SetActive(!s.Enabled);
}

void TicketItemLimiter::Update() {
    if (_isEnable) return;
    int64_t now = Now();
    if (_time > now) {
        if (_timer) _timer->SetText(TimeLeft(_time - now));
    } else {
        Refresh();
    }
}
