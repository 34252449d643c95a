/*
 * Keeps started routines in reusable records and resumes their coroutines when their waits come
 * due, and also runs timed calls and timed destruction. A co_await on a Wait reaches Schedule,
 * which files the coroutine in the frame, step or end-of-frame list; the matching pass hands due
 * entries to Resume, which calls Finish once the routine is over. Code run from here may start or
 * stop routines and add calls, so the lists can grow or move in the middle of a loop. For that
 * reason the loops go by index or over a list taken aside, and records are looked up again after a
 * resume.
 */
#include "engine/scene/RoutineScheduler.h"

#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"

namespace engine {

namespace detail {
void ScheduleWait(Routine::promise_type& p, std::coroutine_handle<> h, WaitKind kind, double value,
                  std::function<bool()> until) {
    // Start sets the scheduler on the outermost routine, and awaiting copies it with the record
    // number to an inner one, so an inner routine's waits are filed under the outer one's record.
    if (!p.scheduler) throw std::logic_error("a routine waited without being started");
    p.scheduler->Schedule(p.record, h, kind, value, std::move(until));
}
}  // namespace detail

namespace {
// The cast is unchecked, so h must come from a component. Handles given to DestroyLater may name
// objects and do not go through here.
Component* OwnerOf(Handle h) { return static_cast<Component*>(Tracked::Resolve(h)); }

std::string Describe(const std::exception_ptr& e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return fmt::format("{}: {}", typeid(ex).name(), ex.what());
    } catch (...) {
        return "unknown exception";
    }
}
}  // namespace

RoutineScheduler::~RoutineScheduler() {
    // Destroys suspended coroutines while the scheduler's members still exist, since destructors
    // of their local variables run at this point.
    for (Record& r : _records) r.root = Routine{};
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    // An empty or finished routine takes no record, and the handle returned for it is false.
    if (routine.Done()) return {};
    uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<uint32_t>(_records.size());
        _records.push_back(Record{});
    }
    Record& r = _records[index];
    r.owner = owner.GetHandle();
    r.root = std::move(routine);
    r.live = true;
    r.running = 0;
    r.stopRequested = false;
    auto h = r.root.Handle();
    h.promise().scheduler = this;
    h.promise().record = index;
    // Copied before the first run, which may already end the routine. In a new record 1 the handle
    // is {1, 1}; Finish then raises the generation to 2 and the handle reads as stopped.
    RoutineHandle handle{index, r.generation};
    // Both counts go up before Resume, because a routine that ends in its first run has them
    // lowered by Finish.
    ++owner._routineCount;
    ++_running;
    // A routine runs to its first wait inside the start call.
    Waiting first{index, r.generation, h, WaitKind::Frame, 0, 0, {}};
    // Goes round the wait lists, so the kind and times in first are not looked at. With an
    // inactive owner, Resume ends the routine before any of its body runs.
    Resume(first);
    return handle;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!IsRunning(handle)) return;
    Record& r = _records[handle.record];
    if (r.running > 0) {
        // It is on the stack right now: end it when it next suspends.
        r.stopRequested = true;
        return;
    }
    Finish(handle.record);
}

void RoutineScheduler::StopAll(Component& owner) {
    if (owner._routineCount == 0) return;
    Handle h = owner.GetHandle();
    // Routines that are executing are only marked by Stop and end at their next suspension; the
    // others end here.
    for (uint32_t i = 1; i < _records.size(); ++i)
        if (_records[i].live && _records[i].owner == h) Stop(RoutineHandle{i, _records[i].generation});
}

// A routine asked to stop counts as ended at once, even while its record is still live.
bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return handle.record > 0 && handle.record < _records.size() && _records[handle.record].live &&
           _records[handle.record].generation == handle.generation && !_records[handle.record].stopRequested;
}

void RoutineScheduler::Schedule(uint32_t record, std::coroutine_handle<> h, WaitKind kind, double value,
                                std::function<bool()> until) {
    if (record == 0 || record >= _records.size() || !_records[record].live) return;
    // The frame number is noted so that a frame wait or condition made in frame 10 is first
    // considered in frame 11.
    Waiting w{record, _records[record].generation, h, kind, 0, _world.Time().FrameCount(), std::move(until)};
    switch (kind) {
        case WaitKind::GameSeconds:
            // Deadlines are absolute: 0.5 seconds asked for at game time 12 come due at the first
            // frame pass with time 12.5 or more.
            w.until = _world.Time().Time() + value;
            break;
        case WaitKind::RealSeconds:
            w.until = _world.Time().UnscaledTime() + value;
            break;
        default:
            break;
    }
    if (kind == WaitKind::Step)
        _stepWaits.push_back(std::move(w));
    else if (kind == WaitKind::EndOfFrame)
        _endWaits.push_back(std::move(w));
    else
        _frameWaits.push_back(std::move(w));
}

void RoutineScheduler::Resume(const Waiting& w) {
    if (w.record >= _records.size()) return;
    Record& r = _records[w.record];
    if (!r.live || r.generation != w.generation) return;
    Component* owner = OwnerOf(r.owner);
    // Checked when the wait comes due, not when the owner changes: an owner deactivated and
    // activated again in between does not end the routine here.
    if (!owner || !owner->GetObject().ActiveInHierarchy() || owner->GetObject().IsDestroying()) {
        Finish(w.record);
        return;
    }
    // While this is above zero, Stop and Finish only set stopRequested, since destroying a
    // coroutine that is executing is undefined behaviour.
    ++r.running;
    w.h.resume();
    Record& after = _records[w.record];  // the list may have grown
    --after.running;
    // The outcome is read from the root, because w.h may be an inner routine that has ended and
    // been destroyed during the resume. An inner failure is rethrown in the awaiting routine and
    // arrives here only if nothing catches it.
    auto root = after.root.Handle();
    // Tested before done(), since a routine that failed is done as well and would otherwise end
    // without a report.
    if (root.promise().exception) {
        Report(after, root.promise().exception);
        Finish(w.record);
    } else if (root.done() || after.stopRequested) {
        Finish(w.record);
    }
}

void RoutineScheduler::Finish(uint32_t record) {
    Record& r = _records[record];
    if (!r.live) return;
    if (r.running > 0) {
        r.stopRequested = true;
        return;
    }
    r.live = false;
    if (Component* owner = OwnerOf(r.owner)) --owner->_routineCount;
    --_running;
    // Makes old handles and waits stale without searching the lists; ResumeList drops such waits
    // when it meets them.
    ++r.generation;
    // Held until the function returns: destructors in the coroutine may call back into the
    // scheduler and then find the record already free.
    Routine dying = std::move(r.root);  // destroyed after the record is consistent
    _free.push_back(record);
}

void RoutineScheduler::Report(const Record& r, const std::exception_ptr& e) {
    Component* owner = OwnerOf(r.owner);
    Log::Error("Routine of {} on '{}' failed: {}", owner ? owner->TypeName() : "?",
               owner ? owner->GetObject().Path() : "?", Describe(e));
}

double RoutineScheduler::Now(bool real) const { return real ? _world.Time().UnscaledTime() : _world.Time().Time(); }

bool RoutineScheduler::ReadyFrame(const Waiting& w) const {
    switch (w.kind) {
        case WaitKind::Frame:
            return _world.Time().FrameCount() > w.frame;
        case WaitKind::GameSeconds:
            return _world.Time().Time() >= w.until;
        case WaitKind::RealSeconds:
            return _world.Time().UnscaledTime() >= w.until;
        case WaitKind::Until: {
            if (_world.Time().FrameCount() <= w.frame) return false;
            try {
                // An empty condition counts as met.
                return !w.condition || w.condition();
            } catch (...) {
                return true;  // the routine resumes and meets the failure itself
            }
        }
        default:
            return true;
    }
}

// Resumes the due entries and keeps the rest. With A, B and C listed, A and C due, and A waiting
// again, the list ends as B followed by A's new wait.
void RoutineScheduler::ResumeList(std::vector<Waiting>& list, bool (RoutineScheduler::*ready)(const Waiting&) const) {
    // Waits added while resuming go to the next pass: take the list as it is now.
    std::vector<Waiting> now;
    now.swap(list);
    std::vector<Waiting> keep;
    for (size_t i = 0; i < now.size(); ++i) {
        const Waiting& w = now[i];
        // Also drops routines that an earlier entry of this same pass has stopped.
        if (w.record >= _records.size() || !_records[w.record].live || _records[w.record].generation != w.generation)
            continue;
        if ((this->*ready)(w))
            Resume(w);
        else
            keep.push_back(std::move(now[i]));
    }
    // Waits still pending go before those added during this pass, keeping their order.
    keep.insert(keep.end(), std::make_move_iterator(list.begin()), std::make_move_iterator(list.end()));
    list.swap(keep);
}

void RoutineScheduler::ResumeFrameWaits() { ResumeList(_frameWaits, &RoutineScheduler::ReadyFrame); }
void RoutineScheduler::ResumeStepWaits() { ResumeList(_stepWaits, &RoutineScheduler::ReadyAlways); }
void RoutineScheduler::ResumeEndOfFrameWaits() { ResumeList(_endWaits, &RoutineScheduler::ReadyAlways); }

void RoutineScheduler::Invoke(Component& owner, std::string name, float delay, std::function<void()> fn, float repeat,
                              bool real) {
    // A negative delay counts as zero. The due time and later checks use the same clock, chosen by
    // real.
    _calls.push_back(DelayedCall{owner.GetHandle(), std::move(name), Now(real) + std::max(0.0f, delay), repeat, real,
                                 std::move(fn)});
}

void RoutineScheduler::CancelInvoke(const Component& owner, std::string_view name) {
    Handle h = owner.GetHandle();
    // Marks calls without erasing them, as this may be called from a function that RunDelayedCalls
    // is running. A pending destruction is not an Invoke and stays.
    for (DelayedCall& c : _calls)
        if (c.owner == h && !c.destroy && (name.empty() || c.name == name)) c.cancelled = true;
}

bool RoutineScheduler::IsInvoking(const Component& owner, std::string_view name) const {
    Handle h = owner.GetHandle();
    // A one-time call is marked cancelled before its function runs, so from inside that function
    // it no longer counts.
    for (const DelayedCall& c : _calls)
        if (c.owner == h && !c.cancelled && !c.destroy && (name.empty() || c.name == name)) return true;
    return false;
}

void RoutineScheduler::DestroyLater(Handle target, float delay) {
    // Measured in game time; the owner field holds the thing to destroy.
    DelayedCall c{target, "", Now(false) + std::max(0.0f, delay), -1, false, {}};
    c.destroy = true;
    _calls.push_back(std::move(c));
}

void RoutineScheduler::RunDelayedCalls() {
    // Calls added during the pass wait for the next one, so a function that invokes itself with no
    // delay cannot loop here forever.
    size_t count = _calls.size();
    for (size_t i = 0; i < count && i < _calls.size(); ++i) {
        DelayedCall& c = _calls[i];
        if (c.cancelled) continue;
        Tracked* owner = Tracked::Resolve(c.owner);
        if (!owner) {
            c.cancelled = true;
            continue;
        }
        if (Now(c.real) < c.due) continue;
        if (c.destroy) {
            c.cancelled = true;
            if (auto* o = dynamic_cast<Object*>(owner))
                _world.Destroy(*o);
            else if (auto* comp = dynamic_cast<Component*>(owner))
                _world.Destroy(*comp);
            continue;
        }
        auto fn = c.fn;  // the call may add calls and move the list
        // Updated before the call, so the function can cancel its own repetition. The next time
        // counts from the due time, not from now: due at 1.0 with repeat 0.5 and run at 2.2, it is
        // next due at 1.5 and catches up by one run a pass.
        if (c.repeat > 0)
            c.due += std::max(c.repeat, 1e-4f);
        else
            c.cancelled = true;
        auto* comp = static_cast<Component*>(owner);
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Error("Delayed call '{}' of {} on '{}' failed: {}", _calls[i].name, comp->TypeName(),
                       comp->GetObject().Path(), e.what());
        }
    }
    // Erased after the loop so that indexes stay valid during it.
    std::erase_if(_calls, [](const DelayedCall& c) { return c.cancelled; });
}

}  // namespace engine
