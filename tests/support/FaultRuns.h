#pragma once

// Runs a command with one kind of disk fault at each of its file
// operations in turn (tests/support/FaultInjection.h), for tests that must
// show a command never leaves half its work behind: in this process, where
// the command fails and cleans up (everyOperation), or in a child that is
// killed there, as SIGKILL would end it, to see what the next run finds
// (killedAtEachOperation).

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "fileio/IoError.h"
#include "state/Refusal.h"
#include "support/Cases.h"
#include "support/FaultInjection.h"

namespace zelko::test {

struct FaultCase : test::Labelled {
    int error;
    FaultInjection::Kind kind;
    // EINTR and short transfers are the system's normal behaviour: the
    // command must go through them and succeed.
    bool mustSucceed;
};

inline const FaultCase kFaultCases[] = {
    {"NoSpace", ENOSPC, FaultInjection::Kind::Error, false},
    {"IoError", EIO, FaultInjection::Kind::Error, false},
    {"AccessDenied", EACCES, FaultInjection::Kind::Error, false},
    {"Interrupted", EINTR, FaultInjection::Kind::Error, true},
    {"ShortTransfer", 0, FaultInjection::Kind::ShortTransfer, true},
};

// Runs `command` with the fault at every operation in turn, until a run
// ends before reaching it; `check` judges each run. Returns how many runs
// had the fault injected.
template <typename Command, typename Check>
long everyOperation(const FaultCase& fault, Command command, Check check) {
    long injected = 0;
    for (long at = 1; at < 100000; ++at) {
        bool failed = false;
        std::string what;
        {
            test::ScopedFault scope(at, fault.error, fault.kind);
            try {
                command();
            } catch (const IoError& error) {
                failed = true;
                what = error.what();
            } catch (const Refusal& refusal) {
                failed = true;
                what = refusal.what();
            }
            if (!FaultInjection::fired() && FaultInjection::operations() < at) {
                EXPECT_FALSE(failed) << "failed without a fault: " << what;
                break;
            }
        }
        injected += FaultInjection::fired() ? 1 : 0;
        if (fault.mustSucceed) {
            EXPECT_FALSE(failed) << "operation " << at << ": " << what;
        }
        check(at, failed);
    }
    return injected;
}

// Runs `command` in a forked child that ends at its file operation 1, 2,
// ... in turn, each time after `prepare()` has set the disk up again, and
// calls `next(at)` after each kill to judge what the run left there.
// Stops at the first run that ends on its own; returns how many were
// killed. A child that fails, or ends other than at the kill, fails the
// test and ends the loop: every later run would only end the same way.
template <typename Prepare, typename Command, typename Next>
int killedAtEachOperation(Prepare prepare, Command command, Next next) {
    int kills = 0;
    for (long at = 1; at < 10000; ++at) {
        prepare();
        const pid_t child = ::fork();
        if (child == 0) {
            FaultInjection::arm(at, 0, FaultInjection::Kind::Kill);
            try {
                command();
            } catch (...) {
                ::_exit(1);
            }
            ::_exit(0);
        }
        int status = 0;
        EXPECT_EQ(::waitpid(child, &status, 0), child) << "operation " << at;
        EXPECT_TRUE(WIFEXITED(status)) << "operation " << at << ": status " << status;
        if (!WIFEXITED(status) || WEXITSTATUS(status) == 0) {
            break;
        }
        EXPECT_EQ(WEXITSTATUS(status), FaultInjection::kKilledExitCode) << "operation " << at;
        if (WEXITSTATUS(status) != FaultInjection::kKilledExitCode) {
            break;
        }
        ++kills;
        next(at);
    }
    return kills;
}

}  // namespace zelko::test
