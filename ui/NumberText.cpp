#include "ui/NumberText.h"

#include <QLocale>

#include "state/NumberText.h"
#include "ui/PathText.h"

namespace zelko {

QChar decimalSeparator() {
    QString point = QLocale().decimalPoint();
    return point.isEmpty() ? QChar('.') : point.front();
}

QString decimalSeparatorText() {
    return QString(decimalSeparator());
}

std::int64_t strToInt(const QString& text) {
    return textToInteger(toStdText(text));
}

double strToFloat(const QString& text) {
    return textToDecimal(toStdText(text), toStdText(decimalSeparatorText()));
}

QString floatToStr(double value) {
    return toQString(decimalToText(value, toStdText(decimalSeparatorText())));
}

QValidator::State MegabyteValidator::validate(QString& input, int& pos) const {
    (void)pos;
    const QChar separator = decimalSeparator();
    if (separator != QChar('.')) {
        input.replace(QChar('.'), separator);
    }
    int separators = 0;
    int wholeDigits = 0;
    for (const QChar c : input) {
        if (c == separator) {
            ++separators;
        } else if (!c.isDigit() || c.unicode() > 0x7f) {
            return Invalid;
        } else if (separators == 0) {
            ++wholeDigits;
        }
    }
    // 8796093022207 MB is the largest size whose bytes fit in 63 bits: 13
    // whole digits at most, and then no more than that.
    constexpr int kMostWholeDigits = 13;
    constexpr double kMostMegabytes = 8796093022207.0;
    if (separators > 1 || wholeDigits > kMostWholeDigits) {
        return Invalid;
    }
    QString number = input;
    number.replace(separator, QChar('.'));
    if (wholeDigits > 0 && number.toDouble() > kMostMegabytes) {
        return Invalid;
    }
    return Acceptable;
}
}  // namespace zelko
