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

}  // namespace zelko
