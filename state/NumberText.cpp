/*
 * Converts between number text and values with rules of its own, whatever locale the process runs
 * under. Both readers follow one path: cut the blanks, check the syntax by hand, then let
 * std::from_chars compute the value and refuse what does not fit. A failure at any step throws
 * ConversionError, quoting the text as the caller passed it, blanks included. The writer goes the
 * other way and puts the caller's separator where std::to_chars wrote a dot.
 */
#include "state/NumberText.h"

#include <charconv>
#include <cmath>
#include <regex>

#include "fileio/Catalog.h"
#include "state/ConversionError.h"

namespace zelko {
namespace {

// Blanks a person may leave around a number: ASCII white space and the
// Unicode space separators, as UTF-8.
constexpr std::string_view kBlanks[] = {
    " ",
    "\t",
    "\n",
    "\v",
    "\f",
    "\r",
    "\xC2\x85",
    "\xC2\xA0",
    "\xE1\x9A\x80",
    "\xE2\x80\x80",
    "\xE2\x80\x81",
    "\xE2\x80\x82",
    "\xE2\x80\x83",
    "\xE2\x80\x84",
    "\xE2\x80\x85",
    "\xE2\x80\x86",
    "\xE2\x80\x87",
    "\xE2\x80\x88",
    "\xE2\x80\x89",
    "\xE2\x80\x8A",
    "\xE2\x80\xA8",
    "\xE2\x80\xA9",
    "\xE2\x80\xAF",
    "\xE2\x81\x9F",
    "\xE3\x80\x80",
};

// Returns a view into the caller's text, so it must not outlive it. Passes repeat until one cuts
// nothing, which handles mixed blanks in whatever order they come.
std::string_view trimmed(std::string_view text) {
    for (bool cut = true; cut && !text.empty();) {
        cut = false;
        for (std::string_view blank : kBlanks) {
            if (text.starts_with(blank)) {
                text.remove_prefix(blank.size());
                cut = true;
            }
            if (text.ends_with(blank)) {
                text.remove_suffix(blank.size());
                cut = true;
            }
        }
    }
    return text;
}

[[noreturn]] void notAnInteger(std::string_view text) {
    throw ConversionError(formatText(_("'{1}' no es un valor entero válido"), {text}));
}

[[noreturn]] void notADecimal(std::string_view text) {
    throw ConversionError(formatText(_("'{1}' no es un valor de coma flotante válido"), {text}));
}

}  // namespace

std::int64_t textToInteger(std::string_view text) {
    std::string plain(trimmed(text));
    const size_t digits = !plain.empty() && (plain[0] == '+' || plain[0] == '-') ? 1 : 0;
    // Refuses an empty text and a lone sign. One sign at most is skipped, so "+-5" fails on its
    // second character.
    if (plain.size() == digits ||
        plain.find_first_not_of("0123456789", digits) != std::string::npos) {
        notAnInteger(text);
    }
    // std::from_chars takes a leading minus but not a plus.
    const size_t start = plain[0] == '+' ? 1 : 0;
    std::int64_t value = 0;
    const auto [end, error] =
        std::from_chars(plain.data() + start, plain.data() + plain.size(), value);
    // The syntax is already known to be good, so this catches the range: 9223372036854775808 is
    // refused, -9223372036854775808 is read.
    if (error != std::errc() || end != plain.data() + plain.size()) {
        notAnInteger(text);
    }
    return value;
}

double textToDecimal(std::string_view text, std::string_view separator) {
    static const std::regex number(R"(^[+-]?(\d+(\.\d*)?|\.\d+)([eE][+-]?\d+)?$)");
    std::string plain(trimmed(text));
    // Must come before the replacement below, which puts dots into the text itself.
    if (separator != "." && plain.find('.') != std::string::npos) {
        notADecimal(text);
    }
    // An empty separator would be found at every position, so it is left out.
    if (!separator.empty() && separator != ".") {
        // Every separator is replaced, not just the first: "1,2,3" becomes "1.2.3", which the
        // pattern then refuses.
        for (size_t at = plain.find(separator); at != std::string::npos;
             at = plain.find(separator, at + 1)) {
            plain.replace(at, separator.size(), ".");
        }
    }
    // Also keeps out "inf" and "nan", which std::from_chars would read.
    if (!std::regex_match(plain, number)) {
        notADecimal(text);
    }
    // The text is plain C syntax now, read whatever the process's locale
    // says (the toolkit sets it from the environment).
    const size_t start = plain[0] == '+' ? 1 : 0;
    double value = 0;
    const auto [end, error] =
        std::from_chars(plain.data() + start, plain.data() + plain.size(), value);
    // Without an exponent this is npos and substr takes the whole text. The exponent's digits must
    // not count: "0e5" is a true zero, "1e-400" is not.
    const size_t mantissaEnd = plain.find_first_of("eE");
    const bool nonZeroDigit =
        plain.substr(0, mantissaEnd).find_first_of("123456789") != std::string::npos;
    // Too large, or so small that nothing is left of it.
    if (error != std::errc() || end != plain.data() + plain.size() || std::isinf(value) ||
        (value == 0 && nonZeroDigit)) {
        notADecimal(text);
    }
    return value;
}

std::string decimalToText(double value, std::string_view separator) {
    if (value == 0) {
        value = 0;  // no "-0"
    }
    char buffer[40];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    std::string text;
    // The separator is appended as a string because it may be longer than one byte. With ",", 0.5
    // gives "0,5" and 1e15 gives "1E+15".
    for (const char* c = buffer; error == std::errc() && c != end; ++c) {
        if (*c == '.') {
            text += separator;
        } else {
            text += *c == 'e' ? 'E' : *c;
        }
    }
    return text;
}

}  // namespace zelko
