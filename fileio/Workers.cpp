#include "fileio/Workers.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace zelko {

std::size_t Workers::defaultThreads() {
    return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 2);
}

Workers::Workers(std::size_t count, Job job, std::size_t threads)
    : job_(std::move(job)), states_(count, State::Waiting), errors_(count) {
    threads = std::min(std::max<std::size_t>(threads, 1), count);
    threads_.reserve(threads);
    try {
        for (std::size_t t = 0; t < threads; ++t) {
            threads_.emplace_back([this] { run(); });
        }
    } catch (...) {
        stop();
        for (auto& thread : threads_) {
            thread.join();
        }
        throw;
    }
}

Workers::~Workers() {
    stop();
    for (auto& thread : threads_) {
        thread.join();
    }
}

void Workers::stop() {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    changed_.notify_all();
}

void Workers::run() {
    for (;;) {
        const std::size_t i = next_.fetch_add(1);
        if (i >= states_.size() || stopping_) {
            return;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            states_[i] = State::Running;
        }
        State outcome = State::Done;
        std::exception_ptr error;
        try {
            job_(i, stopping_);
        } catch (const Abandoned&) {
            outcome = State::Abandoned;
        } catch (...) {
            outcome = State::Failed;
            error = std::current_exception();
        }
        std::lock_guard<std::mutex> lock(mutex_);
        states_[i] = outcome;
        if (error) {
            errors_[i] = error;
            if (!firstError_) {
                firstError_ = error;
            }
            stopping_ = true;
        }
        changed_.notify_all();
    }
}

void Workers::await(std::size_t index, const Poll& poll) {
    std::unique_lock<std::mutex> lock(mutex_);
    auto settled = [&] {
        const State state = states_[index];
        return state == State::Done || state == State::Failed || state == State::Abandoned ||
               (stopping_ && state == State::Waiting);
    };
    while (!settled()) {
        changed_.wait_for(lock, std::chrono::milliseconds(100));
        if (poll) {
            lock.unlock();
            poll();
            lock.lock();
        }
    }
    const State state = states_[index];
    std::exception_ptr error = state == State::Failed ? errors_[index] : firstError_;
    lock.unlock();
    if (poll) {
        poll();
    }
    if (state == State::Done) {
        return;
    }
    if (error) {
        std::rethrow_exception(error);
    }
    // Only a caller's stop leaves a job undone without a failure, and the
    // caller is the one waiting here: this is never reached while it waits.
    // A message for developers: not texts.
    throw std::logic_error("Workers: a job was skipped without a failure");
}

void Workers::awaitAll(const Poll& poll) {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        await(i, poll);
    }
}

}  // namespace zelko
