#pragma once

#include <QString>
#include <cstdint>

namespace zelko {

// Number texts as the windows show and read them, with the decimal separator
// of the default locale (the system's unless the program set another); the
// rules are the core's (state/NumberText.h).

// Decimal integer text to number; throws ConversionError otherwise.
std::int64_t strToInt(const QString& text);
// Decimal text with the locale's separator to number; throws ConversionError.
double strToFloat(const QString& text);
// General format, up to 15 significant digits, no trailing zeros.
QString floatToStr(double value);
// The locale's decimal separator.
QChar decimalSeparator();
QString decimalSeparatorText();

}  // namespace zelko
