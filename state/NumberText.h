#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zelko {

// Number texts as the windows show and read them (UTF-8), with the decimal
// separator the caller names (the locale's, in the windows). The texts of
// their errors are the program's own conversion errors.

// Decimal integer text, blanks around it allowed, to a number; throws
// ConversionError "'<text>' no es un valor entero válido" otherwise.
std::int64_t textToInteger(std::string_view text);

// Decimal text with `separator` as its decimal point (an exponent allowed)
// to a number; a "." where the separator is another character is refused
// rather than read as a thousands mark. Throws ConversionError
// "'<text>' no es un valor de coma flotante válido".
double textToDecimal(std::string_view text, std::string_view separator);

// General format: up to 15 significant digits, no trailing zeros, an
// exponent written "E"; zero never shows a sign.
std::string decimalToText(double value, std::string_view separator);

}  // namespace zelko
