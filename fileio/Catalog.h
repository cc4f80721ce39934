#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace zelko {

// The program's texts through one gettext catalog (domain "zelko"). Spanish
// is the source: every text is written in Spanish where it is used and is
// its own msgid, so that the program speaks Spanish until useLanguage picks
// another language, and then whenever the catalog lacks a text. Texts are
// whole sentences; what varies goes in numbered placeholders ({1}, {2}) that
// formatText fills, so that a translation may put them in its own order.
//
// po/update writes po/zelko.pot from the calls to _(), N_(), _n() and
// qtr() (ui/CatalogTranslator.h) and from the forms' strings; po/en.po is
// the English catalog, which the build compiles into zelko.mo.

enum class Language { Spanish, English };

// The variables that choose the language of the messages, as the
// environment has them (empty when unset).
struct LocaleSettings {
    std::string language;  // LANGUAGE: a list of languages, by preference
    std::string all;       // LC_ALL
    std::string messages;  // LC_MESSAGES
    std::string lang;      // LANG

    static LocaleSettings fromEnvironment();
};

// The rule: the locale of the messages (LC_ALL, else LC_MESSAGES, else
// LANG) decides; unset, C, C.UTF-8, POSIX and es_* are Spanish; en_* and
// any other language, which has no catalog of its own, English. Outside C
// and POSIX, LANGUAGE comes first: its first entry that is Spanish or
// English decides (as gettext skips the languages it has no catalog for).
Language chooseLanguage(const LocaleSettings& settings);

// Where zelko.mo is looked for: the build's po output when the program runs
// from the build tree (tests, script/run), else the installed locale folder.
std::string localeFolder();

// Makes the catalog answer in `language` from `folder`'s catalogs (English:
// FOLDER/en/LC_MESSAGES/zelko.mo). Until it is called every text is the
// Spanish source, whatever the environment says: the engines' tests and
// anything that never chooses speak Spanish. English sets LANGUAGE=en for
// gettext (which the program's children inherit) and, where the locale of
// the messages is plain C (a locale the system does not have), C.UTF-8,
// under which gettext honours LANGUAGE.
void useLanguage(Language language, const std::string& folder = localeFolder());

// The language useLanguage chose; Spanish before.
Language currentLanguage();

// The text in the chosen language (the msgid itself in Spanish or when the
// catalog lacks it), as UTF-8.
const char* translatedText(const char* msgid);
const char* translatedText(const char* singular, const char* plural, unsigned long count);

inline std::string _(const char* msgid) {
    return translatedText(msgid);
}

// Marks a text for the catalog without translating it here: for tables
// whose entries go through _() where they are shown.
constexpr const char* N_(const char* msgid) {
    return msgid;
}

// A text with a count: the form the language uses for `count`.
inline std::string _n(const char* singular, const char* plural, unsigned long count) {
    return translatedText(singular, plural, count);
}

// `pattern` with {1} replaced by the first value, {2} by the second and so
// on; a placeholder with no value, and any other brace, stays as written.
// Values are put in as they are, never read for placeholders themselves.
std::string formatText(std::string_view pattern, std::span<const std::string_view> values);
inline std::string formatText(std::string_view pattern,
                              std::initializer_list<std::string_view> values) {
    return formatText(pattern, std::span<const std::string_view>(values.begin(), values.size()));
}

}  // namespace zelko
