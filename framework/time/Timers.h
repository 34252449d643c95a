#pragma once
// A named capacity that refills one unit per period of wall-clock seconds, up to a maximum; its save record; and
// the holders that look timers up by name.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "framework/events/EventSubscriber.h"
#include "framework/managers/GameManager.h"

namespace Vexmor {
class FileStorageString;

namespace Timers {
namespace Core {
class Timer;
}
namespace Dto {
struct Timer {
    std::string Type;
    int64_t Start = 0;
    int Period = 0;
    int Capacity = 0;
    int MaxCapacity = 0;
    template <class V>
    static void JsonFields(V& v) {
        v("Type", &Timer::Type);
        v("Start", &Timer::Start);
        v("Period", &Timer::Period);
        v("Capacity", &Timer::Capacity);
        v("MaxCapacity", &Timer::MaxCapacity);
    }
    // Refreshes the timer first, so that the stored start and capacity agree.
    static Timer Convert(Core::Timer& timer);
};
}  // namespace Dto

namespace Core {
// The clock of every timer: the device's, which a timer reads without knowing its world.
int64_t NowUnixSeconds();

class Timer {
public:
    explicit Timer(const Dto::Timer& t);
    Timer(std::string type, int period, int maxCapacity, int currentCapacity = 0);

    const std::string& Type() const { return _type; }
    int64_t Start() const { return _start; }
    int Period() const { return _period; }
    int MaxCapacity() const { return _maxCapacity; }
    int CurrentCapacity() const { return _currentCapacity; }

    int CalculateCurrentCapacity(bool noSave = false);
    bool Subtract();
    int64_t TimeLeft() const;
    bool IsTimeEnd() const { return TimeLeft() == 0; }
    bool IsFull();
    void Restart() { _start = NowUnixSeconds(); }
    void AddCapacity(int a);
    void SetPeriod(int p) { _period = p; }
    void SetMaxCapacity(int c) { _maxCapacity = c; }
    void SetStartCapacity(int c) { _currentCapacity = c; }
    void Save() {}

private:
    std::string _type;
    int64_t _start = 0;
    int _period = 1;
    int _maxCapacity = 0;
    int _currentCapacity = 0;
};

// Named timers kept by a holder; ordinal names, first match wins.
class TimerList {
public:
    std::vector<Timer>& Timers() { return _timers; }
    Timer* GetTimer(const std::string& t);
    Timer& SetTimer(const std::string& t, int period, int capacity);
    Timer& AddGetTimer(const std::string& t, int period, int capacity) { return SetTimer(t, period, capacity); }
    void Initialize(const std::vector<Dto::Timer>* timers);

protected:
    std::vector<Timer> _timers;
};

class TimerCounter : public engine::Component, public TimerList {
public:
    void Awake() override;
    Timer& AddGetTimer(const std::string& t, int period, int maxCapacity) { return SetTimer(t, period, maxCapacity); }
    Timer& AddGetTimer(const std::string& t, int period, int maxCapacity, int startCapacity);
    void Initialize() {}
    void Load() { _timers.clear(); }
    void Save() {}
};
}  // namespace Core

namespace Dto {
struct TimerCounter {
    std::vector<Timer> Timers;
    template <class V>
    static void JsonFields(V& v) {
        v("Timers", &TimerCounter::Timers);
    }
    static TimerCounter Convert(Core::TimerCounter& counter);
};
}  // namespace Dto
}  // namespace Timers

// A holder of named timers among the manager's controllers; nothing installs it in the game.
class CounterController : public GameController, public Timers::Core::TimerList {
public:
    class CounterControllerSettings : public GameControllerSettings {};
    CounterController& SetSettings(const CounterControllerSettings& s) {
        _settings = s;
        return *this;
    }
    void Load() {}
    void Save() {}

protected:
    void OnInstall() override;

private:
    std::unique_ptr<EventSubscriberLocal<GameEvent>> _eventSubscriberLocal;
    CounterControllerSettings _settings;
    FileStorageString* _storage = nullptr;
};

}  // namespace Vexmor
