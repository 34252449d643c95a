/*
 * Capacity refills over real time without work per frame: a timer keeps a start time, and a
 * refresh turns the whole periods since then into capacity and moves the start forward. Subtract
 * and IsFull refresh first, while TimeLeft and AddCapacity use the stored state. The Dto
 * conversions refresh each timer before copying it.
 */
#include "framework/time/Timers.h"

#include <algorithm>

#include "engine/platform/DeviceClock.h"
#include "engine/scene/World.h"
#include "framework/time/TimeController.h"

namespace Vexmor::Timers {

namespace Core {

int64_t NowUnixSeconds() { return engine::DeviceClock::UnixMilliseconds() / 1000; }

// The saved start is kept, so periods that passed since saving are granted at the next refresh.
Timer::Timer(const Dto::Timer& t)
    : _type(t.Type), _start(t.Start), _period(t.Period), _maxCapacity(t.MaxCapacity), _currentCapacity(t.Capacity) {}

Timer::Timer(std::string type, int period, int maxCapacity, int currentCapacity)
    : _type(std::move(type)),
      _start(NowUnixSeconds()),
      _period(period),
      _maxCapacity(maxCapacity),
      _currentCapacity(currentCapacity) {}

int Timer::CalculateCurrentCapacity(bool) {
    // A period of 0 or less would grant without end: it counts as one second.
    if (_period <= 0) _period = 1;
    int64_t now = NowUnixSeconds();
    int64_t capacity = _currentCapacity;
    if (_start + _period < now) {
        int64_t d = now - _start;
        // With period 60, start 1000 and now 1130, d is 130, k is 2 and the new start is 1120, so
        // the 10 seconds already waited are kept. At exactly 1120, k is 1 and a full period
        // remains as the rest.
        int64_t k = (d - 1) / _period;  // whole periods passed, leaving a rest in (0, period]
        _start = now - (d - k * _period);
        capacity += k;
    }
    // Clamped in 64 bits before narrowing, so a long absence cannot overflow int. Units above the
    // maximum are dropped.
    _currentCapacity = static_cast<int>(std::clamp<int64_t>(capacity, 0, std::max(0, _maxCapacity)));
    return _currentCapacity;
}

bool Timer::Subtract() {
    CalculateCurrentCapacity();
    if (_currentCapacity <= 0) return false;
    // A full timer has nothing to wait for, so its period starts with the first unit taken. This
    // must come before the decrement, which would hide that it was full.
    if (_currentCapacity >= _maxCapacity) _start = NowUnixSeconds();
    --_currentCapacity;
    return true;
}

// Does not refresh: once the period has passed it stays 0 until a refresh moves the start.
int64_t Timer::TimeLeft() const {
    int64_t left = _start + _period - NowUnixSeconds();
    return left > 0 ? left : 0;
}

bool Timer::IsFull() { return CalculateCurrentCapacity() >= _maxCapacity; }

void Timer::AddCapacity(int a) { _currentCapacity = std::clamp(_currentCapacity + a, 0, std::max(0, _maxCapacity)); }

Timer* TimerList::GetTimer(const std::string& t) {
    for (Timer& timer : _timers)
        if (timer.Type() == t) return &timer;
    return nullptr;
}

// A known timer gets the new period and maximum but keeps its start and, until the next refresh,
// its capacity.
Timer& TimerList::SetTimer(const std::string& t, int period, int capacity) {
    if (Timer* timer = GetTimer(t)) {
        timer->SetPeriod(period);
        timer->SetMaxCapacity(capacity);
        return *timer;
    }
    _timers.emplace_back(t, period, capacity);
    return _timers.back();
}

// Replaces whatever the list held; null leaves it empty.
void TimerList::Initialize(const std::vector<Dto::Timer>* timers) {
    _timers.clear();
    if (timers)
        for (const Dto::Timer& t : *timers) _timers.emplace_back(t);
}

void TimerCounter::Awake() {
    _timers.clear();
    Load();
    GetObject().SetParent(nullptr);
    GetWorld().DontDestroyOnLoad(GetObject());
}

Timer& TimerCounter::AddGetTimer(const std::string& t, int period, int maxCapacity, int startCapacity) {
    Timer& timer = SetTimer(t, period, maxCapacity);
    timer.SetStartCapacity(startCapacity);
    return timer;
}

}  // namespace Core

namespace Dto {
Timer Timer::Convert(Core::Timer& timer) {
    // Refresh first: copying the start from before the refresh would grant the counted periods again on rebuild.
    int capacity = timer.CalculateCurrentCapacity();
    return Timer{timer.Type(), timer.Start(), timer.Period(), capacity, timer.MaxCapacity()};
}

TimerCounter TimerCounter::Convert(Core::TimerCounter& counter) {
    TimerCounter out;
    // Converting also refreshes the live timers, so the counter cannot be const.
    for (Core::Timer& t : counter.Timers()) out.Timers.push_back(Timer::Convert(t));
    return out;
}
}  // namespace Dto

}  // namespace Vexmor::Timers

namespace Vexmor {
void CounterController::OnInstall() {
    _timers.clear();
    if (Manager()) _eventSubscriberLocal = std::make_unique<EventSubscriberLocal<GameEvent>>(Manager()->GameEvents());
}
}  // namespace Vexmor
