#pragma once
// The world's own threads, for the parts of a step that split into tasks independent of one another: the solve of
// separate islands (SolverThreads) and the contacts of pairs that keep to their own manifold (StepDispatcher).
//
// Bullet's threaded world and solvers need a Bullet built with thread support, and the one the game links is not:
// its default task scheduler cannot be made, its parallel loops run on the calling thread and its locks do
// nothing. So no Bullet task scheduler is set (nor any other process-wide state); each world keeps threads of its
// own, made on first need, so that the many small worlds of tools and tests start none.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::detail {

class StepThreads {
public:
    // The cores less one, which the frame loop and the machine's other work keep, and at most four.
    static int DefaultThreads();

    StepThreads() = default;
    ~StepThreads();
    StepThreads(const StepThreads&) = delete;
    StepThreads& operator=(const StepThreads&) = delete;

    // Threads working, the calling one included; 1 does everything on the calling thread.
    void SetThreads(int threads);
    int Threads() const { return _threads; }

    // Calls task(worker, index) once for every index below count, each taken by whichever thread is free, and returns
    // when all are done. The calling thread is worker 0; the others are numbered up to Threads() - 1, each always on
    // the same thread, so that a worker may keep things of its own by its number.
    template <class Task>
    void Run(size_t count, Task& task) {
        RunTasks(count, &task, [](void* t, size_t worker, size_t index) { (*static_cast<Task*>(t))(worker, index); });
    }

private:
    using Call = void (*)(void* task, size_t worker, size_t index);
    void RunTasks(size_t count, void* task, Call call);
    // Takes tasks until none is left.
    void Drain(size_t worker);
    // A worker made during a round starts as having seen the one before it.
    void Work(size_t worker, uint64_t seen);
    void StopWorkers();

    int _threads = 1;

    // The round being run, read by every worker.
    void* _task = nullptr;
    Call _call = nullptr;
    size_t _count = 0;
    std::atomic<size_t> _next{0};
    std::atomic<size_t> _unfinished{0};

    std::vector<std::thread> _workers;
    std::mutex _mutex;
    std::condition_variable _wake, _done;
    uint64_t _round = 0;
    // The round still hands out tasks; workers taking part in it.
    bool _open = false;
    size_t _inside = 0;
    bool _stop = false;
};

}  // namespace engine::detail
