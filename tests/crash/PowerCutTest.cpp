// Power cuts during a split and a join. Each scenario's run is traced
// (support/DiskTrace.h); every state a file system may leave at each point
// of the trace (support/CrashStates.h: kill, durable, left out) is made as
// a real folder and followed by what a user runs next: `info`, the split
// or the join again, a join of what is there. Nothing may lose data or
// look complete when it is not.
//
// A state is made with new inodes. A run's record names files by their
// device, inode and times, so each record of a state is rewritten to name
// the files the state holds under the trace's numbers: the same file keeps
// its identity and its times (on disk they come back with the inode, which
// a rename writes to the journal), and the size recorded: a file a power
// cut left short is told from the one stamped by its size, as on the disk.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "fileio/IoError.h"
#include "fileio/SetGuard.h"
#include "fileio/SetLock.h"
#include "format/PieceNames.h"
#include "format/SetChecksums.h"
#include "format/SetFormat.h"
#include "format/SetNames.h"
#include "split/SplitEngine.h"
#include "state/Refusal.h"
#include "support/Cases.h"
#include "support/CrashStates.h"
#include "support/DiskTrace.h"
#include "support/FolderSnapshot.h"
#include "support/HachaSet.h"
#include "support/Joins.h"
#include "support/Splits.h"
#include "support/TempFiles.h"

namespace zelko {
namespace {

using test::CrashState;
using test::TempDir;

constexpr std::int64_t kPiece = 1000;
constexpr std::int64_t kCount = 3;
// Far more than any scenario makes; reaching it fails the scenario.
constexpr std::size_t kMaxStates = 20000;
constexpr const char* kUnrelated = "notas.txt";

// The states' folders: on tmpfs where there is one, as flushes there cost
// nothing (what a state holds is made, not flushed).
std::string scratch() {
    return std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
}

std::string bytesOf(const std::vector<char>& data) {
    return std::string(data.begin(), data.end());
}

// Name -> bytes of every file of a folder.
using Files = std::map<std::string, std::string>;

Files filesIn(const std::string& dir) {
    Files files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] =
            entry.is_directory() ? std::string("<carpeta>")
                                 : std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

std::string listed(const Files& files) {
    std::string text;
    for (const auto& [name, bytes] : files) {
        text += " " + name + "(" + std::to_string(bytes.size()) + ")";
    }
    return text;
}

bool anyHidden(const Files& files) {
    for (const auto& [name, bytes] : files) {
        if (name[0] == '.') {
            return true;
        }
    }
    return false;
}

// ---- A state, made as a folder.

std::vector<std::string> fieldsOf(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, ' ');) {
        fields.push_back(field);
    }
    return fields;
}

std::string nanoseconds(const struct timespec& time) {
    return std::to_string(std::int64_t{time.tv_sec} * 1000000000 + time.tv_nsec);
}

// A record's text with every identity it holds made that of the state's
// file with the same trace number (or of no file, device 0, when the state
// has none with a name).
std::string rewriteRecord(const std::string& text, const test::Trace& trace,
                          const std::map<int, struct stat>& made, const struct stat& folder) {
    auto madeOf = [&](const std::string& device, const std::string& inode) -> const struct stat* {
        const auto file = trace.identities.find({std::stoull(device), std::stoull(inode)});
        if (file == trace.identities.end()) {
            return nullptr;
        }
        const auto found = made.find(file->second);
        return found == made.end() ? nullptr : &found->second;
    };
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        if (end == std::string::npos) {
            out += text.substr(at);
            break;
        }
        std::vector<std::string> f = fieldsOf(text.substr(at, end - at));
        at = end + 1;
        auto identity = [&](std::size_t i) {
            const struct stat* st = madeOf(f[i], f[i + 1]);
            f[i] = st ? std::to_string(st->st_dev) : "0";
            f[i + 1] = st ? std::to_string(st->st_ino) : f[i + 1];
        };
        auto stamp = [&](std::size_t i) {
            const struct stat* st = madeOf(f[i], f[i + 1]);
            identity(i);
            if (st) {
                f[i + 2] = std::to_string(st->st_uid);
                f[i + 4] = nanoseconds(st->st_mtim);
                f[i + 5] = nanoseconds(st->st_ctim);
            }
        };
        try {
            if (f.size() == 7 && f[0] == "zelko-run") {
                f[4] = std::to_string(folder.st_dev);
                f[5] = std::to_string(folder.st_ino);
            } else if (f.size() == 4 && f[0] == "c") {
                identity(2);
            } else if (f.size() == 9 && f[0] == "n") {
                stamp(3);
            } else if (f.size() == 15 && f[0] == "a") {
                stamp(2);
                stamp(9);
            }
        } catch (const std::exception&) {
            // Not a line the writer makes: left as the state has it.
        }
        for (std::size_t i = 0; i < f.size(); ++i) {
            out += (i == 0 ? "" : " ") + f[i];
        }
        out += "\n";
    }
    return out;
}

void writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

void materialise(const CrashState& state, const test::Trace& trace, const std::string& dir) {
    std::map<int, std::string> firstName;
    for (const auto& [name, file] : state.names) {
        const std::string path = dir + name;
        if (file == CrashState::kFolderEntry) {
            std::filesystem::create_directory(path);
            continue;
        }
        if (const auto first = firstName.find(file); first != firstName.end()) {
            std::filesystem::create_hard_link(dir + first->second, path);
            continue;
        }
        firstName[file] = name;
        writeText(path, state.files.at(file).bytes);
        std::filesystem::permissions(
            path, static_cast<std::filesystem::perms>(state.files.at(file).mode));
    }
    std::map<int, struct stat> made;
    for (const auto& [file, name] : firstName) {
        ::lstat((dir + name).c_str(), &made[file]);
    }
    struct stat folder;
    ::stat(dir.c_str(), &folder);
    for (const auto& [file, name] : firstName) {
        if (name.rfind(RunRecord::kFilePrefix, 0) == 0) {
            writeText(dir + name, rewriteRecord(state.files.at(file).bytes, trace, made, folder));
        }
    }
}

// ---- The scenarios.

struct Scenario : test::Labelled {
    enum class Run { Split, Join, HachaJoin };
    Run run;
    PieceNaming naming = PieceNaming::Own;
    // Split: --suma, over an older set of this many pieces (made the same
    // way).
    bool sums = false;
    int olderPieces = 0;
    // Join: "Eliminar", the set's list checked, over an older file with the
    // output's name (replacing it agreed).
    bool deleting = false;
    bool verified = false;
    bool overOutput = false;
    // Split: --recuperacion N (0: none), the older set's too.
    int recovery = 0;
};

using Run = Scenario::Run;

const std::vector<char> kOlderData = test::patternBytes(5 * kPiece, 1);
const std::vector<char> kNewData = test::patternBytes(kCount * kPiece, 2);
const std::vector<char> kJoinData = test::patternBytes(kCount * kPiece, 3);
const std::vector<char> kOlderOutput = test::patternBytes(1500, 4);
const std::vector<char> kNotes{'m', 'i', 's', ' ', 'n', 'o', 't', 'a', 's'};

// The same calls in the same order each run: one thread.
test::SplitSetup splitOf(const std::string& source, std::int64_t size, PieceNaming naming,
                         bool sums, int recovery = 0) {
    return test::SplitSetup(source, size, kPiece)
        .naming(naming)
        .withChecksums(sums)
        .withRecovery(recovery)
        .oneThread();
}

std::string firstPiece(const Scenario& s, std::int64_t count) {
    return s.run == Run::HachaJoin ? "f.0" : pieceName(s.naming, "f", 1, count);
}

void setUp(const Scenario& s, const TempDir& dir) {
    test::writeBytes(dir.file(kUnrelated), kNotes);
    if (s.run == Run::Split) {
        if (s.olderPieces > 0) {
            const auto older =
                std::vector<char>(kOlderData.begin(), kOlderData.begin() + s.olderPieces * kPiece);
            test::writeBytes(dir.file("f"), older);
            SplitEngine().run(
                splitOf(dir.file("f"), s.olderPieces * kPiece, s.naming, s.sums, s.recovery));
        }
        test::writeBytes(dir.file("f"), kNewData);
        return;
    }
    if (s.run == Run::HachaJoin) {
        test::writeHachaSet(dir, "f", "f", kJoinData, kPiece);
    } else {
        test::writeBytes(dir.file("f"), kJoinData);
        SplitEngine().run(splitOf(dir.file("f"), kCount * kPiece, s.naming, true));
        std::filesystem::remove(dir.file("f"));
    }
    if (s.overOutput) {
        test::writeBytes(dir.file("f"), kOlderOutput);
    }
}

test::JoinSetup joinSetup(const Scenario& s) {
    test::JoinSetup setup;
    setup.fromTerminal();
    setup.unchecked(!s.verified);
    if (s.deleting) {
        setup.deleting();
    }
    return setup;
}

// The scenario's own run, the one traced.
void runOnce(const Scenario& s, const TempDir& dir) {
    if (s.run == Run::Split) {
        SplitEngine().run(splitOf(dir.file("f"), kCount * kPiece, s.naming, s.sums, s.recovery));
    } else {
        test::join(dir.file(firstPiece(s, kCount)), joinSetup(s));
    }
}

std::string joined(const std::vector<std::string>& sentences) {
    std::string text;
    for (const auto& sentence : sentences) {
        text += (text.empty() ? "" : " / ") + sentence;
    }
    return text;
}

// ---- What a user runs next, on every state.

// A join that asks whether to go on with pieces of unequal sizes does not
// take the set for whole: the user here says no to that, yes to the rest.
struct Wary : JoinQuestions {
    bool confirm(const JoinQuestion& question) override {
        return question.kind != JoinQuestion::Kind::UnequalSizes;
    }
    std::optional<std::string> outputName() override { return std::nullopt; }
};

class Checker {
public:
    Checker(const Scenario& s, const test::Trace& trace, Files before, Files after)
        : s_(s), trace_(trace), before_(std::move(before)), after_(std::move(after)) {
        for (const auto& [name, bytes] : before_) {
            if (after_.count(name) == 0 || after_.at(name) != bytes) {
                changed_.insert(name);
                replacing_ = true;
            } else {
                kept_.insert(name);
            }
        }
        for (const auto& [name, bytes] : after_) {
            if (before_.count(name) == 0) {
                changed_.insert(name);
            }
        }
    }

    // Failures of one state, one line each.
    std::vector<std::string> check(const CrashState& state) {
        failures_.clear();
        const Files files = materialised(state);
        keptFiles(files, "in the state");
        if (s_.run == Run::Split) {
            checkSplit(state, files);
        } else {
            checkJoin(state, files);
        }
        return failures_;
    }

private:
    void fail(const std::string& what) { failures_.push_back(what); }

    Files materialised(const CrashState& state) {
        TempDir dir(scratch());
        materialise(state, trace_, dir.dir());
        return filesIn(dir.path());
    }

    // Nothing the runs did not create is removed or changed: the source,
    // an unrelated file, an older set's pieces the split does not replace.
    void keptFiles(const Files& files, const std::string& when) {
        for (const auto& name : kept_) {
            const auto found = files.find(name);
            if (found == files.end() || found->second != before_.at(name)) {
                fail(when + ": " + name + " is not as it was");
            }
        }
    }

    // The names the run changes hold what they held before it, or what
    // they hold after it.
    bool wholeAs(const Files& files, const Files& reference) const {
        for (const auto& name : changed_) {
            const auto now = files.find(name);
            const auto then = reference.find(name);
            if ((now == files.end()) != (then == reference.end()) ||
                (now != files.end() && now->second != then->second)) {
                return false;
            }
        }
        return true;
    }

    // zelko-cli info on a piece, as it runs it: it must change nothing
    // (inode for inode, byte for byte). True when it finds the set complete,
    // knows where it ends and has no interrupted run to tell: a join must
    // then give the original.
    bool info(const TempDir& dir, const std::string& piece) {
        const std::string path = dir.file(piece);
        if (!std::filesystem::exists(path)) {
            return false;
        }
        const test::FolderSnapshot before = test::snapshotOf(dir.path());
        bool claimsWhole = false;
        try {
            SetDescription set = formatFor(path).describe(path);
            const SetLock lock(set.folder, splitStemOf(set), SetLock::Mode::Shared, {},
                               SetLock::Use::OnlyReads);
            set = formatFor(path).describe(path);
            const auto runs = SetGuard::describeInterrupted(path, splitStemOf(set), isNameOfSet);
            if (listSettlesTheSet(set, findSetChecksums(set))) {
                set.endKnown = true;
            }
            // It gives the set's total only for a set it knows the end of.
            claimsWhole = runs.empty() && set.complete() && set.strays.empty() &&
                          (set.endKnown || set.totalSize);
        } catch (const Refusal&) {
        } catch (const IoError&) {
        }
        const test::FolderSnapshot after = test::snapshotOf(dir.path());
        if (!(before == after)) {
            fail("info changed the folder:" + test::differences(before, after));
        }
        return claimsWhole;
    }

    // A join of what is there into another folder: the original byte for
    // byte, or refused; never anything else called done. With `mustJoin`
    // (what says the set is whole: info, or the split's own result), a
    // refusal or a question fails too.
    void joinFrom(const TempDir& dir, const std::string& piece,
                  const std::vector<std::vector<char>>& originals, bool mustJoin,
                  const std::string& claim = "info finds the set complete") {
        if (!std::filesystem::exists(dir.file(piece))) {
            return;
        }
        TempDir out(scratch());
        auto refused = [&](const std::string& why) {
            if (mustJoin) {
                fail(claim + ", and a join of " + piece + " refuses it: " + why);
            }
        };
        try {
            Wary answers;
            std::optional<JoinPlan> plan = test::planFor(
                dir.file(piece), test::JoinSetup().into(out.dir()).fromTerminal(), answers);
            if (!plan) {
                if (mustJoin) {
                    fail(claim + ", and a join of " + piece + " asks first");
                }
                return;
            }
            const JoinResult result = JoinEngine().run(*plan);
            const auto output = test::readBytes(result.output);
            bool original = false;
            for (const auto& data : originals) {
                original = original || output == data;
            }
            if (!original) {
                fail("a join of " + piece + " says it is done, and its output (" +
                     std::to_string(output.size()) + " bytes) is no original");
            }
        } catch (const Refusal& refusal) {
            refused(refusal.what());
        } catch (const IoError& error) {
            refused(error.what());
        }
    }

    void checkSplit(const CrashState& state, const Files& inState) {
        const std::string first = firstPiece(s_, kCount);
        const std::string olderFirst =
            s_.olderPieces > 0 ? firstPiece(s_, s_.olderPieces) : std::string();
        const std::vector<char> older(kOlderData.begin(),
                                      kOlderData.begin() + s_.olderPieces * kPiece);
        {
            // The next join or split takes the set's guard first, which
            // finishes or undoes what the record says; then a join.
            TempDir dir(scratch());
            materialise(state, trace_, dir.dir());
            const bool newClaimed = info(dir, first);
            const bool olderClaimed =
                !olderFirst.empty() && olderFirst != first && info(dir, olderFirst);
            std::string recovered;
            try {
                recovered = joined(SetGuard(dir.dir(), "f", isNameOfSet).recovered());
            } catch (const IoError& error) {
                fail(std::string("the next run's guard failed: ") + error.what());
            }
            const Files files = filesIn(dir.path());
            keptFiles(files, "after the next run's guard");
            if (anyHidden(files)) {
                fail("a hidden file is left after the next run (" + recovered +
                     "):" + listed(files));
            }
            const bool wasOlder = wholeAs(files, before_);
            const bool isNew = wholeAs(files, after_);
            if (replacing_ && !wasOlder && !isNew) {
                fail(
                    "neither the older set nor the new one is whole after the next "
                    "run (" +
                    recovered + "):" + listed(files));
            }
            if (recovered.find(guard_texts::completed("f", dir.dir())) != std::string::npos &&
                !isNew) {
                fail(
                    "the next run says it completed the split, and the new set is not "
                    "whole");
            }
            if (recovered.find(guard_texts::restored("f", dir.dir())) != std::string::npos &&
                replacing_ && !wasOlder) {
                fail("the next run says it put the older set back, and it is not whole");
            }
            // The split said it was done: a power cut from then on leaves
            // the new set, every piece's data on disk, and the next run (its
            // guard finishing what the record says) shows it whole.
            if (state.afterResult && !isNew) {
                fail("a power cut after the split's result leaves no whole new set (" + recovered +
                     "):" + listed(files));
            }
            const bool fromNew = std::filesystem::exists(dir.file(first));
            if (state.afterResult) {
                joinFrom(dir, first, {kNewData}, true, "the split said it was done");
            } else {
                joinFrom(dir, fromNew ? first : olderFirst, {kNewData, older},
                         fromNew ? newClaimed : olderClaimed);
            }
            if (fromNew && olderClaimed) {
                joinFrom(dir, olderFirst, {older}, true);
            }
        }
        // The split again: the new set, whole, and nothing else changed.
        TempDir dir(scratch());
        materialise(state, trace_, dir.dir());
        try {
            SplitEngine().run(
                splitOf(dir.file("f"), kCount * kPiece, s_.naming, s_.sums, s_.recovery));
            const Files files = filesIn(dir.path());
            if (files != after_) {
                fail("the split again leaves" + listed(files) + " instead of" + listed(after_));
            }
        } catch (const std::exception& error) {
            fail(std::string("the split again fails: ") + error.what() +
                 "; the state:" + listed(inState));
        }
    }

    void checkJoin(const CrashState& state, const Files& inState) {
        const std::string data = bytesOf(kJoinData);
        const auto output = inState.find("f");
        const bool outputWhole = output != inState.end() && output->second == data;
        if (output != inState.end() && !outputWhole &&
            !(s_.overOutput && output->second == bytesOf(kOlderOutput))) {
            fail("the output's name holds " + std::to_string(output->second.size()) +
                 " bytes that are not the original");
        }
        // The join said it was done once its output was on disk.
        if (state.afterResult && !outputWhole) {
            fail("a power cut after the join's result leaves no whole output:" + listed(inState));
        }
        bool piecesThere = true;
        for (const auto& [name, bytes] : before_) {
            if (name != "f") {
                const auto now = inState.find(name);
                piecesThere = piecesThere && now != inState.end() && now->second == bytes;
            }
        }
        if (!piecesThere && !outputWhole) {
            fail("a piece is gone and the output is not whole:" + listed(inState));
        }
        TempDir dir(scratch());
        materialise(state, trace_, dir.dir());
        info(dir, firstPiece(s_, kCount));
        if (piecesThere) {
            // The same join again, which must now be done, and right.
            try {
                const JoinResult result =
                    test::join(dir.file(firstPiece(s_, kCount)), joinSetup(s_));
                if (test::readBytes(result.output) != kJoinData) {
                    fail("the join again gives another file");
                }
            } catch (const std::exception& error) {
                fail(std::string("the join again fails: ") + error.what());
            }
            const Files files = filesIn(dir.path());
            if (files != after_) {
                fail("the join again leaves" + listed(files) + " instead of" + listed(after_));
            }
            return;
        }
        // Pieces deleted: the next run with the output's name.
        try {
            SetGuard(dir.dir(), "f", isNameOfSet);
        } catch (const IoError& error) {
            fail(std::string("the next run's guard failed: ") + error.what());
        }
        const Files files = filesIn(dir.path());
        if (anyHidden(files) || files.count("f") == 0 || files.at("f") != data) {
            fail("after the next run:" + listed(files));
        }
    }

    const Scenario& s_;
    const test::Trace& trace_;
    Files before_;
    Files after_;
    // Names the run changes, and those it must leave as they are.
    std::set<std::string> changed_;
    std::set<std::string> kept_;
    // The run replaces files the folder held (an older set, an output).
    bool replacing_ = false;
    std::vector<std::string> failures_;
};

class PowerCut : public ::testing::TestWithParam<Scenario> {};

// Every state a power cut may leave at every point of the run, under each
// rule, passes: the source unchanged, the older or the new set whole (or
// made whole by the next run, which says which; after a split's result,
// the new one), no output under its name
// unless it is the original, nothing removed that the runs did not create,
// no hidden file after the next run, nothing called done that is not.
TEST_P(PowerCut, EveryStateLeavesTheDataAndNothingLooksCompleteThatIsNot) {
    const Scenario& s = GetParam();
    TempDir dir(scratch());
    setUp(s, dir);
    const Files before = filesIn(dir.path());
    test::startTrace(dir.dir());
    runOnce(s, dir);
    const test::Trace trace = test::stopTrace();
    const Files after = filesIn(dir.path());
    for (const auto& problem : trace.problems) {
        ADD_FAILURE() << "the recorder cannot place a call: " << problem;
    }
    ASSERT_FALSE(trace.ops.empty());

    const test::CrashExploration states = test::exploreCrashStates(trace, kMaxStates);
    EXPECT_FALSE(states.capped) << states.summary();
    std::cout << "[ power cut ] " << s.label << ": " << trace.ops.size() << " changes, "
              << states.summary() << std::endl;
    RecordProperty("states", static_cast<int>(states.states.size()));

    Checker checker(s, trace, before, after);
    std::size_t failed = 0;
    std::string shown;
    for (const CrashState& state : states.states) {
        const std::vector<std::string> failures = checker.check(state);
        if (failures.empty()) {
            continue;
        }
        if (++failed <= 100000) {
            shown += "\n- " + state.how + ":";
            for (const auto& failure : failures) {
                shown += "\n    " + failure;
            }
        }
    }
    EXPECT_EQ(failed, 0u) << failed << " of " << states.states.size() << " states fail:" << shown;
}

constexpr PieceNaming kOwn = PieceNaming::Own;
constexpr PieceNaming kNumbered = PieceNaming::Numbered;

INSTANTIATE_TEST_SUITE_P(
    Runs, PowerCut,
    ::testing::Values(
        // label, run, naming, --suma, older pieces
        Scenario{"OwnSplit", Run::Split, kOwn, false, 0},
        Scenario{"OwnSplitWithSums", Run::Split, kOwn, true, 0},
        Scenario{"OwnSplitOverTwo", Run::Split, kOwn, false, 2},
        Scenario{"OwnSplitOverTwoWithSums", Run::Split, kOwn, true, 2},
        Scenario{"OwnSplitOverThree", Run::Split, kOwn, false, 3},
        Scenario{"OwnSplitOverThreeWithSums", Run::Split, kOwn, true, 3},
        Scenario{"OwnSplitOverFive", Run::Split, kOwn, false, 5},
        Scenario{"OwnSplitOverFiveWithSums", Run::Split, kOwn, true, 5},
        Scenario{"NumberedSplit", Run::Split, kNumbered, false, 0},
        Scenario{"NumberedSplitWithSums", Run::Split, kNumbered, true, 0},
        Scenario{"NumberedSplitOverTwo", Run::Split, kNumbered, false, 2},
        Scenario{"NumberedSplitOverTwoWithSums", Run::Split, kNumbered, true, 2},
        Scenario{"NumberedSplitOverFive", Run::Split, kNumbered, false, 5},
        Scenario{"NumberedSplitOverFiveWithSums", Run::Split, kNumbered, true, 5},
        // ... and --recuperacion N, over an older set with its own
        Scenario{"OwnSplitWithRecovery", Run::Split, kOwn, false, 0, false, false, false, 1},
        Scenario{"NumberedSplitOverTwoWithSumsAndRecovery", Run::Split, kNumbered, true, 2, false,
                 false, false, 2},
        // label, run, naming, -, -, "Eliminar", verified, over an output
        Scenario{"Join", Run::Join, kOwn, false, 0, false, false, false},
        Scenario{"JoinVerified", Run::Join, kOwn, false, 0, false, true, false},
        Scenario{"JoinOverOutput", Run::Join, kOwn, false, 0, false, false, true},
        Scenario{"JoinVerifiedOverOutput", Run::Join, kOwn, false, 0, false, true, true},
        Scenario{"JoinDeleting", Run::Join, kOwn, false, 0, true, false, false},
        Scenario{"JoinVerifiedDeleting", Run::Join, kOwn, false, 0, true, true, false},
        Scenario{"JoinDeletingOverOutput", Run::Join, kOwn, false, 0, true, false, true},
        Scenario{"JoinVerifiedDeletingOverOutput", Run::Join, kOwn, false, 0, true, true, true},
        Scenario{"HachaJoin", Run::HachaJoin, kOwn, false, 0, false, false, false},
        Scenario{"HachaJoinDeleting", Run::HachaJoin, kOwn, false, 0, true, false, false}),
    test::byLabel);

}  // namespace
}  // namespace zelko
