/*
 * Holds suspended coroutines in three lists, one for each point of the frame that resumes them,
 * beside a list of timed calls. Started routines sit in numbered records that are used again, so
 * handles and waits carry a generation along with the number. When frame waits are resumed before
 * delayed calls run, as the phase notes ask, a call that a routine adds without delay runs in the
 * same frame.
 */
#pragma once
// Runs routines, delayed calls and delayed destruction on the world's clocks.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/scene/Routine.h"

namespace engine {

class Component;
class World;

class RoutineScheduler {
public:
    explicit RoutineScheduler(World& world) : _world(world) {}
    ~RoutineScheduler();

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(Component& owner);
    bool IsRunning(RoutineHandle handle) const;
    size_t RunningCount() const { return _running; }

    void Schedule(uint32_t record, std::coroutine_handle<> h, WaitKind kind, double value, std::function<bool()> until);
    // Phase 4: frame waits, game and real seconds, conditions.
    void ResumeFrameWaits();
    // Phase 3, after each step.
    void ResumeStepWaits();
    // Phase 7, after drawing.
    void ResumeEndOfFrameWaits();

    void Invoke(Component& owner, std::string name, float delay, std::function<void()> fn, float repeat, bool real);
    // An empty name cancels all of the owner's calls.
    void CancelInvoke(const Component& owner, std::string_view name);
    bool IsInvoking(const Component& owner, std::string_view name) const;
    // The target may be an object or a component; if it is gone by then, nothing happens.
    void DestroyLater(Handle target, float delay);
    // Phase 4, after routines.
    void RunDelayedCalls();

private:
    struct Record {
        Handle owner;
        Routine root;
        // Raised each time a routine in this record ends.
        uint32_t generation = 1;
        bool live = false;
        // Above zero while the coroutine is executing and must not be destroyed.
        int running = 0;
        bool stopRequested = false;
    };
    struct Waiting {
        uint32_t record;
        uint32_t generation;
        // Not owned, and possibly an inner routine's; resume it only after the record and
        // generation have been checked.
        std::coroutine_handle<> h;
        WaitKind kind;
        // Used by the two kinds of seconds, on their own clocks; otherwise 0.
        double until;
        int64_t frame;
        std::function<bool()> condition;
    };
    struct DelayedCall {
        Handle owner;
        std::string name;
        double due;
        // Zero or less means the call runs once.
        float repeat;
        bool real;
        std::function<void()> fn;
        bool cancelled = false;
        bool destroy = false;  // a delayed Destroy of owner
    };

    void Resume(const Waiting& w);
    void Finish(uint32_t record);
    void ResumeList(std::vector<Waiting>& list, bool (RoutineScheduler::*ready)(const Waiting&) const);
    bool ReadyFrame(const Waiting& w) const;
    bool ReadyAlways(const Waiting&) const { return true; }
    void Report(const Record& r, const std::exception_ptr& e);
    double Now(bool real) const;

    World& _world;
    std::vector<Record> _records = std::vector<Record>(1);  // record 0 is none
    std::vector<uint32_t> _free;
    size_t _running = 0;
    std::vector<Waiting> _frameWaits, _stepWaits, _endWaits;
    std::vector<DelayedCall> _calls;
};

}  // namespace engine
