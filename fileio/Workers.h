#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace zelko {

// Runs independent jobs 0 .. count-1 (one per piece) on the machine's cores,
// taken in index order. The calling thread only waits: progress and cancel
// stay on it, through the poll it passes to await(). Should a job fail, the
// jobs not yet started are skipped and the failure reaches the caller; on
// destruction the jobs still running are told to stop and are waited for,
// so nothing they use may be destroyed before this object.
class Workers {
public:
    // A job gives up half way through by throwing this once `stopping`
    // becomes true; its result then does not count.
    struct Abandoned {};
    using Job = std::function<void(std::size_t index, const std::atomic<bool>& stopping)>;
    using Poll = std::function<void()>;

    // Two where the machine has them: the work is one piece hashed per core,
    // and more threads than cores only share the same ones.
    static std::size_t defaultThreads();

    Workers(std::size_t count, Job job, std::size_t threads = defaultThreads());
    ~Workers();
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    // Waits until job `index` has finished, calling poll about ten times a
    // second and once before returning (poll may throw to stop everything).
    // Rethrows the job's exception, or, for a job that was abandoned or
    // skipped, the failure that stopped the jobs.
    void await(std::size_t index, const Poll& poll = {});
    // await() for every job in index order.
    void awaitAll(const Poll& poll = {});

private:
    enum class State { Waiting, Running, Done, Failed, Abandoned };
    void run();
    void stop();

    Job job_;
    std::vector<State> states_;
    std::vector<std::exception_ptr> errors_;
    std::exception_ptr firstError_;
    std::atomic<std::size_t> next_{0};
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::thread> threads_;
};

}  // namespace zelko
