/*
 * Checks the exact sentences given for splitting a file and for recovery data, in Spanish and in
 * English. Rows pair a callable with the text it must return, and the test body calls it once the
 * fixture is ready. The Spanish suite has no set-up of its own and relies on Spanish being the
 * language in force. The English fixture therefore switches the language for one test at a time,
 * then puts back Spanish, the LANGUAGE variable and the message locale.
 */
#include "split/SplitTexts.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "fileio/Catalog.h"
#include "format/Par2Texts.h"
#include "split/NamedSizes.h"
#include "support/Cases.h"

namespace zelko {
namespace {

// The base's label comes first in the braces, before the callable and the expected text. It ends
// up in the test's name, so it must be unique within its suite and hold nothing but letters,
// digits and underscores.
struct TextCase : test::Labelled {
    // A callable and not a finished string: gtest builds the rows before a fixture's SetUp runs,
    // so a string made there would miss the switch to English.
    std::function<std::string()> text;
    // Compared with a std::string, so the characters count and not the address.
    const char* expected;
};

class SplitCounts : public ::testing::TestWithParam<TextCase> {};

// A count of one takes the singular; from two on the texts stay as they are.
TEST_P(SplitCounts, AgreeInNumber) {
    EXPECT_EQ(GetParam().text(), GetParam().expected);
}

// The counts sit around the change of form: 1 is singular, 2 plural, and 11 plural although it
// ends in the digit 1. In the size texts the two numbers agree separately, so 1 then 2 gives "1
// byte" and "2 bytes" in one sentence, and 0 takes the plural. When the first and last older piece
// are the same, the name appears once.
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
                 "entonces, 0 bytes ahora). Vuelva a elegirlo para dividirlo"},
        TextCase{"OneOlderPieceRemoved",
                 [] { return split_texts::olderPiecesRemoved(1, "f.003", "f.003"); },
                 "Se ha borrado 1 parte de un juego numerado anterior que seguía a las nuevas: "
                 "f.003"},
        TextCase{"OneBlockMissing", [] { return par2_texts::notEnough(1, 0); },
                 "Falta 1 bloque y los datos de recuperación solo pueden reconstruir 0"}),
    test::byLabel);

// The same texts from the English catalog (the build's), as the program
// speaks when the environment asks for English; Spanish again afterwards,
// as every other test expects.
class SplitTextsInEnglish : public ::testing::TestWithParam<TextCase> {
protected:
    // Saves the state before useLanguage is called, since afterwards the earlier values could no
    // longer be read.
    void SetUp() override {
        // getenv gives null for an unset variable; language_ then stays empty, which TearDown
        // tells apart from a variable set to an empty text.
        if (const char* language = std::getenv("LANGUAGE")) {
            language_ = language;
        }
        // With a null locale setlocale just reports the current one. The answer is copied into a
        // string because a later setlocale call may overwrite its buffer.
        messages_ = std::setlocale(LC_MESSAGES, nullptr);
        useLanguage(Language::English);
    }
    // gtest also runs this after a failed expectation, so one wrong sentence does not leave
    // English on for the tests that follow.
    void TearDown() override {
        // Comes before the restoring below, so that the saved variable and locale are the last
        // values written, whatever this call sets.
        useLanguage(Language::Spanish);
        if (language_) {
            ::setenv("LANGUAGE", language_->c_str(), 1);
        } else {
            ::unsetenv("LANGUAGE");
        }
        std::setlocale(LC_MESSAGES, messages_.c_str());
    }

private:
    std::optional<std::string> language_;
    std::string messages_;
};

// Whole sentences with their counts in the form English gives them, the
// placeholders where English puts them, and a sentence of the recovery
// data that takes a reason of its own.
TEST_P(SplitTextsInEnglish, ComeFromTheCatalog) {
    EXPECT_EQ(GetParam().text(), GetParam().expected);
}

// In PieceSizeOfOneByte, 5 bytes in pieces of 2 make 2 + 2 + 1, three pieces, and in pieces of 1
// make five, so four cannot be reached. OneVolumeRebuildsTwo needs a singular and a plural in the
// same sentence. The last two rows pass a stored text through _() inside the callable, so the
// lookup happens after the switch of language.
INSTANTIATE_TEST_SUITE_P(
    Texts, SplitTextsInEnglish,
    ::testing::Values(
        TextCase{"DoneInOnePiece", [] { return split_texts::done("/d/f.iso", 1); },
                 "File /d/f.iso split successfully into 1 piece"},
        TextCase{"DoneInElevenPieces", [] { return split_texts::done("/d/f.iso", 11); },
                 "File /d/f.iso split successfully into 11 pieces"},
        TextCase{"ShrankToOneByte", [] { return split_texts::sizeChanged("/d/f", 2, 1); },
                 "The file /d/f has changed size since you chose it (2 bytes then, 1 byte now). "
                 "Choose it again to split it"},
        TextCase{"OneVolumeRebuildsTwo",
                 [] { return split_texts::recoveryWritten("f.par2", 1, 2); },
                 "Recovery data: f.par2 and 1 .vol file, which rebuild up to 2 pieces"},
        TextCase{"OneOlderPieceRemoved",
                 [] { return split_texts::olderPiecesRemoved(1, "f.003", "f.003"); },
                 "1 piece of an earlier numbered set that followed the new ones has been deleted: "
                 "f.003"},
        TextCase{"OlderPiecesRemoved",
                 [] { return split_texts::olderPiecesRemoved(3, "f.003", "f.005"); },
                 "3 pieces of an earlier numbered set that followed the new ones have been "
                 "deleted: f.003 … f.005"},
        TextCase{"PieceSizeOfOneByte", [] { return split_texts::noSizeForCount(5, 4, 2, 3, 5); },
                 "A file of 5 bytes cannot be split into exactly 4 pieces of the same size "
                 "(except the last, which may be smaller): pieces of 2 bytes make 3 and pieces "
                 "of 1 byte, 5"},
        TextCase{"CannotProtect",
                 [] { return par2_texts::cannotProtect(4, par2_texts::rebuildCount(4, 3)); },
                 "Cannot create recovery data that rebuilds 4 pieces: 4 pieces cannot be rebuilt "
                 "out of a set of 3"},
        TextCase{"ReadingCaption", [] { return _(split_texts::kReading); }, "Reading file..."},
        TextCase{"NamedSize", [] { return _(findNamedSize("cd")->figure); },
                 "700 MiB (734003200 bytes): what is usually given as the data capacity of an "
                 "80-minute CD-R (360000 sectors of 2048 bytes, about 703 MiB)"}),
    test::byLabel);

}  // namespace
}  // namespace zelko
