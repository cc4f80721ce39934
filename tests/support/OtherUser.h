#pragma once

// Acting as another user, for tests of what one user's files can make a
// run of another's do. Only root can; the tests skip otherwise.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/Cli.h"
#include "support/TempFiles.h"

namespace zelko::test {

// An unprivileged user that owns nothing here (root acts as it).
constexpr const char* kOtherUser = "65534";

bool canActAsAnotherUser() {
    return ::geteuid() == 0 && std::system("command -v setpriv >/dev/null") == 0;
}

// Runs zelko-cli as kOtherUser; its errors go to errPath (a place that
// user may write).
CliOutcome runCliAsAnotherUser(const std::vector<std::string>& args, const std::string& errPath) {
    std::string command = std::string("setpriv --reuid=") + kOtherUser + " --regid=" + kOtherUser +
                          " --clear-groups '" + ZELKO_CLI_PATH + "'";
    for (const auto& arg : args) {
        command += " '" + arg + "'";
    }
    command += " 2>'" + errPath + "'";
    const int status = std::system(command.c_str());
    CliOutcome outcome;
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const auto err = readBytes(errPath);
    outcome.err.assign(err.begin(), err.end());
    ::unlink(errPath.c_str());
    return outcome;
}

// A folder of kOtherUser's own.
void giveToTheOtherUser(const TempDir& dir) {
    std::filesystem::permissions(dir.path(), std::filesystem::perms(0755));
    ASSERT_EQ(std::system(("chown -R " + std::string(kOtherUser) + ":" + kOtherUser + " '" +
                           dir.path() + "'")
                              .c_str()),
              0);
}

}  // namespace zelko::test
