#include "fileio/Workers.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

namespace zelko {
namespace {

// Spins until the jobs are told to stop, then gives up as a long job does.
void runUntilStopped(const std::atomic<bool>& stopping) {
    while (!stopping) {
        std::this_thread::yield();
    }
    throw Workers::Abandoned{};
}

TEST(WorkersTest, EveryJobRunsOnceWhateverTheThreads) {
    for (std::size_t threads : {1, 2, 5}) {
        std::vector<std::atomic<int>> runs(50);
        Workers workers(
            runs.size(), [&](std::size_t i, const std::atomic<bool>&) { ++runs[i]; }, threads);
        int polls = 0;
        workers.awaitAll([&] { ++polls; });
        for (const auto& count : runs) {
            EXPECT_EQ(count, 1) << threads << " threads";
        }
        // Once per job at least, so progress always sees each one end.
        EXPECT_GE(polls, 50);
    }
}

// A job given up half way has no result: asking for it must fail as the job
// that stopped everything failed, never return as if it had been done.
TEST(WorkersTest, AFailureReachesEveryJobNotDone) {
    Workers workers(
        4,
        [&](std::size_t i, const std::atomic<bool>& stopping) {
            if (i == 1) {
                // Fails once job 2 is surely running.
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                throw std::runtime_error("parte 2 ilegible");
            }
            if (i >= 2) {
                runUntilStopped(stopping);
            }
        },
        2);
    EXPECT_NO_THROW(workers.await(0));
    for (std::size_t i = 1; i < 4; ++i) {
        try {
            workers.await(i);
            ADD_FAILURE() << "job " << i << " counted as done";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "parte 2 ilegible") << "job " << i;
        }
    }
}

TEST(WorkersTest, ACancelFromThePollStopsAndWaitsForRunningJobs) {
    std::atomic<int> abandoned{0};
    {
        Workers workers(
            10,
            [&](std::size_t, const std::atomic<bool>& stopping) {
                try {
                    runUntilStopped(stopping);
                } catch (const Workers::Abandoned&) {
                    ++abandoned;
                    throw;
                }
            },
            2);
        EXPECT_THROW(workers.await(0, [] { throw std::runtime_error("cancelado"); }),
                     std::runtime_error);
    }
    // Both running jobs saw the stop and ended before the workers went;
    // the jobs never started were skipped.
    EXPECT_EQ(abandoned, 2);
}

}  // namespace
}  // namespace zelko
