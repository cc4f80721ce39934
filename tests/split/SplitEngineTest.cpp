/*
 * Runs real splits in temporary folders and checks what they leave on disk, comparing piece
 * contents with slices of the source and folder listings with the exact names expected. Runs that
 * fail, by a refusal, an I/O error or an exception thrown from the progress callback, must leave
 * the folder with the names it had before. Where an older set already holds the same names, its
 * bytes must survive a failed run too. Sizes, refusals and ways of failing come from case tables,
 * and the cases that need root or a small tmpfs skip themselves when they cannot have it.
 */
#include "split/SplitEngine.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "fileio/IoError.h"
#include "format/PieceNames.h"
#include "split/SplitTexts.h"
#include "state/Refusal.h"
#include "support/Cases.h"
#include "support/Descriptors.h"
#include "support/SmallTmpfs.h"
#include "support/Splits.h"
#include "support/TempFiles.h"

namespace zelko {
namespace {

using test::TempDir;

// The numbers stand on both sides of each change of width, 9 to 10 and 99 to 100. Only the number
// is padded: piece 1 of 2 is 001-2, not 001-002.
TEST(OwnPieceNameTest, NumbersTakeAtLeastThreeDigitsAndTheCountIsNeverPadded) {
    const struct {
        std::int64_t number;
        std::int64_t count;
        const char* name;
    } cases[] = {
        {1, 2, "win.exe001-2"},       {2, 2, "win.exe002-2"},      {9, 12, "win.exe009-12"},
        {10, 12, "win.exe010-12"},    {99, 100, "win.exe099-100"}, {100, 100, "win.exe100-100"},
        {999, 999, "win.exe999-999"}, {1, 1, "win.exe001-1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ownPieceName("win.exe", c.number, c.count), c.name);
    }
}

// The piece count is written out by hand instead of being worked out from the two sizes, so the
// table also checks the engine's own count.
struct SplitCase : test::Labelled {
    std::int64_t fileSize;
    std::int64_t pieceSize;
    std::int64_t pieces;
};

class SplitEngineSizes : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitEngineSizes, PiecesAreTheOriginalsSlicesInOrder) {
    const SplitCase& c = GetParam();
    TempDir dir;
    const auto bytes = test::patternBytes(c.fileSize);
    test::writeBytes(dir.file("datos.zip"), bytes);

    SplitEngine engine;
    auto pieces = engine.run(test::SplitSetup(dir.file("datos.zip"), c.fileSize, c.pieceSize));

    // This has to be an ASSERT: the loop below indexes the result up to the expected count and
    // would read past its end if the engine returned fewer paths.
    ASSERT_EQ(static_cast<std::int64_t>(pieces.size()), c.pieces);
    for (std::int64_t i = 1; i <= c.pieces; ++i) {
        const std::string expectedPath = dir.file(ownPieceName("datos.zip", i, c.pieces));
        ASSERT_EQ(pieces[i - 1], expectedPath);
        const std::int64_t from = (i - 1) * c.pieceSize;
        // Only the last piece can be cut short. With 704 bytes in pieces of 7, piece 101 starts at
        // 700 and ends at 704, not 707, so it holds 4 bytes.
        const std::int64_t to = std::min(c.fileSize, from + c.pieceSize);
        EXPECT_EQ(test::readBytes(expectedPath),
                  std::vector<char>(bytes.begin() + from, bytes.begin() + to))
            << "piece " << i;
    }
    // The one extra name is the source itself, so a leftover temporary file or a surplus piece
    // fails here.
    EXPECT_EQ(dir.names().size(), static_cast<size_t>(c.pieces + 1));
}

// The sizes sit on the edges: one piece equal to the file, an exact multiple, and one byte over
// it. In the 70 MiB + 3 case the second piece holds the remaining 5 MiB + 3 bytes.
INSTANTIATE_TEST_SUITE_P(
    Sizes, SplitEngineSizes,
    ::testing::Values(SplitCase{"SinglePieceOfTheWholeFile", 1400 * 1024, 1400 * 1024, 1},
                      SplitCase{"ExactMultipleEndsWithAFullPiece", 3 * 1410 * 1024, 1410 * 1024, 3},
                      SplitCase{"OneByteMoreGivesAOneBytePiece", 1410 * 1024 + 1, 1410 * 1024, 2},
                      SplitCase{"PieceLargerThanTheCopyStep", (std::int64_t{70} << 20) + 3,
                                std::int64_t{65} << 20, 2},
                      // 101 pieces: the names pass 009, 010, 099 and 100.
                      SplitCase{"ThreeDigitNames", 101 * 7 - 3, 7, 101}),
    test::byLabel);

TEST(SplitEngineTest, ReportsEachStepWithItsCaption) {
    TempDir dir;
    test::writeBytes(dir.file("f"), test::patternBytes(25));
    std::vector<std::string> captions;
    // Keeps its -1 if the callback is never called, so the final check cannot pass by accident.
    std::int64_t lastDone = -1;
    SplitEngine engine;
    // One thread: each piece is written, and named, after the one before.
    engine.run(test::SplitSetup(dir.file("f"), 25, 10).oneThread(), [&](const ProgressStep& step) {
        // The last step may also say what the disk has left to write.
        const std::string caption =
            step.caption.rfind(split_texts::kSaving, 0) == 0 ? split_texts::kSaving : step.caption;
        // Consecutive steps with the same caption are folded into one entry, so the expected list
        // does not depend on how often the engine reports within a piece.
        if (captions.empty() || captions.back() != caption) {
            captions.push_back(caption);
        }
        EXPECT_EQ(step.bytesTotal, 25);
        lastDone = step.bytesDone;
    });
    EXPECT_EQ(captions,
              (std::vector<std::string>{"Creando ficheros...", "Leyendo archivo...",
                                        "Escribiendo archivo 1 ...", "Escribiendo archivo 2 ...",
                                        "Escribiendo archivo 3 ...", "Guardando en el disco..."}));
    // The 25 bytes make pieces of 10, 10 and 5. The final step must count the short one as well
    // and reach the total.
    EXPECT_EQ(lastDone, 25);
}

TEST(SplitEngineTest, PiecesGoToTheChosenFolderUnderTheGivenStem) {
    TempDir source;
    TempDir output;
    test::writeBytes(source.file("win.exe"), test::patternBytes(30));
    // The output folder differs from the source's, so the two listings below show both that the
    // pieces arrive in one and that nothing is added to the other.
    const auto request = test::SplitSetup(source.file("win.exe"), 30, 20).into(output.dir());
    SplitEngine engine;
    engine.run(request);
    EXPECT_EQ(output.names(), (std::vector<std::string>{"win.exe001-2", "win.exe002-2"}));
    EXPECT_EQ(source.names(), (std::vector<std::string>{"win.exe"}));
}

TEST(SplitEngineTest, AnOlderLongerPieceIsReplacedNotOverlaid) {
    TempDir dir;
    const auto bytes = test::patternBytes(15);
    test::writeBytes(dir.file("f"), bytes);
    // The new second piece has 5 bytes. Writing it over these 500 without truncating or replacing
    // the file would leave 495 old bytes behind it.
    test::writeBytes(dir.file("f002-2"), test::patternBytes(500, 99));
    SplitEngine engine;
    engine.run(test::SplitSetup(dir.file("f"), 15, 10));
    EXPECT_EQ(test::readBytes(dir.file("f002-2")),
              std::vector<char>(bytes.begin() + 10, bytes.end()));
}

// The file is written with fileSize bytes while the request states claimedSize. They differ only
// in the case of a file that changed after it was chosen, 120 bytes against 100.
struct RefusalCase : test::Labelled {
    std::int64_t fileSize;
    std::int64_t claimedSize;
    std::int64_t pieceSize;
    std::int64_t pieceCount;  // 0: the right count
    const char* messagePart;
};

class SplitEngineRefusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(SplitEngineRefusals, RefusesBeforeWritingAnything) {
    const RefusalCase& c = GetParam();
    TempDir dir;
    test::writeBytes(dir.file("f"), test::patternBytes(c.fileSize));
    const auto request =
        test::SplitSetup(dir.file("f"), c.claimedSize, c.pieceSize).pieces(c.pieceCount);
    SplitEngine engine;
    try {
        engine.run(request);
        FAIL() << "the split was not refused";
    } catch (const Refusal& refusal) {
        // Only a fragment of the message is compared, enough to tell that the refusal came for the
        // reason the case is about and not for another one.
        EXPECT_NE(std::string(refusal.what()).find(c.messagePart), std::string::npos)
            << refusal.what();
    }
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"f"}));
}

// A file of 1000 bytes in pieces of 1 needs 1000 pieces, one over the limit. A piece size of 0
// gives no count by division, so that case passes its own. In the last case 100 bytes in pieces of
// 10 need 10 pieces, and the request says 9.
INSTANTIATE_TEST_SUITE_P(
    Refusals, SplitEngineRefusals,
    ::testing::Values(
        RefusalCase{"MoreThan999Pieces", 1000, 1000, 1, 0, "en 1000 partes y el máximo es 999"},
        RefusalCase{"SizeChangedSinceChosen", 120, 100, 10, 0, "ha cambiado de tamaño"},
        RefusalCase{"ZeroPartSize", 100, 100, 0, 1, "al menos 1 byte"},
        RefusalCase{"EmptyFile", 0, 0, 10, 1, "está vacío"},
        RefusalCase{"CountThatDoesNotFitTheSize", 100, 100, 10, 9, "no corresponde"}),
    test::byLabel);

TEST(SplitEngineTest, AFailedSplitLeavesNoPiecesAndNoOpenFiles) {
    TempDir dir;
    const auto bytes = test::patternBytes(50);
    test::writeBytes(dir.file("f"), bytes);
    // The name of piece 3 is taken by a folder.
    std::filesystem::create_directory(dir.file("f003-5"));
    // Counted before the run, so that a descriptor the failed split leaves open shows up as a
    // difference at the end.
    const int descriptors = test::openDescriptorCount();
    SplitEngine engine;
    try {
        engine.run(test::SplitSetup(dir.file("f"), 50, 10));
        FAIL() << "the split succeeded";
    } catch (const IoError& error) {
        EXPECT_EQ(error.code(), EISDIR);
        EXPECT_EQ(error.path(), dir.file("f003-5"));
    }
    // The folder that blocked piece 3 was there before the split, so the clean-up must take away
    // the engine's own pieces and leave it alone.
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"f", "f003-5"}));
    EXPECT_EQ(test::readBytes(dir.file("f")), bytes);
    EXPECT_EQ(test::openDescriptorCount(), descriptors);
}

TEST(SplitEngineTest, ADiskThatFillsUpMidwayLeavesNoPieces) {
    test::SmallTmpfs disk(512 * 1024);
    if (!disk.mounted()) {
        GTEST_SKIP() << disk.reason();
    }
    TempDir source;
    test::writeBytes(source.file("grande"), test::patternBytes(2 << 20));
    // The source asks for eight pieces of 256 KiB, and a 512 KiB disk can hold two at most. The
    // source lives in another folder, so the disk must end up completely empty.
    const auto request =
        test::SplitSetup(source.file("grande"), 2 << 20, 256 * 1024).into(disk.dir());
    SplitEngine engine;
    try {
        engine.run(request);
        FAIL() << "the split succeeded on a full disk";
    } catch (const IoError& error) {
        EXPECT_EQ(error.code(), ENOSPC);
    }
    EXPECT_TRUE(disk.names().empty());
}

TEST(SplitEngineTest, ProgressMayStopTheSplitAndNothingStays) {
    TempDir dir;
    test::writeBytes(dir.file("f"), test::patternBytes(40));
    SplitEngine engine;
    EXPECT_THROW(engine.run(test::SplitSetup(dir.file("f"), 40, 10),
                            [](const ProgressStep& step) {
                                // Any exception may leave the callback, not just the program's own
                                // cancellation type. It must reach the caller of run with its type
                                // intact, after the pieces are gone.
                                if (step.caption == "Escribiendo archivo 3 ...") {
                                    throw std::runtime_error("parado");
                                }
                            }),
                 std::runtime_error);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"f"}));
}

// Runs a shell command line (test set-up with system tools); true on success.
bool shell(const std::string& command) {
    // Error output is dropped because a failing command is an expected outcome here: callers turn
    // it into a skipped test.
    return std::system((command + " 2>/dev/null").c_str()) == 0;
}

struct OlderSetCase {
    const char* label;
    // What makes the new split fail: "cancel" stops it from the progress
    // at `piece`, "saving" at its last step (every piece written, being
    // flushed to the disk), "immutable" marks an older piece so that it cannot be
    // replaced (root only), "full" runs it on a disk too small (root only).
    const char* how;
    // Counts from 1 and matters only to "cancel" and "immutable"; the other ways of failing pass
    // 0.
    std::int64_t piece;
    // The new split also writes its checksum list (pieces on both cores).
    bool sums = false;
};

// GoogleTest prints the parameter through this operator when a case fails; without it the message
// would show the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const OlderSetCase& c) {
    return out << c.label;
}

class SplitEngineOlderSet : public ::testing::TestWithParam<OlderSetCase> {};

// A split that does not finish leaves an older set with the same names as
// it was, and no hidden file of its own.
TEST_P(SplitEngineOlderSet, AFailedSplitKeepsTheOlderSet) {
    const OlderSetCase& c = GetParam();
    test::SmallTmpfs disk(640 * 1024);
    TempDir plain;
    const bool onDisk = std::string(c.how) == "full";
    if (onDisk && !disk.mounted()) {
        GTEST_SKIP() << disk.reason();
    }
    if (std::string(c.how) == "immutable" && ::geteuid() != 0) {
        GTEST_SKIP() << "chattr +i needs root";
    }
    // File names are appended directly to this string, so it has to end in a separator.
    const std::string folder = onDisk ? disk.dir() : plain.dir();
    const std::int64_t size = 3 * 100 * 1024;
    const auto older = test::patternBytes(size, 1);
    const auto newer = test::patternBytes(size, 2);
    test::writeBytes(folder + "f", older);
    ASSERT_EQ(SplitEngine().run(test::SplitSetup(folder + "f", size, 100 * 1024)).size(),
              size_t{3});
    // The same name and size, other content: only the names tell the sets
    // apart, so a mix of both would join into a wrong file.
    test::writeBytes(folder + "f", newer);
    // Read before the failing run, as the reference for the comparison at the end. The source has
    // already been overwritten, so the older pieces could not be rebuilt from it.
    std::vector<std::vector<char>> olderPieces;
    for (int i = 1; i <= 3; ++i) {
        olderPieces.push_back(test::readBytes(folder + ownPieceName("f", i, 3)));
    }
    // The source and the older set take 300 KiB each and the filler 20 KiB, which leaves at most
    // 20 of the disk's 640 KiB. Not even one new piece of 100 KiB fits.
    if (onDisk) {
        // Room for the older set and the source, not for a second set.
        test::writeBytes(folder + "relleno", test::patternBytes(20 * 1024));
    }
    // Built in every case but used only by "immutable"; with piece 0 it names no piece of the set.
    const std::string immutable = folder + ownPieceName("f", c.piece, 3);
    if (std::string(c.how) == "immutable" && !shell("chattr +i '" + immutable + "'")) {
        GTEST_SKIP() << "this file system takes no chattr +i";
    }
    // Taken after all the set-up, so the older pieces, the source and any filler are part of what
    // must remain.
    const auto names = onDisk ? disk.names() : plain.names();

    const auto request = test::SplitSetup(folder + "f", size, 100 * 1024).withChecksums(c.sums);
    // The type of exception depends on the case: the callback throws its own runtime_error, while
    // a full disk or an immutable piece fails inside the engine. For "cancel", the bytesDone
    // condition holds the throw back until some data has been processed, and >= still triggers if
    // the reported piece jumps past the chosen one.
    EXPECT_ANY_THROW(SplitEngine().run(request, [&](const ProgressStep& step) {
        // The caption names the lowest piece still being written: with
        // pieces written at once, piece 2 may be done before piece 1 is.
        if (std::string(c.how) == "cancel" && step.piece >= c.piece && step.bytesDone > 0) {
            throw std::runtime_error("parado");
        }
        // Searching backwards from position 0 makes this a prefix test, which still matches when
        // the caption goes on with more text.
        if (std::string(c.how) == "saving" && step.caption.rfind(split_texts::kSaving, 0) == 0) {
            throw std::runtime_error("parado");
        }
    }));
    // An immutable file cannot be deleted even by root, so the mark has to come off before the
    // temporary folder can be removed.
    if (std::string(c.how) == "immutable") {
        shell("chattr -i '" + immutable + "'");
    }
    EXPECT_EQ(onDisk ? disk.names() : plain.names(), names);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(test::readBytes(folder + ownPieceName("f", i, 3)), olderPieces[i - 1])
            << "piece " << i;
    }
}

// The labels become part of the test names, so they must be unique and made only of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Failures, SplitEngineOlderSet,
    ::testing::Values(OlderSetCase{"CancelledOnTheFirstPiece", "cancel", 1},
                      OlderSetCase{"CancelledOnTheLastPiece", "cancel", 3},
                      OlderSetCase{"AnOlderPieceThatCannotBeReplaced", "immutable", 2},
                      OlderSetCase{"TheDiskFillsUp", "full", 0},
                      OlderSetCase{"CancelledWhileHashing", "cancel", 2, true},
                      OlderSetCase{"CancelledWhileSavingToTheDisk", "saving", 0},
                      OlderSetCase{"CancelledWhileSavingTheHashedPieces", "saving", 0, true},
                      OlderSetCase{"TheDiskFillsUpWhileHashing", "full", 0, true}),
    [](const auto& info) { return std::string(info.param.label); });

// Links with the pieces' names in a folder that takes no removals: the old
// code wrote the pieces through them into the files they lead to.
TEST(SplitEngineNamesTest, AFolderThatTakesNoRemovalsIsRefusedAndNothingOutsideChanges) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "chattr +a needs root";
    }
    TempDir home;
    TempDir drop;
    const auto bytes = test::patternBytes(30);
    test::writeBytes(drop.file("f"), bytes);
    // Each target gets its own seed and 40 bytes, unlike the 10-byte pieces, so a write through
    // any of the links would be noticed.
    std::vector<std::vector<char>> mine;
    for (int i = 1; i <= 3; ++i) {
        const std::string target = home.file("mine" + std::to_string(i));
        mine.push_back(test::patternBytes(40, static_cast<std::uint64_t>(i)));
        test::writeBytes(target, mine.back());
        std::filesystem::create_symlink(target, drop.file(ownPieceName("f", i, 3)));
    }
    // Set only after the source and links exist. An append-only folder accepts new entries but
    // lets none be removed or renamed, so the links cannot be replaced.
    if (!shell("chattr +a '" + drop.path() + "'")) {
        GTEST_SKIP() << "this file system takes no chattr +a";
    }
    try {
        SplitEngine().run(test::SplitSetup(drop.file("f"), 30, 10));
        // ADD_FAILURE lets the test go on. FAIL would return at once and leave the folder
        // append-only, and then its files could not be deleted.
        ADD_FAILURE() << "the split succeeded";
    } catch (const IoError& error) {
        EXPECT_EQ(error.code(), IoError::kAppendOnlyFolder);
        EXPECT_NE(std::string(error.what()).find("solo admite añadir ficheros"), std::string::npos)
            << error.what();
    }
    // Listed while the attribute is still on, then checked once it is off, so a failed check
    // cannot get in the way of restoring the folder.
    const auto names = drop.names();
    shell("chattr -a '" + drop.path() + "'");
    EXPECT_EQ(names, (std::vector<std::string>{"f", "f001-3", "f002-3", "f003-3"}));
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(test::readBytes(home.file("mine" + std::to_string(i))), mine[i - 1]);
        EXPECT_TRUE(std::filesystem::is_symlink(drop.file(ownPieceName("f", i, 3))));
    }
}

TEST(SplitEngineNamesTest, ALinkWithAPieceNameIsReplacedNotWrittenThrough) {
    TempDir home;
    TempDir drop;
    const auto bytes = test::patternBytes(30);
    test::writeBytes(drop.file("f"), bytes);
    test::writeBytes(home.file("mine"), test::patternBytes(40, 5));
    std::filesystem::create_symlink(home.file("mine"), drop.file("f002-3"));
    // This link leads to a file that does not exist. Writing through it would create that file in
    // the other folder, which the listing of home below would show.
    std::filesystem::create_symlink(home.file("nada"), drop.file("f003-3"));
    SplitEngine().run(test::SplitSetup(drop.file("f"), 30, 10));
    EXPECT_EQ(test::readBytes(home.file("mine")), test::patternBytes(40, 5));
    EXPECT_EQ(home.names(), std::vector<std::string>{"mine"});
    // The link's place must be taken by a regular file holding bytes 10 to 19 of the source.
    EXPECT_FALSE(std::filesystem::is_symlink(drop.file("f002-3")));
    EXPECT_EQ(test::readBytes(drop.file("f002-3")),
              std::vector<char>(bytes.begin() + 10, bytes.begin() + 20));
    EXPECT_EQ(drop.names(), (std::vector<std::string>{"f", "f001-3", "f002-3", "f003-3"}));
}

TEST(SplitEngineNamesTest, PieceNamesLongerThanTheFileSystemTakesAreRefused) {
    TempDir dir;
    const std::string name(250, 'n');  // fits; "001-2" makes it 255: fits too
    const std::string longer(251, 'n');
    test::writeBytes(dir.file(name), test::patternBytes(20));
    test::writeBytes(dir.file(longer), test::patternBytes(20));
    SplitEngine engine;
    EXPECT_EQ(engine.run(test::SplitSetup(dir.file(name), 20, 10)).size(), size_t{2});
    try {
        // One more byte in the stem gives 251 + 5 = 256, just over the 255 that the first name
        // reaches exactly.
        engine.run(test::SplitSetup(dir.file(longer), 20, 10));
        FAIL() << "a 256-byte piece name was not refused";
    } catch (const Refusal& refusal) {
        EXPECT_NE(std::string(refusal.what()).find("tendría 256 bytes"), std::string::npos)
            << refusal.what();
    }
    // Two sources and the two pieces of the first split; the refused one adds nothing.
    EXPECT_EQ(dir.names().size(), size_t{4});
}

TEST(SplitEngineNamesTest, APieceNameThatLeadsToTheSourceIsRefused) {
    // A symbolic link can be found out by resolving its path, but a hard link is a second name for
    // the same file and shows only by comparing the files' identity. Both must be refused.
    for (bool hard : {false, true}) {
        TempDir dir;
        const auto bytes = test::patternBytes(20);
        test::writeBytes(dir.file("f"), bytes);
        if (hard) {
            std::filesystem::create_hard_link(dir.file("f"), dir.file("f002-2"));
        } else {
            std::filesystem::create_symlink(dir.file("f"), dir.file("f002-2"));
        }
        try {
            SplitEngine().run(test::SplitSetup(dir.file("f"), 20, 10));
            FAIL() << "not refused";
        } catch (const Refusal& refusal) {
            EXPECT_NE(std::string(refusal.what())
                          .find("No se puede sobrescribir el fichero de "
                                "origen"),
                      std::string::npos);
        }
        // The source must keep its content and the link its place, so the refusal has to come
        // before anything is written or removed.
        EXPECT_EQ(test::readBytes(dir.file("f")), bytes);
        EXPECT_EQ(dir.names(), (std::vector<std::string>{"f", "f002-2"}));
    }
}

}  // namespace
}  // namespace zelko
