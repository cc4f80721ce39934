#pragma once

#include <QString>
#include <QValidator>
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

// What a field of megabytes takes as it is typed: digits and one decimal
// separator, the locale's ("." typed where it is "," becomes ","), and no
// more than a part size can hold in bytes. Anything else is not typed at
// all, so that no error interrupts the typing.
class MegabyteValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

}  // namespace zelko
