#include "fileio/Catalog.h"

#include <gtest/gtest.h>

#include <string>

#include "support/Cases.h"

namespace zelko {
namespace {

struct LanguageCase : test::Labelled {
    LocaleSettings settings;
    Language expected;
};

class ChoosesLanguage : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(ChoosesLanguage, FromTheLocaleAndLanguage) {
    EXPECT_EQ(chooseLanguage(GetParam().settings), GetParam().expected);
}

constexpr Language es = Language::Spanish;
constexpr Language en = Language::English;

INSTANTIATE_TEST_SUITE_P(
    Environments, ChoosesLanguage,
    ::testing::Values(
        LanguageCase{"Unset", {}, es}, LanguageCase{"C", {"", "", "", "C"}, es},
        LanguageCase{"CUtf8", {"", "", "", "C.UTF-8"}, es},
        LanguageCase{"Posix", {"", "", "", "POSIX"}, es},
        LanguageCase{"Spain", {"", "", "", "es_ES.UTF-8"}, es},
        LanguageCase{"Mexico", {"", "", "", "es_MX"}, es},
        LanguageCase{"UnitedStates", {"", "", "", "en_US.UTF-8"}, en},
        LanguageCase{"NoCatalog", {"", "", "", "de_DE.UTF-8"}, en},
        LanguageCase{"NoCatalogWithModifier", {"", "", "", "ca_ES@valencia"}, en},
        LanguageCase{"AllOverMessagesOverLang", {"", "en_GB.UTF-8", "es_ES", "es_ES"}, en},
        LanguageCase{"MessagesOverLang", {"", "", "de_DE", "es_ES"}, en},
        LanguageCase{"EmptyAllIsUnset", {"", "", "", "es_AR.UTF-8"}, es},
        // LANGUAGE outside C: its first language that has texts decides.
        LanguageCase{"LanguageAsksEnglish", {"en", "", "", "es_ES.UTF-8"}, en},
        LanguageCase{"LanguageAsksSpanish", {"es_ES:en", "", "", "en_US.UTF-8"}, es},
        LanguageCase{"LanguageSkipsNoCatalog", {"fr:de:es", "", "", "en_US.UTF-8"}, es},
        LanguageCase{"LanguageWithNoneOfOurs", {"fr:de", "", "", "es_ES.UTF-8"}, es},
        // Under C, as gettext does, LANGUAGE is not read.
        LanguageCase{"LanguageUnderC", {"en", "", "", "C.UTF-8"}, es},
        LanguageCase{"LanguageUnderPosixAll", {"en", "POSIX", "", "en_US.UTF-8"}, es}),
    test::byLabel);

TEST(FormatText, FillsNumberedPlaceholdersInAnyOrder) {
    EXPECT_EQ(formatText("{2} en {1}, otra vez {2}", {"a", "b"}), "b en a, otra vez b");
    EXPECT_EQ(formatText("{1}: {2} (error {3})", {"x", "y", "5"}), "x: y (error 5)");
    // A value is put in as it is, never read for placeholders itself.
    EXPECT_EQ(formatText("{1} y {2}", {"{2}", "b"}), "{2} y b");
}

TEST(FormatText, LeavesWhatIsNoPlaceholderOfAValue) {
    EXPECT_EQ(formatText("{3} {0} {} {x} {1", {"a", "b"}), "{3} {0} {} {x} {1");
    EXPECT_EQ(formatText("sin nada", {}), "sin nada");
    EXPECT_EQ(formatText("{1}}", {"a"}), "a}");
}

// Until a language is chosen, the texts are the Spanish source whatever
// the environment says.
TEST(Catalog, SpeaksTheSourceUntilALanguageIsChosen) {
    EXPECT_EQ(currentLanguage(), Language::Spanish);
    EXPECT_EQ(_("Permiso denegado"), "Permiso denegado");
    EXPECT_EQ(_n("queda {1}", "quedan {1}", 1), "queda {1}");
    EXPECT_EQ(_n("queda {1}", "quedan {1}", 0), "quedan {1}");
}

}  // namespace
}  // namespace zelko
