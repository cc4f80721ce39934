#pragma once

// Runs the terminal tool (zelko-cli) from a test. The test's target defines
// ZELKO_CLI_PATH and depends on zelko-cli.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/TempFiles.h"

extern char** environ;

namespace zelko::test {

struct CliOutcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Starts zelko-cli with these arguments and extra environment variables,
// its output and errors going to the two files.
inline pid_t spawnCli(const std::vector<std::string>& args,
                      const std::vector<std::string>& extraEnv, const std::string& outPath,
                      const std::string& errPath) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::vector<char*> argv{const_cast<char*>(ZELKO_CLI_PATH)};
    for (const auto& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<std::string> env = extraEnv;
    for (char** e = environ; *e; ++e) {
        env.emplace_back(*e);
    }
    std::vector<char*> envp;
    for (auto& e : env) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, ZELKO_CLI_PATH, &actions, nullptr, argv.data(), envp.data()) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Waits for a started zelko-cli; -1 when it did not exit on its own.
inline int exitCodeOf(pid_t pid) {
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) {
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs zelko-cli with these arguments and collects what it printed; the
// two transcripts are kept next to `scratch`, never in it.
inline CliOutcome runCli(const std::vector<std::string>& args, const TempDir& scratch,
                         const std::vector<std::string>& extraEnv = {}) {
    const std::string outPath = scratch.path() + ".out";
    const std::string errPath = scratch.path() + ".err";
    CliOutcome outcome;
    outcome.exitCode = exitCodeOf(spawnCli(args, extraEnv, outPath, errPath));
    auto text = [](const std::string& path) {
        auto bytes = readBytes(path);
        ::unlink(path.c_str());
        return std::string(bytes.begin(), bytes.end());
    };
    outcome.out = text(outPath);
    outcome.err = text(errPath);
    return outcome;
}

}  // namespace zelko::test
