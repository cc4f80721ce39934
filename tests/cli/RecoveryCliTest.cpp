// zelko-cli dividir --recuperacion N: the recovery files beside the pieces,
// the result line that names them, and the refusals, with nothing written.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/Cli.h"
#include "support/FolderSnapshot.h"
#include "support/TempFiles.h"
#include "tests/format/Par2Sets.h"

namespace zelko {
namespace {

// zelko-cli speaks the language the environment asks for; these tests
// compare its Spanish, the C locale's, whoever runs them.
[[maybe_unused]] const bool kToolSpeaksSpanish = ::setenv("LC_ALL", "C.UTF-8", 1) == 0;

using test::CliOutcome;
using test::runCli;
using test::TempDir;

// Splits 10000 bytes into five pieces of 2000, then leaves the judging to outside programs:
// sha256sum reads the list that --suma wrote, and par2 reads the recovery files. The order
// matters, since the set must be shown whole before pieces are taken away, or a good repair could
// not be told from a bad start.
TEST(RecoveryCliTest, DividirWritesRecoveryDataWithTheListAndSaysWhat) {
    ZELKO_NEED_PAR2();
    TempDir dir;
    test::writeBytes(dir.file("video.mkv"), test::patternBytes(10000, 2));
    const CliOutcome outcome = runCli(
        {"dividir", dir.file("video.mkv"), "-t", "2000", "--suma", "--recuperacion", "2"}, dir);
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_NE(outcome.err.find("partido correctamente en 5 partes\n"
                               "Datos de recuperación: video.mkv.par2 y 2 ficheros .vol, que "
                               "reconstruyen hasta 2 partes\n"),
              std::string::npos)
        << outcome.err;
    EXPECT_EQ(test::runIn(dir, "sha256sum --quiet -c video.mkv.sha256"), 0);
    EXPECT_EQ(test::runIn(dir, "par2 verify -q video.mkv.par2"), 0);
    // Two pieces go, exactly the number --recuperacion 2 promises to rebuild: one from inside the
    // set and the last one.
    std::filesystem::remove(dir.file("video.mkv002-5"));
    std::filesystem::remove(dir.file("video.mkv005-5"));
    EXPECT_EQ(test::runIn(dir, "par2 repair -q video.mkv.par2"), 0);
    // The list was written before the loss, so it checks the rebuilt pieces against their first
    // bytes, apart from par2's own verdict.
    EXPECT_EQ(test::runIn(dir, "sha256sum --quiet -c video.mkv.sha256"), 0);
}

// With a count of 1 both nouns of the message change, "fichero" and "parte". Only the message and
// a file name are looked at, so par2 itself is not run here.
TEST(RecoveryCliTest, OnePieceRebuiltIsSaidInTheSingular) {
    TempDir dir;
    test::writeBytes(dir.file("f"), test::patternBytes(3000, 2));
    const CliOutcome outcome =
        runCli({"dividir", dir.file("f"), "-t", "1000", "--numeradas", "--recuperacion", "1"}, dir);
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_NE(
        outcome.err.find(
            "Datos de recuperación: f.par2 y 1 fichero .vol, que reconstruyen hasta 1 parte\n"),
        std::string::npos)
        << outcome.err;
    // In PAR2 naming, vol0+1 means one recovery block, starting at number 0.
    EXPECT_TRUE(std::filesystem::exists(dir.file("f.vol0+1.par2")));
}

// Refused with the reason (and what to ask), before any file is written.
TEST(RecoveryCliTest, ACountThatCannotBeProtectedIsRefused) {
    // A number that is valid but too large for the set exits with 1; a value the option itself
    // does not accept exits with 64 and is quoted back.
    struct Case {
        std::string count;
        int exitCode;
        std::string text;
    };
    // 3000 bytes in pieces of 1000 make 3 pieces, so 4 is one too many.
    for (const Case& c : {Case{"4", 1, "no se pueden reconstruir 4 partes de un conjunto de 3"},
                          Case{"0", 64, "--recuperacion no válido: \"0\""},
                          Case{"dos", 64, "--recuperacion no válido: \"dos\""}}) {
        TempDir dir;
        test::writeBytes(dir.file("f"), test::patternBytes(3000, 2));
        // Taken once the input is there, so any file added beside it, or a change to it, shows as
        // a difference.
        const auto before = test::snapshotOf(dir.path());
        const CliOutcome outcome =
            runCli({"dividir", dir.file("f"), "-t", "1000", "--recuperacion", c.count}, dir);
        EXPECT_EQ(outcome.exitCode, c.exitCode) << c.count << ": " << outcome.err;
        EXPECT_NE(outcome.err.find(c.text), std::string::npos) << outcome.err;
        EXPECT_EQ(test::snapshotOf(dir.path()), before) << c.count;
    }
}

TEST(RecoveryCliTest, HelpNamesTheOptionAndWhatRebuildsThePieces) {
    TempDir dir;
    const CliOutcome outcome = runCli({"dividir", "--help"}, dir);
    // Help is looked for on standard output, while the results and refusals above are read from
    // standard error.
    EXPECT_NE(outcome.out.find("--recuperacion,--recovery N"), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find("par2 repair"), std::string::npos) << outcome.out;
}

}  // namespace
}  // namespace zelko
