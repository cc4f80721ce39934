// The end a companion states is the end: a numbered set with a list naming
// its pieces 1 .. N, a Total Commander .crc giving its size, or PAR2 data
// describing N pieces, and a stray file named as piece N+1 beside it. The
// stray is left out and named, never joined in, whatever it holds; a short
// last piece before it is the set's last, not a piece to blame.

#include <gtest/gtest.h>

#include <filesystem>

#include "format/SetTexts.h"
#include "join/JoinTexts.h"
#include "support/Cases.h"
#include "support/Crc.h"
#include "support/Joins.h"
#include "support/TempFiles.h"
#include "tests/format/Par2Sets.h"

namespace zelko {
namespace {

using test::TempDir;

constexpr std::int64_t kPiece = 4000;

enum class Witness { List, Crc, Par2 };

struct EndCase : test::Labelled {
    Witness witness;
    // The stray's size: a few bytes, or a whole piece.
    std::int64_t stray;
    // The original ends in a short last piece.
    bool shortLast;
};

class StatedEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(StatedEnd, APiecePastItIsLeftOutAndNamed) {
    const EndCase& c = GetParam();
    TempDir dir;
    const std::int64_t total = 5 * kPiece + (c.shortLast ? 1234 : kPiece);
    const test::Pieces pieces = test::writePieces(dir, total, kPiece);
    std::string witness;
    switch (c.witness) {
        case Witness::List:
            ASSERT_EQ(test::runIn(dir, "sha256sum datos.bin.0* > datos.bin.sha256"), 0);
            witness = dir.file("datos.bin.sha256");
            break;
        case Witness::Crc: {
            const std::string crc = "filename=datos.bin\r\nsize=" + std::to_string(total) +
                                    "\r\ncrc32=" + test::crc32Hex(pieces.original) + "\r\n";
            test::writeText(dir.file("datos.crc"), crc);
            witness = dir.file("datos.crc");
            break;
        }
        case Witness::Par2:
            test::encodePieces(dir, pieces, 1);
            witness = dir.file("datos.bin.par2");
            break;
    }
    const std::string stray = dir.file("datos.bin.007");
    test::writeBytes(stray, test::patternBytes(c.stray, 99));
    const auto strayBytes = test::readBytes(stray);

    for (const bool acceptIncomplete : {false, true}) {
        test::ScriptedAnswers answers;
        answers.yes = acceptIncomplete;
        auto plan =
            test::planFor(dir.file(pieces.names[0]), test::JoinSetup().fromTerminal(), answers);
        ASSERT_TRUE(plan.has_value());
        EXPECT_NE(std::find(plan->notices().begin(), plan->notices().end(),
                            set_texts::strayLeftOut(stray, witness, 6)),
                  plan->notices().end())
            << ::testing::PrintToString(plan->notices());
        const JoinResult result = JoinEngine().run(*plan);
        EXPECT_EQ(result.pieces, 6);
        EXPECT_EQ(test::readBytes(dir.file("datos.bin")), pieces.original);
        EXPECT_EQ(test::readBytes(stray), strayBytes);
        std::filesystem::remove(dir.file("datos.bin"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Witnesses, StatedEnd,
    ::testing::Values(EndCase{{"ListSmallStray"}, Witness::List, 1000, false},
                      EndCase{{"ListWholeStray"}, Witness::List, kPiece, false},
                      EndCase{{"ListShortLastThenStray"}, Witness::List, 1000, true},
                      EndCase{{"CrcSmallStray"}, Witness::Crc, 1000, false},
                      EndCase{{"CrcShortLastThenStray"}, Witness::Crc, kPiece, true},
                      EndCase{{"Par2SmallStray"}, Witness::Par2, 1000, false},
                      EndCase{{"Par2WholeStray"}, Witness::Par2, kPiece, false},
                      EndCase{{"Par2ShortLastThenStray"}, Witness::Par2, 1000, true}),
    test::byLabel);

}  // namespace
}  // namespace zelko
