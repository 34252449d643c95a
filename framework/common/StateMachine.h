#pragma once
// A single-state machine: starting a state ends the running one; the owner hears how each state ended.

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace Vexmor {

class State {
public:
    virtual ~State() = default;

    // Once per state: a second start changes nothing.
    void Start(std::function<void(bool)> endEvent) {
        if (IsStarted) return;
        _endEvent = std::move(endEvent);
        IsStarted = true;
        OnStart();
    }
    // Once per state; change is true when the end comes from outside.
    void End(bool change) {
        if (IsEnded) return;
        IsEnded = true;
        OnEnd(change);
        if (_endEvent) _endEvent(change);
    }
    void Update() { OnUpdate(); }
    void Stop() { OnStop(); }

    bool IsEnded = false;
    bool IsStarted = false;

protected:
    virtual void OnUpdate() {}
    virtual void OnEnd(bool /*change*/) {}
    virtual void OnStart() {}
    virtual void OnStop() {}

private:
    std::function<void(bool)> _endEvent;
};

class StateMachine {
public:
    using EndListener = std::function<void(bool change, State* state)>;

    State* CurrentState() const { return _current.get(); }
    std::shared_ptr<State> CurrentStatePtr() const { return _current; }
    void SetCurrentState(std::shared_ptr<State> state) { _current = std::move(state); }

    // Ends the running state (change true), then makes state current and starts it. Each call keeps the state it
    // works on alive to its end: a listener may start the next state from inside a hook, which drops the machine's
    // hold on the one whose hook is still running.
    void StartState(std::shared_ptr<State> state) {
        if (!state) throw std::invalid_argument("a state machine was asked to start no state");
        if (Running()) std::shared_ptr<State>(_current)->End(true);
        _current = state;
        state->Start([this](bool change) { EndStateCallback(change); });
    }
    void UpdateState() {
        if (Running()) std::shared_ptr<State>(_current)->Update();
    }
    void StopState() {
        if (Running()) std::shared_ptr<State>(_current)->Stop();
    }
    void EndState(bool change) {
        if (Running()) std::shared_ptr<State>(_current)->End(change);
    }

    // Listeners of every end, with its cause and the state that ended.
    std::vector<EndListener> OnEndStateEvent;

private:
    bool Running() const { return _current && !_current->IsEnded; }
    void EndStateCallback(bool change) {
        std::shared_ptr<State> ended = _current;
        auto listeners = OnEndStateEvent;
        for (auto& l : listeners) l(change, ended.get());
    }
    std::shared_ptr<State> _current;
};

}  // namespace Vexmor
