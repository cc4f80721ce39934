// Names a split will give, checked before any byte moves; and splits of
// sets with one name into one folder at the same time.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <thread>

#include "fileio/IoError.h"
#include "format/PieceNames.h"
#include "split/SplitEngine.h"
#include "split/SplitTexts.h"
#include "state/Refusal.h"
#include "support/Cases.h"
#include "support/Splits.h"
#include "support/TempFiles.h"

namespace zelko {
namespace {

using test::TempDir;

struct LateNameCase : test::Labelled {
    std::string source;
    bool sums;
    // What holds a name of the set: "folder" or "fifo", at `at`.
    const char* obstacle;
    const char* at;
    std::string message;
};

class SplitLateNames : public ::testing::TestWithParam<LateNameCase> {};

// Refused with the reason before the first piece is read, and nothing in
// the folder changes.
TEST_P(SplitLateNames, AreRefusedBeforeAByteMoves) {
    const LateNameCase& c = GetParam();
    TempDir dir;
    test::writeBytes(dir.file(c.source), test::patternBytes(30));
    if (std::string(c.obstacle) == "folder") {
        std::filesystem::create_directory(dir.file(c.at));
    } else if (std::string(c.obstacle) == "fifo") {
        ASSERT_EQ(::mkfifo(dir.file(c.at).c_str(), 0600), 0);
    }
    const auto names = dir.names();
    bool read = false;
    std::string what;
    try {
        SplitEngine().run(
            test::SplitSetup(dir.file(c.source), 30, 10).withChecksums(c.sums).oneThread(),
            [&](const ProgressStep& step) { read |= step.caption == split_texts::kReading; });
        ADD_FAILURE() << "the split succeeded";
    } catch (const IoError& error) {
        what = error.what();
    } catch (const Refusal& refusal) {
        what = refusal.what();
    }
    EXPECT_NE(what.find(c.message), std::string::npos) << what;
    EXPECT_FALSE(read);
    EXPECT_EQ(dir.names(), names);
}

INSTANTIATE_TEST_SUITE_P(
    Names, SplitLateNames,
    ::testing::Values(
        // 249 bytes: the pieces' names fit, the list's (".sha256") is 256.
        LateNameCase{"AListNameOf256Bytes", std::string(249, 'n'), true, "", "",
                     "El nombre de la lista de sumas (" + std::string(249, 'n') +
                         ".sha256) tendría 256 bytes y el sistema de ficheros admite 255"},
        LateNameCase{"AFolderWithTheListsName", "f", true, "folder", "f.sha256",
                     "No se puede crear el fichero "},
        LateNameCase{"AFifoWithTheListsName", "f", true, "fifo", "f.sha256",
                     "f.sha256: No es un fichero regular, sino una tubería con nombre (FIFO)"},
        LateNameCase{"AFifoWithAPiecesName", "f", false, "fifo", "f002-3",
                     "f002-3: No es un fichero regular, sino una tubería con nombre (FIFO)"},
        LateNameCase{"AFolderWithAPiecesName", "f", false, "folder", "f003-3",
                     "f003-3: Es una carpeta"}),
    test::byLabel);

constexpr uid_t kUser = 65534;
constexpr uid_t kOtherUser = 65533;

// In a folder with the sticky bit (as /tmp) an older piece of another user
// can be neither renamed nor removed by this one: the split is refused
// before it reads a byte, and the older piece stays.
TEST(SplitStickyFolderTest, AnOlderPieceOfAnotherUserIsRefusedBeforeAByteMoves) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "acting as another user needs root";
    }
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 01777), 0);
    test::writeBytes(dir.file("f"), test::patternBytes(30));
    test::writeBytes(dir.file("f002-3"), test::patternBytes(10, 9));
    ASSERT_EQ(::chown(dir.file("f").c_str(), kUser, kUser), 0);
    ASSERT_EQ(::chown(dir.file("f002-3").c_str(), kOtherUser, kOtherUser), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setresgid(kUser, kUser, kUser) != 0 || ::setresuid(kUser, kUser, kUser) != 0) {
            ::_exit(3);
        }
        bool read = false;
        try {
            SplitEngine().run(
                test::SplitSetup(dir.file("f"), 30, 10).oneThread(),
                [&](const ProgressStep& step) { read |= step.caption == split_texts::kReading; });
        } catch (const IoError& error) {
            const bool named = std::string(error.what()) ==
                               "No se puede reemplazar el fichero " + dir.file("f002-3") +
                                   ": Operación no permitida (error 1)";
            ::_exit(named && !read ? 0 : 2);
        } catch (...) {
        }
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"f", "f002-3"}));
    EXPECT_EQ(test::readBytes(dir.file("f002-3")), test::patternBytes(10, 9));
}

// Two splits of different files with one name into one folder, started
// together: both succeed, and the folder holds one whole set.
TEST(SplitAtOnceTest, TwoSplitsOfOneNameLeaveOneWholeSet) {
    constexpr std::int64_t kPieces = 999;
    constexpr std::int64_t kPieceSize = 16;
    const std::int64_t size = kPieces * kPieceSize;
    for (int run = 0; run < 3; ++run) {
        TempDir sources;
        TempDir out;
        std::filesystem::create_directory(sources.file("a"));
        std::filesystem::create_directory(sources.file("b"));
        const auto first = test::patternBytes(size, 1);
        const auto second = test::patternBytes(size, 2);
        test::writeBytes(sources.file("a/f"), first);
        test::writeBytes(sources.file("b/f"), second);
        std::atomic<int> ready{0};
        auto split = [&](const std::string& source) {
            const auto request =
                test::SplitSetup(source, size, kPieceSize).into(out.dir()).oneThread();
            ++ready;
            while (ready < 2) {
            }
            SplitEngine().run(request);
        };
        std::thread one(split, sources.file("a/f"));
        std::thread two(split, sources.file("b/f"));
        one.join();
        two.join();
        ASSERT_EQ(out.names().size(), static_cast<size_t>(kPieces)) << "run " << run;
        const auto firstPiece = test::readBytes(out.file(ownPieceName("f", 1, kPieces)));
        const auto& whole =
            firstPiece == std::vector<char>(first.begin(), first.begin() + kPieceSize) ? first
                                                                                       : second;
        for (std::int64_t i = 1; i <= kPieces; ++i) {
            const auto from = whole.begin() + (i - 1) * kPieceSize;
            ASSERT_EQ(test::readBytes(out.file(ownPieceName("f", i, kPieces))),
                      std::vector<char>(from, from + kPieceSize))
                << "run " << run << ", piece " << i;
        }
    }
}

}  // namespace
}  // namespace zelko
