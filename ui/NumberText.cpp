#include "ui/NumberText.h"

#include <QLocale>
#include <QRegularExpression>

#include "ui/ConversionError.h"

namespace zelko {

QChar decimalSeparator() {
    QString point = QLocale().decimalPoint();
    return point.isEmpty() ? QChar('.') : point.front();
}

std::int64_t strToInt(const QString& text) {
    bool ok = false;
    qlonglong value = text.trimmed().toLongLong(&ok, 10);
    if (!ok) {
        throw ConversionError("'" + text.toStdString() + "' no es un valor entero válido");
    }
    return value;
}

double strToFloat(const QString& text) {
    static const QRegularExpression number(
        QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?$"));
    const QChar separator = decimalSeparator();
    QString plain = text.trimmed();
    // Only the locale's own separator is a decimal point; a "." where the
    // locale uses "," is refused rather than read as a thousands mark.
    bool ok = separator == QChar('.') || !plain.contains(QChar('.'));
    if (ok) {
        plain.replace(separator, QChar('.'));
        ok = number.match(plain).hasMatch();
    }
    double value = ok ? plain.toDouble(&ok) : 0.0;
    if (!ok) {
        throw ConversionError("'" + text.toStdString() +
                              "' no es un valor de coma flotante válido");
    }
    return value;
}

QString floatToStr(double value) {
    QString text = QString::number(value, 'g', 15);
    text.replace(QChar('e'), QChar('E'));
    text.replace(QChar('.'), decimalSeparator());
    return text;
}

}  // namespace zelko
