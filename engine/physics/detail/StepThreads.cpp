// The world's step threads: tasks taken in turn by whichever thread is free.

#include "engine/physics/detail/StepThreads.h"

#include <algorithm>

namespace engine::detail {

int StepThreads::DefaultThreads() {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 1, 4);
}

StepThreads::~StepThreads() { StopWorkers(); }

void StepThreads::SetThreads(int threads) {
    threads = std::max(1, threads);
    if (threads == _threads) return;
    StopWorkers();
    _threads = threads;
}

void StepThreads::StopWorkers() {
    {
        const std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_all();
    for (std::thread& worker : _workers) worker.join();
    _workers.clear();
    _stop = false;
}

void StepThreads::Drain(size_t worker) {
    for (size_t t = _next.fetch_add(1); t < _count; t = _next.fetch_add(1)) {
        _call(_task, worker, t);
        if (_unfinished.fetch_sub(1) == 1) {
            const std::lock_guard lock(_mutex);
            _done.notify_all();
        }
    }
}

void StepThreads::RunTasks(size_t count, void* task, Call call) {
    if (count == 0) return;
    _task = task;
    _call = call;
    _count = count;
    _next = 0;
    _unfinished = count;
    if (_threads == 1 || count == 1) {
        Drain(0);
        return;
    }
    const size_t workers = std::min(static_cast<size_t>(_threads - 1), count - 1);
    while (_workers.size() < workers) {
        const size_t number = _workers.size() + 1;
        _workers.emplace_back([this, number, round = _round] { Work(number, round); });
    }
    {
        const std::lock_guard lock(_mutex);
        ++_round;
        _open = true;
    }
    _wake.notify_all();
    Drain(0);
    // Waits for the tasks taken, not for every worker: on a busy machine one may wake only after the others have
    // done everything. Once the round is closed a late one takes nothing, so only those already inside are waited
    // for.
    std::unique_lock lock(_mutex);
    _done.wait(lock, [&] { return _unfinished == 0; });
    _open = false;
    _done.wait(lock, [&] { return _inside == 0; });
}

void StepThreads::Work(size_t worker, uint64_t seen) {
    for (;;) {
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [&] { return _stop || _round != seen; });
            if (_stop) return;
            seen = _round;
            if (!_open) continue;
            ++_inside;
        }
        Drain(worker);
        const std::lock_guard lock(_mutex);
        if (--_inside == 0) _done.notify_all();
    }
}

}  // namespace engine::detail
