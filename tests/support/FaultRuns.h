#pragma once

// Runs a command with one kind of disk fault at each of its file
// operations in turn (tests/support/FaultInjection.h), for tests that must
// show a command never leaves half its work behind.

#include <gtest/gtest.h>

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

}  // namespace zelko::test
