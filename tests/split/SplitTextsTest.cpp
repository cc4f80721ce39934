#include "split/SplitTexts.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/Cases.h"

namespace zelko {
namespace {

struct TextCase : test::Labelled {
    std::function<std::string()> text;
    const char* expected;
};

class SplitCounts : public ::testing::TestWithParam<TextCase> {};

// A count of one takes the singular; from two on the texts stay as they are.
TEST_P(SplitCounts, AgreeInNumber) {
    EXPECT_EQ(GetParam().text(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SplitCounts,
    ::testing::Values(
        TextCase{"DoneInOnePiece", [] { return split_texts::done("/d/f.iso", 1); },
                 "Fichero /d/f.iso partido correctamente en 1 parte"},
        TextCase{"DoneInTwoPieces", [] { return split_texts::done("/d/f.iso", 2); },
                 "Fichero /d/f.iso partido correctamente en 2 partes"},
        TextCase{"DoneInElevenPieces", [] { return split_texts::done("/d/f.iso", 11); },
                 "Fichero /d/f.iso partido correctamente en 11 partes"},
        TextCase{"GrewFromOneByte", [] { return split_texts::sizeChanged("/d/f", 1, 2); },
                 "El fichero /d/f ha cambiado de tamaño desde que lo eligió (1 byte entonces, 2 "
                 "bytes ahora). Vuelva a elegirlo para dividirlo"},
        TextCase{"ShrankToOneByte", [] { return split_texts::sizeChanged("/d/f", 2, 1); },
                 "El fichero /d/f ha cambiado de tamaño desde que lo eligió (2 bytes entonces, 1 "
                 "byte ahora). Vuelva a elegirlo para dividirlo"},
        TextCase{"EmptiedOut", [] { return split_texts::sizeChanged("/d/f", 1000, 0); },
                 "El fichero /d/f ha cambiado de tamaño desde que lo eligió (1000 bytes "
                 "entonces, 0 bytes ahora). Vuelva a elegirlo para dividirlo"}),
    test::byLabel);

}  // namespace
}  // namespace zelko
