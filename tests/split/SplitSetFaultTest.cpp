// Splits of one set meeting in one folder, and splits killed at each of
// their file operations: the next run finds one whole set and no hidden
// file.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <map>
#include <thread>

#include "fileio/IoError.h"
#include "fileio/PathParts.h"
#include "fileio/SetGuard.h"
#include "format/PieceNames.h"
#include "format/SetNames.h"
#include "split/SplitEngine.h"
#include "support/Cases.h"
#include "support/FaultInjection.h"
#include "support/FaultRuns.h"
#include "support/FolderSnapshot.h"
#include "support/Joins.h"
#include "support/Splits.h"
#include "support/TempFiles.h"

namespace zelko {
namespace {

using test::FaultInjection;
using test::TempDir;

constexpr std::int64_t kSize = 3000;
constexpr std::int64_t kPieceSize = 1000;

test::SplitSetup splitOf(const std::string& source, std::int64_t size = kSize) {
    // Operation k must be the same operation in every run.
    return test::SplitSetup(source, size, kPieceSize).oneThread();
}

std::vector<char> slice(const std::vector<char>& data, int piece) {
    const auto from = data.begin() + (piece - 1) * kPieceSize;
    return std::vector<char>(from, from + kPieceSize);
}

bool isHidden(const std::string& name) {
    return name[0] == '.';
}

std::string joined(const std::vector<std::string>& sentences) {
    std::string text;
    for (const auto& sentence : sentences) {
        text += (text.empty() ? "" : " / ") + sentence;
    }
    return text;
}

// What the next run in the folder finishes or undoes, as a join takes it.
std::string guardOf(const TempDir& dir) {
    return joined(SetGuard(dir.dir(), "f", isNameOfSet).recovered());
}

// Which whole set the folder shows: 1 the one of `older`, 2 the one of
// `newer`, 0 neither (a mix, a piece missing, a hidden file left, unless
// hidden files are not counted).
int wholeSetIn(const TempDir& dir, const std::vector<char>& older, const std::vector<char>& newer,
               bool hiddenCount = true, PieceNaming naming = PieceNaming::Own) {
    for (const auto& name : dir.names()) {
        if (hiddenCount && isHidden(name)) {
            return 0;
        }
    }
    for (int which : {1, 2}) {
        const auto& data = which == 1 ? older : newer;
        bool whole = true;
        const auto count = static_cast<std::int64_t>(data.size()) / kPieceSize;
        for (int i = 1; i <= count; ++i) {
            whole &= test::readBytes(dir.file(pieceName(naming, "f", i, count))) == slice(data, i);
        }
        if (whole) {
            return which;
        }
    }
    return 0;
}

// The folder as `contents` has it (name: bytes), and nothing else.
void putBack(const TempDir& dir, const std::map<std::string, std::vector<char>>& contents) {
    for (const auto& name : dir.names()) {
        std::filesystem::remove(dir.file(name));
    }
    for (const auto& [name, bytes] : contents) {
        test::writeBytes(dir.file(name), bytes);
    }
}

// A second split of the same name into the folder, started while the
// first is giving its pieces their names, waits until the first is done,
// saying so, and then replaces its set whole.
TEST(SplitSetLockTest, ASecondSplitOfTheSameSetWaitsForTheFirst) {
    TempDir sources;
    TempDir out;
    std::filesystem::create_directory(sources.file("a"));
    std::filesystem::create_directory(sources.file("b"));
    const auto first = test::patternBytes(kSize, 1);
    const auto second = test::patternBytes(kSize, 2);
    test::writeBytes(sources.file("a/f"), first);
    test::writeBytes(sources.file("b/f"), second);
    const test::SplitSetup one = splitOf(sources.file("a/f")).into(out.dir());
    const test::SplitSetup two = splitOf(sources.file("b/f")).into(out.dir());

    const std::thread::id firstThread = std::this_thread::get_id();
    std::promise<void> waiting;
    std::future<void> waited = waiting.get_future();
    std::atomic<bool> saidSo{false};
    std::thread other;
    {
        test::ScopedHook hook([&](FaultInjection::Call call, const std::string& path) {
            // Once the first piece of the first split has its name.
            if (std::this_thread::get_id() != firstThread || call != FaultInjection::Call::Rename ||
                path != out.file("f001-3") || other.joinable()) {
                return;
            }
            other = std::thread([&] {
                SplitEngine().run(two, [&](const ProgressStep& step) {
                    if (step.caption == guard_texts::waiting(out.dir()) && !saidSo.exchange(true)) {
                        waiting.set_value();
                    }
                });
            });
            EXPECT_EQ(waited.wait_for(std::chrono::seconds(10)), std::future_status::ready)
                << "the second split did not wait";
        });
        SplitEngine().run(one);
    }
    ASSERT_TRUE(other.joinable());
    other.join();
    EXPECT_TRUE(saidSo);
    EXPECT_EQ(wholeSetIn(out, first, second), 2);
    EXPECT_EQ(out.names(), (std::vector<std::string>{"f001-3", "f002-3", "f003-3"}));
}

// A name that something outside the program takes after the older files
// went aside is never replaced: the split fails and the older set is back.
TEST(SplitSetLockTest, ANameTakenMeanwhileIsKeptAndTheOlderSetComesBack) {
    TempDir dir;
    const auto older = test::patternBytes(kSize, 1);
    const auto newer = test::patternBytes(kSize, 2);
    test::writeBytes(dir.file("f"), older);
    SplitEngine().run(splitOf(dir.file("f")));
    std::filesystem::remove(dir.file("f003-3"));
    test::writeBytes(dir.file("f"), newer);
    const std::vector<char> foreign{'a', 'j', 'e', 'n', 'o'};
    try {
        test::ScopedHook hook([&](FaultInjection::Call call, const std::string& path) {
            if (call == FaultInjection::Call::Rename && isHidden(namePart(path)) &&
                !std::filesystem::exists(dir.file("f003-3"))) {
                test::writeBytes(dir.file("f003-3"), foreign);
            }
        });
        SplitEngine().run(splitOf(dir.file("f")));
        ADD_FAILURE() << "the split succeeded";
    } catch (const IoError& error) {
        EXPECT_EQ(std::string(error.what()), "No se puede crear el fichero " + dir.file("f003-3") +
                                                 ": El fichero ya existe (error 17)");
    }
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"f", "f001-3", "f002-3", "f003-3"}));
    EXPECT_EQ(test::readBytes(dir.file("f001-3")), slice(older, 1));
    EXPECT_EQ(test::readBytes(dir.file("f002-3")), slice(older, 2));
    EXPECT_EQ(test::readBytes(dir.file("f003-3")), foreign);
}

struct KillCase : test::Labelled {
    // The killed split also writes its list, beside an older set with one.
    bool sums;
    // What runs next in the folder: a split of the new file again, or only
    // the guard, as a join takes it.
    bool nextIsASplit;
    // Next `info` reads the folder (and must change nothing there), then a
    // join into another folder from the first piece (which must finish or
    // undo the killed run first, and join a whole set).
    bool nextIsAReader = false;
    // Numbered names, over an older set of 5 pieces, whose last two go with
    // it.
    bool numbered = false;
};

class SplitKilled : public ::testing::TestWithParam<KillCase> {};

// A split that replaces an older set of 3 pieces, killed at each of its
// file operations in turn (in a child process that ends there, as SIGKILL
// would end it): the next run shows the whole older set or the whole new
// one, and no hidden file stays.
TEST_P(SplitKilled, TheNextRunFindsAWholeSetAndNoHiddenFile) {
    const KillCase& c = GetParam();
    TempDir dir;
    const PieceNaming naming = c.numbered ? PieceNaming::Numbered : PieceNaming::Own;
    const std::int64_t olderSize = c.numbered ? 5 * kPieceSize : kSize;
    const auto older = test::patternBytes(olderSize, 1);
    const auto newer = test::patternBytes(kSize, 2);
    auto split = [&] {
        return SplitEngine().run(splitOf(dir.file("f")).naming(naming).withChecksums(c.sums));
    };
    test::writeBytes(dir.file("f"), older);
    SplitEngine().run(splitOf(dir.file("f"), olderSize).naming(naming).withChecksums(c.sums));
    std::map<std::string, std::vector<char>> olderSet;
    for (const auto& name : dir.names()) {
        olderSet[name] = test::readBytes(dir.file(name));
    }
    olderSet["f"] = newer;
    int completed = 0;
    auto refill = [&] { putBack(dir, olderSet); };
    const int kills = test::killedAtEachOperation(refill, split, [&](long at) {
        std::string recovered;
        int which = 2;
        if (c.nextIsASplit) {
            SplitEngine next;
            next.run(splitOf(dir.file("f")).naming(naming).withChecksums(c.sums));
            recovered = next.notices().empty() ? "" : next.notices().front();
            EXPECT_EQ(wholeSetIn(dir, older, newer, true, naming), 2) << "operation " << at;
        } else {
            if (c.nextIsAReader) {
                const std::string first = dir.file(pieceName(naming, "f", 1, 3));
                const test::FolderSnapshot before = test::snapshotOf(dir.path());
                recovered = joined(SetGuard::describeInterrupted(first, "f", isNameOfSet));
                const test::FolderSnapshot after = test::snapshotOf(dir.path());
                EXPECT_TRUE(before == after)
                    << "operation " << at << ":" << test::differences(before, after);
                TempDir out;
                test::join(first, test::JoinSetup().into(out.dir()).fromTerminal());
                const auto output = test::readBytes(out.file("f"));
                EXPECT_TRUE(output == older || output == newer) << "operation " << at;
            } else {
                recovered = guardOf(dir);
            }
            which = wholeSetIn(dir, older, newer, true, naming);
            EXPECT_NE(which, 0) << "operation " << at;
            completed += which == 2 ? 1 : 0;
            // The list of the set shown, which sha256sum accepts.
            if (c.sums && which == 1) {
                EXPECT_EQ(test::readBytes(dir.file("f.sha256")), olderSet["f.sha256"])
                    << "operation " << at;
            }
            if (c.sums && which == 2) {
                EXPECT_EQ(std::system(
                              ("cd '" + dir.path() + "' && sha256sum --quiet -c f.sha256").c_str()),
                          0)
                    << "operation " << at;
            }
        }
        std::vector<std::string> expected{"f"};
        const std::int64_t count = (which == 1 ? olderSize : kSize) / kPieceSize;
        for (std::int64_t i = 1; i <= count; ++i) {
            expected.push_back(pieceName(naming, "f", i, count));
        }
        if (c.sums) {
            expected.emplace_back("f.sha256");
        }
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(dir.names(), expected) << "operation " << at << ": " << recovered;
    });
    EXPECT_GE(kills, 20);
    if (!c.nextIsASplit) {
        // Killed after the swap began: the next run completed it.
        EXPECT_GE(completed, 1);
    }
    RecordProperty("kills", kills);
}

INSTANTIATE_TEST_SUITE_P(
    Kills, SplitKilled,
    ::testing::Values(KillCase{"NextASplit", false, true},
                      KillCase{"NextASplitWithSums", true, true},
                      KillCase{"NextAJoinsGuard", false, false},
                      KillCase{"NextAJoinsGuardWithSums", true, false},
                      KillCase{"NextAReader", false, false, true},
                      KillCase{"NumberedNextAReader", false, false, true, true},
                      KillCase{"NumberedNextASplit", true, true, false, true},
                      KillCase{"NumberedNextAJoinsGuard", true, false, false, true}),
    test::byLabel);

// A numbered split over an older set of 5 pieces, killed at each of its
// operations; then the user puts a file of their own at f.005 (over the
// older piece, or in the name it left free). The next run finishes or
// undoes the split around it: the user's file stays as it is.
TEST(SplitKilledTest, AFileTheUserPutsBackIsKept) {
    TempDir dir;
    const auto older = test::patternBytes(5 * kPieceSize, 1);
    const auto newer = test::patternBytes(kSize, 2);
    const std::vector<char> mine{'m', 'i', 'o'};
    test::writeBytes(dir.file("f"), older);
    SplitEngine().run(splitOf(dir.file("f"), 5 * kPieceSize).numbered());
    std::map<std::string, std::vector<char>> olderSet;
    for (const auto& name : dir.names()) {
        olderSet[name] = test::readBytes(dir.file(name));
    }
    olderSet["f"] = newer;
    auto refill = [&] { putBack(dir, olderSet); };
    auto split = [&] { SplitEngine().run(splitOf(dir.file("f")).numbered()); };
    const int kills = test::killedAtEachOperation(refill, split, [&](long at) {
        test::writeBytes(dir.file("f.005"), mine);
        const std::string recovered = guardOf(dir);
        EXPECT_EQ(test::readBytes(dir.file("f.005")), mine)
            << "operation " << at << ": " << recovered;
    });
    EXPECT_GE(kills, 20);
}

// The disk turns read-only at each operation of a split that replaces an
// older set in turn: the split fails; where it could not put every name
// back its message says what is where, and the next run in the folder
// shows a whole set and no hidden file.
TEST(SplitReadOnlyDisk, NamesWhatIsLeftAndTheNextRunMakesTheSetWhole) {
    TempDir dir;
    const auto older = test::patternBytes(kSize, 1);
    const auto newer = test::patternBytes(kSize, 2);
    test::writeBytes(dir.file("f"), older);
    SplitEngine().run(splitOf(dir.file("f")));
    std::map<std::string, std::vector<char>> olderSet;
    for (const auto& name : dir.names()) {
        olderSet[name] = test::readBytes(dir.file(name));
    }
    olderSet["f"] = newer;
    int halfway = 0;
    for (long at = 1; at < 10000; ++at) {
        putBack(dir, olderSet);
        std::string message;
        {
            test::ScopedFault fault(at, EROFS, FaultInjection::Kind::ReadOnlyFromHere);
            try {
                SplitEngine().run(splitOf(dir.file("f")));
            } catch (const IoError& error) {
                message = error.what();
            }
            if (!FaultInjection::fired()) {
                break;
            }
        }
        // Only removing the older copies failed: the split is done, and
        // says so in a notice.
        if (message.empty()) {
            EXPECT_EQ(wholeSetIn(dir, older, newer, false), 2) << "operation " << at;
        } else if (wholeSetIn(dir, older, newer, false) == 0) {
            ++halfway;
            EXPECT_NE(message.find("la próxima operación con este juego en la carpeta"),
                      std::string::npos)
                << "operation " << at << ": " << message;
        }
        const std::string recovered = guardOf(dir);
        std::string names;
        for (const auto& name : dir.names()) {
            names += " " + name;
        }
        EXPECT_NE(wholeSetIn(dir, older, newer), 0)
            << "operation " << at << ": " << message << "; then: " << recovered << ";" << names;
    }
    // Some disk turned read-only with new pieces named and older ones aside.
    EXPECT_GE(halfway, 1);
}

// A join killed at each of its file operations leaves its hidden output
// for the next run in the folder to remove: the output then is whole or
// absent, and no hidden file stays.
TEST(JoinKilledTest, TheNextRunFindsTheOutputWholeOrAbsentAndNoHiddenFile) {
    TempDir dir;
    const auto data = test::patternBytes(kSize, 3);
    test::writeBytes(dir.file("f"), data);
    SplitEngine().run(splitOf(dir.file("f")));
    const std::vector<std::string> pieces{"f001-3", "f002-3", "f003-3"};
    const int kills = test::killedAtEachOperation(
        [&] { std::filesystem::remove(dir.file("f")); },
        [&] { test::join(dir.file("f001-3"), test::JoinSetup().fromTerminal()); },
        [&](long at) {
            const std::string recovered = guardOf(dir);
            std::vector<std::string> names = dir.names();
            if (std::filesystem::exists(dir.file("f"))) {
                EXPECT_EQ(test::readBytes(dir.file("f")), data) << "operation " << at;
                names.erase(names.begin());
            }
            EXPECT_EQ(names, pieces) << "operation " << at << ": " << recovered;
        });
    EXPECT_GE(kills, 10);
}

}  // namespace
}  // namespace zelko
