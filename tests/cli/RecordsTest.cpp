// What a killed run's record and the set's lock can make zelko-cli do when
// they were planted: by an archive unpacked among the user's files, by
// another user of a shared folder, or copied from another folder. A record
// that cannot be shown to be this user's, of this folder and of its run
// changes no file; info never changes one; and a wait for another run can
// be seen and stopped.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

#include "fileio/RunRecord.h"
#include "fileio/SetLock.h"
#include "support/Cases.h"
#include "support/Cli.h"
#include "support/FolderSnapshot.h"
#include "support/OtherUser.h"
#include "support/SmallTmpfs.h"
#include "support/TempFiles.h"

namespace zelko {
namespace {

// zelko-cli speaks the language the environment asks for; these tests
// compare its Spanish, the C locale's, whoever runs them.
[[maybe_unused]] const bool kToolSpeaksSpanish = ::setenv("LC_ALL", "C.UTF-8", 1) == 0;

using test::CliOutcome;
using test::runCli;
using test::TempDir;

constexpr std::int64_t kSize = 3000;

std::string hex(const std::string& text) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (const unsigned char c : text) {
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return out;
}

std::uint64_t inodeOf(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// The record a run in `folder` would have written for set `f`, removing
// `final` (an older file that no new one replaces) once the swap is done:
// right in every way but those a case changes.
RunRecord recordRemoving(const std::string& folder, const std::string& final,
                         const std::string& stampedFrom) {
    RunRecord record;
    record.runId = "plantedrun01";
    record.owner = ::geteuid();
    struct stat st;
    ::stat(folder.c_str(), &st);
    record.folderDevice = st.st_dev;
    record.folderInode = st.st_ino;
    record.setName = "f";
    record.temporaries = {{1, std::nullopt}};
    record.older = {{final, stampAt(stampedFrom).value_or(FileStamp{}), 1, FileStamp{}}};
    record.swapping = true;
    return record;
}

void writeText(const std::string& path, const std::string& text) {
    test::writeBytes(path, std::vector<char>(text.begin(), text.end()));
}

std::string todaysRecordName() {
    return ".zelko-run-" + SetLock::hashOf("f");
}

// The folder: the file `f`, its own set of 3 pieces, and a file of the
// user's beside them.
struct Folder {
    TempDir dir;
    std::vector<char> data = test::patternBytes(kSize, 5);
    Folder() {
        test::writeBytes(dir.file("f"), data);
        EXPECT_EQ(runCli({"dividir", dir.file("f"), "-t", "1000", "-q"}, dir).exitCode, 0);
        writeText(dir.file("important.txt"), "mis notas");
    }
};

struct PlantedCase : test::Labelled {
    // Plants the record in the folder; returns the path the message must
    // name (empty: none to name).
    std::function<std::string(Folder&)> plant;
};

const PlantedCase kPlanted[] = {
    // Records in the form the program wrote before records were checked.
    {"OldFormTemporaryLine",
     [](Folder& f) {
         writeText(f.dir.file(todaysRecordName()),
                   "zelko-run 1 66\nt " + hex("important.txt") + "\n");
         return f.dir.file(todaysRecordName());
     }},
    {"OldFormRenameIn",
     [](Folder& f) {
         writeText(f.dir.file(todaysRecordName()),
                   "zelko-run 1 66\nn " + hex("f001-3") + " " + hex("important.txt") + " " +
                       std::to_string(inodeOf(f.dir.file("f001-3"))) + "\ns\n");
         return f.dir.file(todaysRecordName());
     }},
    {"OldFormMovedAsideAndDone",
     [](Folder& f) {
         writeText(f.dir.file(todaysRecordName()), "zelko-run 1 66\na " + hex("important.txt") +
                                                       " " + hex("f002-3") + " 0\ns\nd\n");
         return f.dir.file(todaysRecordName());
     }},
    // Well-formed records that fail one check each.
    {"NamesAFileOutsideTheSet",
     [](Folder& f) {
         const RunRecord r =
             recordRemoving(f.dir.path(), "important.txt", f.dir.file("important.txt"));
         const std::string path = f.dir.file(RunRecord::fileName("f", r.runId));
         writeText(path, r.text());
         return path;
     }},
    {"IsALink",
     [](Folder& f) {
         static TempDir elsewhere;
         const RunRecord r = recordRemoving(f.dir.path(), "f001-3", f.dir.file("f001-3"));
         const std::string path = f.dir.file(RunRecord::fileName("f", r.runId));
         writeText(elsewhere.file("record"), r.text());
         std::filesystem::create_symlink(elsewhere.file("record"), path);
         return path;
     }},
    {"HasASecondName",
     [](Folder& f) {
         const RunRecord r = recordRemoving(f.dir.path(), "f001-3", f.dir.file("f001-3"));
         const std::string path = f.dir.file(RunRecord::fileName("f", r.runId));
         writeText(path, r.text());
         std::filesystem::create_hard_link(path, f.dir.file("copia"));
         return path;
     }},
    {"OfAnotherRunsName",
     [](Folder& f) {
         const RunRecord r = recordRemoving(f.dir.path(), "f001-3", f.dir.file("f001-3"));
         const std::string path = f.dir.file(RunRecord::fileName("f", "otherrun0001"));
         writeText(path, r.text());
         return path;
     }},
    // A record of a run killed in another folder, brought here with its
    // set by tar: it names the same pieces, of that other folder.
    {"UnpackedFromATar",
     [](Folder& f) {
         TempDir staging;
         test::writeBytes(staging.file("f"), f.data);
         EXPECT_EQ(runCli({"dividir", staging.file("f"), "-t", "1000", "-q"}, staging).exitCode, 0);
         const RunRecord r = recordRemoving(staging.path(), "f001-3", staging.file("f001-3"));
         writeText(staging.file(RunRecord::fileName("f", r.runId)), r.text());
         writeText(staging.file(todaysRecordName()),
                   "zelko-run 1 66\nt " + hex("important.txt") + "\n");
         const std::string tar = staging.path() + ".tar";
         EXPECT_EQ(std::system(("tar -C '" + staging.path() + "' -cf '" + tar + "' . && tar -C '" +
                                f.dir.path() + "' -xf '" + tar + "'")
                                   .c_str()),
                   0);
         std::filesystem::remove(tar);
         return f.dir.file(RunRecord::fileName("f", r.runId));
     }},
};

struct Command : test::Labelled {
    // "@NAME" stands for the file NAME of the folder, "@out" for another.
    std::vector<std::string> args;
    // The command rewrites the set's pieces (with the same bytes).
    bool rewritesPieces;

    std::vector<std::string> in(const TempDir& dir, const TempDir& out) const {
        std::vector<std::string> real;
        for (const std::string& arg : args) {
            real.push_back(arg == "@out"   ? out.path()
                           : arg[0] == '@' ? dir.file(arg.substr(1))
                                           : arg);
        }
        return real;
    }
};

class PlantedRecords : public ::testing::TestWithParam<std::tuple<PlantedCase, Command>> {};

// The record is named, every file of the folder stays byte for byte and
// inode for inode (a split's own pieces aside, which it writes again), and
// the command still does its work.
TEST_P(PlantedRecords, ChangeNoFileAndAreNamed) {
    const auto& [planted, command] = GetParam();
    Folder f;
    const std::string named = planted.plant(f);
    TempDir out;
    const std::vector<std::string> args = command.in(f.dir, out);
    test::FolderSnapshot before = test::snapshotOf(f.dir.path());
    const CliOutcome outcome = runCli(args, f.dir);
    test::FolderSnapshot after = test::snapshotOf(f.dir.path());
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    if (command.rewritesPieces) {
        for (const std::string piece : {"f001-3", "f002-3", "f003-3"}) {
            EXPECT_EQ(after[piece].bytes, before[piece].bytes);
            after[piece].inode = before[piece].inode;
        }
    }
    EXPECT_TRUE(before == after) << test::differences(before, after) << "\n" << outcome.err;
    EXPECT_NE(outcome.err.find(named), std::string::npos) << outcome.err;
    EXPECT_NE(outcome.err.find("no se ha tocado ningún fichero"), std::string::npos) << outcome.err;
}

INSTANTIATE_TEST_SUITE_P(
    Records, PlantedRecords,
    ::testing::Combine(
        ::testing::ValuesIn(kPlanted),
        ::testing::Values(Command{"Info", {"info", "@f002-3"}, false},
                          Command{"Join", {"juntar", "@f002-3", "-d", "@out"}, false},
                          Command{"Split", {"dividir", "@f", "-t", "1000", "-q"}, true})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).label) + std::get<1>(info.param).label;
    });

// Another set's lock file, held by a run of an older version: a record of
// this set that names it (as the old form could) never takes it away.
TEST(PlantedRecordsTest, AnotherSetsLockStaysWhileItIsHeld) {
    Folder f;
    const std::string lock = f.dir.file(SetLock::fileName("g"));
    writeText(lock, "");
    const int held = ::open(lock.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    writeText(f.dir.file(todaysRecordName()),
              "zelko-run 1 66\nt " + hex(SetLock::fileName("g")) + "\n");
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"info", f.dir.file("f001-3")}, {"dividir", f.dir.file("f"), "-t", "1000", "-q"}}) {
        runCli(args, f.dir);
        EXPECT_TRUE(std::filesystem::exists(lock)) << args[0];
    }
    ::close(held);
}

// A lock file a killed run left: info, which only reads, leaves it as it
// found it (the next split or join clears it).
TEST(PlantedRecordsTest, InfoLeavesALockFileItDidNotMake) {
    Folder f;
    writeText(f.dir.file(SetLock::fileName("f")), "");
    const test::FolderSnapshot before = test::snapshotOf(f.dir.path());
    EXPECT_EQ(runCli({"info", f.dir.file("f002-3")}, f.dir).exitCode, 0);
    const test::FolderSnapshot after = test::snapshotOf(f.dir.path());
    EXPECT_TRUE(before == after) << test::differences(before, after);
}

// In a shared folder with the sticky bit (as /tmp), one user's record never
// makes another user's run, nor root's, touch a file.
TEST(PlantedRecordsTest, AnotherUsersRecordInASharedFolderChangesNothing) {
    if (!test::canActAsAnotherUser()) {
        GTEST_SKIP() << "acting as another user needs root and setpriv";
    }
    Folder f;
    std::filesystem::remove(f.dir.file("f"));
    std::filesystem::permissions(f.dir.path(), std::filesystem::perms(01777));
    // The victim's set and notes; the record is the other user's.
    ASSERT_EQ(std::system(("chown " + std::string(test::kOtherUser) + " '" + f.dir.path() +
                           "'/f00* '" + f.dir.path() + "/important.txt'")
                              .c_str()),
              0);
    RunRecord r = recordRemoving(f.dir.path(), "f001-3", f.dir.file("f001-3"));
    r.owner = std::stoul(test::kOtherUser);
    const std::string path = f.dir.file(RunRecord::fileName("f", r.runId));
    writeText(path, r.text());
    writeText(f.dir.file(todaysRecordName()), "zelko-run 1 66\nt " + hex("important.txt") + "\n");
    for (const std::string& record : {path, f.dir.file(todaysRecordName())}) {
        ASSERT_EQ(::chown(record.c_str(), 65533, 65533), 0);
    }
    const test::FolderSnapshot before = test::snapshotOf(f.dir.path());
    const test::CliOutcome asVictim =
        test::runCliAsAnotherUser({"info", f.dir.file("f002-3")}, "/tmp/zelko-victim.err");
    EXPECT_EQ(asVictim.exitCode, 0) << asVictim.err;
    EXPECT_NE(asVictim.err.find(path), std::string::npos) << asVictim.err;
    TempDir out;
    EXPECT_EQ(runCli({"info", f.dir.file("f002-3")}, out).exitCode, 0);
    EXPECT_EQ(runCli({"juntar", f.dir.file("f002-3"), "-d", out.path()}, out).exitCode, 0);
    const test::FolderSnapshot after = test::snapshotOf(f.dir.path());
    EXPECT_TRUE(before == after) << test::differences(before, after);
}

// A set's lock is its folder's flock: whatever has the name an older
// version gave its lock file is passed over, and left as it is.
struct InTheWay : test::Labelled {
    std::function<void(const std::string& path)> make;
};

class OlderLockName : public ::testing::TestWithParam<std::tuple<InTheWay, Command>> {};

TEST_P(OlderLockName, IsPassedOverAndLeftAsItWas) {
    const auto& [way, command] = GetParam();
    Folder f;
    const std::string lock = f.dir.file(SetLock::fileName("f"));
    way.make(lock);
    TempDir out;
    const std::vector<std::string> args = command.in(f.dir, out);
    test::FolderSnapshot before = test::snapshotOf(f.dir.path());
    const CliOutcome outcome = runCli(args, f.dir);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    test::FolderSnapshot after = test::snapshotOf(f.dir.path());
    if (command.rewritesPieces) {
        for (const std::string piece : {"f001-3", "f002-3", "f003-3"}) {
            EXPECT_EQ(after[piece].bytes, before[piece].bytes);
            after[piece].inode = before[piece].inode;
        }
    }
    EXPECT_TRUE(before == after) << test::differences(before, after);
}

INSTANTIATE_TEST_SUITE_P(
    Locks, OlderLockName,
    ::testing::Combine(
        ::testing::Values(
            InTheWay{"Link",
                     [](const std::string& path) {
                         std::filesystem::create_symlink("important.txt", path);
                     }},
            InTheWay{"Fifo", [](const std::string& path) { ::mkfifo(path.c_str(), 0600); }},
            InTheWay{"Folder",
                     [](const std::string& path) { std::filesystem::create_directory(path); }}),
        ::testing::Values(Command{"Info", {"info", "@f002-3"}, false},
                          Command{"Join", {"juntar", "@f002-3", "-d", "@out"}, false},
                          Command{"Split", {"dividir", "@f", "-t", "1000", "-q"}, true})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).label) + std::get<1>(info.param).label;
    });

// Our own older version's lock file, left by a run killed as it let go:
// the next run that holds the folder alone removes it.
TEST(OlderLockNameTest, OurOwnLeftoverGoesWithTheNextSplit) {
    Folder f;
    const std::string lock = f.dir.file(SetLock::fileName("f"));
    writeText(lock, "");
    EXPECT_EQ(runCli({"dividir", f.dir.file("f"), "-t", "1000", "-q"}, f.dir).exitCode, 0);
    EXPECT_FALSE(std::filesystem::exists(lock));
}

// In a shared folder with the sticky bit (as /tmp) another user made the
// lock file of this user's set before this user came: every command of
// this user on the set does its work, and the file stays as it was.
TEST(OlderLockNameTest, AnotherUsersLockFileInASharedFolderStopsNothing) {
    if (!test::canActAsAnotherUser()) {
        GTEST_SKIP() << "acting as another user needs root and setpriv";
    }
    struct Case : test::Labelled {
        std::vector<std::string> args;
        // The output it writes, in the shared folder or in `out`.
        std::string output;
        bool inOut;
    };
    const Case cases[] = {
        {"Info", {"info", "@f002-3"}, "", false},
        {"JoinUnderAnotherName", {"juntar", "@f002-3", "-o", "g"}, "g", false},
        {"JoinElsewhere", {"juntar", "@f002-3", "-d", "@out"}, "f", true},
        {"Split", {"dividir", "@f", "-t", "1000", "-q"}, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Folder f;
        std::filesystem::permissions(f.dir.path(), std::filesystem::perms(01777));
        const std::string lock = f.dir.file(SetLock::fileName("f"));
        const std::string other = std::string(test::kOtherUser);
        ASSERT_EQ(std::system(("setpriv --reuid=" + other + " --regid=" + other +
                               " --clear-groups sh -c 'printf planted > \"" + lock + "\"'")
                                  .c_str()),
                  0);
        struct stat planted;
        ASSERT_EQ(::lstat(lock.c_str(), &planted), 0);
        ASSERT_EQ(planted.st_uid, std::stoul(other));
        TempDir out;
        const Command command{c.label, c.args, false};
        const CliOutcome outcome = runCli(command.in(f.dir, out), f.dir);
        EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
        EXPECT_EQ(outcome.err.find(lock), std::string::npos) << outcome.err;
        if (!c.output.empty()) {
            EXPECT_EQ(test::readBytes(c.inOut ? out.file(c.output) : f.dir.file(c.output)), f.data);
        }
        struct stat now;
        ASSERT_EQ(::lstat(lock.c_str(), &now), 0);
        EXPECT_EQ(now.st_ino, planted.st_ino);
        EXPECT_EQ(now.st_uid, planted.st_uid);
        EXPECT_EQ(now.st_mtim.tv_nsec, planted.st_mtim.tv_nsec);
        EXPECT_EQ(test::readBytes(lock), std::vector<char>({'p', 'l', 'a', 'n', 't', 'e', 'd'}));
    }
}

// No lock file is ever made: a run killed at any point leaves none, and a
// later run refused (its output is there) leaves none either.
TEST(OlderLockNameTest, NoLockFileIsLeftByAKilledOrARefusedRun) {
    Folder f;
    const pid_t split = test::spawnCli({"dividir", f.dir.file("f"), "-t", "1000", "-q"},
                                       {"ZELKO_CLI_TEST_DELAY_MS=200"}, "/dev/null", "/dev/null");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ::kill(split, SIGKILL);
    test::exitCodeOf(split);
    const CliOutcome refused = runCli({"juntar", f.dir.file("f002-3")}, f.dir);
    EXPECT_NE(refused.exitCode, 0) << refused.err;
    for (const std::string& name : f.dir.names()) {
        EXPECT_NE(name.rfind(".zelko-lock-", 0), 0U) << name;
    }
}

// A run of this user's killed on a disk that is read-only now (mounted
// so to be copied from, or gone read-only on an error) left its hidden file
// and record: the set is read and joined elsewhere all the same, the
// record named and left.
TEST(ReadOnlyFolderTest, ALeftoverRecordDoesNotStopAJoinElsewhere) {
    test::SmallTmpfs disk(1 << 20);
    if (!disk.mounted()) {
        GTEST_SKIP() << disk.reason();
    }
    const std::vector<char> data = test::patternBytes(kSize, 5);
    test::writeBytes(disk.dir() + "f", data);
    TempDir scratch;
    ASSERT_EQ(runCli({"dividir", disk.dir() + "f", "-t", "1000", "-q"}, scratch).exitCode, 0);
    RunRecord r;
    r.runId = RunRecord::newRunId();
    r.owner = ::geteuid();
    struct stat st;
    ASSERT_EQ(::stat(disk.dir().c_str(), &st), 0);
    r.folderDevice = st.st_dev;
    r.folderInode = st.st_ino;
    r.setName = "f";
    r.temporaries = {{1, std::nullopt}};
    const std::string record = disk.dir() + RunRecord::fileName("f", r.runId);
    writeText(record, r.text());
    writeText(disk.dir() + r.hiddenName(1), "a medias");
    std::filesystem::remove(disk.dir() + "f");
    if (::mount(nullptr, disk.dir().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
        GTEST_SKIP() << "cannot remount the tmpfs read-only: " << std::strerror(errno);
    }
    const test::FolderSnapshot before = test::snapshotOf(disk.dir());
    const CliOutcome info = runCli({"info", disk.dir() + "f002-3"}, scratch);
    EXPECT_EQ(info.exitCode, 0) << info.err;
    TempDir out;
    const CliOutcome join = runCli({"juntar", disk.dir() + "f002-3", "-d", out.path()}, scratch);
    EXPECT_EQ(join.exitCode, 0) << join.err;
    EXPECT_EQ(test::readBytes(out.file("f")), data);
    EXPECT_NE(join.err.find(record), std::string::npos) << join.err;
    EXPECT_EQ(join.err.find("No se puede"), std::string::npos) << join.err;
    const test::FolderSnapshot after = test::snapshotOf(disk.dir());
    EXPECT_TRUE(before == after) << test::differences(before, after);
}

// Whether process `pid` has a handler of its own for `signal` (its SigCgt
// mask in /proc).
bool catches(pid_t pid, int signal) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("SigCgt:", 0) == 0) {
            const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
            return ((mask >> (signal - 1)) & 1U) != 0;
        }
    }
    return false;
}

// Started while another run holds the set: the command waits, and a signal
// ends the wait with the signal's exit code and nothing changed.
class LockWaits : public ::testing::TestWithParam<std::tuple<int, Command>> {};

TEST_P(LockWaits, EndOnASignalWithNothingChanged) {
    const auto& [signal, command] = GetParam();
    Folder f;
    TempDir out;
    const std::vector<std::string> args = command.in(f.dir, out);
    const test::FolderSnapshot before = test::snapshotOf(f.dir.path());
    int code = -1;
    {
        const SetLock held(f.dir.dir(), "f", SetLock::Mode::Exclusive);
        const pid_t pid = test::spawnCli(args, {}, "/dev/null", "/dev/null");
        // The signal goes once the command has its handlers in place: a slower
        // start (a sanitizer's, on a busy machine) would otherwise meet the
        // signal's default action. Then it has time to reach the lock.
        for (int i = 0; i < 200 && !catches(pid, signal); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, WNOHANG), 0) << "the command did not wait";
        ::kill(pid, signal);
        code = test::exitCodeOf(pid);
    }
    EXPECT_EQ(code, 128 + signal);
    test::FolderSnapshot after = test::snapshotOf(f.dir.path());
    after.erase(SetLock::fileName("f"));
    EXPECT_TRUE(before == after) << test::differences(before, after);
    EXPECT_TRUE(out.names().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Signals, LockWaits,
    ::testing::Combine(::testing::Values(SIGINT, SIGTERM, SIGHUP),
                       ::testing::Values(Command{"Info", {"info", "@f002-3"}, false},
                                         Command{
                                             "Join", {"juntar", "@f002-3", "-d", "@out"}, false},
                                         Command{"Split", {"dividir", "@f", "-t", "1000"}, true})),
    [](const auto& info) {
        const int s = std::get<0>(info.param);
        return std::string(s == SIGINT    ? "Interrupt"
                           : s == SIGTERM ? "Terminate"
                                          : "HangUp") +
               std::get<1>(info.param).label;
    });

// On a terminal the progress line says what the command waits for.
TEST(LockWaitsTest, TheTerminalSaysWhatItWaitsFor) {
    Folder f;
    const std::string log = f.dir.path() + ".typescript";
    pid_t pid = -1;
    {
        const SetLock held(f.dir.dir(), "f", SetLock::Mode::Exclusive);
        const std::string command = std::string("script -qfec \"'") + ZELKO_CLI_PATH +
                                    "' dividir '" + f.dir.file("f") + "' -t 1000\" '" + log + "'";
        pid = ::fork();
        if (pid == 0) {
            ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const auto bytes = test::readBytes(log);
    std::filesystem::remove(log);
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("Esperando a que termine otra operación en la carpeta " + f.dir.dir()),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("Parte 0 de"), std::string::npos) << text;
}

// A join reads its pieces while holding them: a split of the same set
// started meanwhile (here, of a new file of the same size) waits until the
// join is done, so the output is the set it began with, never a mix.
TEST(LockWaitsTest, AJoinIntoAnotherFolderHoldsThePiecesAgainstASplit) {
    TempDir dir;
    TempDir other;
    const auto older = test::patternBytes(5000, 1);
    const auto newer = test::patternBytes(5000, 2);
    test::writeBytes(dir.file("f"), older);
    ASSERT_EQ(runCli({"dividir", dir.file("f"), "-t", "1000", "-q"}, dir).exitCode, 0);
    test::writeBytes(dir.file("f"), newer);
    const pid_t join = test::spawnCli({"juntar", dir.file("f002-5"), "-d", other.path()},
                                      {"ZELKO_CLI_TEST_DELAY_MS=60"}, "/dev/null", "/dev/null");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const CliOutcome split = runCli({"dividir", dir.file("f"), "-t", "1000", "-q"}, dir);
    EXPECT_EQ(test::exitCodeOf(join), 0);
    EXPECT_EQ(split.exitCode, 0) << split.err;
    EXPECT_EQ(test::readBytes(other.file("f")), older);
    EXPECT_EQ(test::readBytes(dir.file("f005-5")),
              std::vector<char>(newer.begin() + 4000, newer.end()));
}

}  // namespace
}  // namespace zelko
