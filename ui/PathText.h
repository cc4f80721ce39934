#pragma once

#include <QFile>
#include <QString>
#include <string>
#include <string_view>

namespace zelko {

// The one boundary between the core's texts (std::string) and the windows'
// (QString): nothing else in the windows and the toolkit layer converts.

// A path as the file layer takes it (the bytes of the file system's name).
inline std::string localPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// A path or a text that quotes one, as the windows show it.
inline QString displayText(const std::string& text) {
    return QFile::decodeName(QByteArray::fromStdString(text));
}

// A core text that names no file (a title, an address, a number), UTF-8.
inline QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A window's text for the core, UTF-8.
inline std::string toStdText(const QString& text) {
    return text.toStdString();
}

}  // namespace zelko
