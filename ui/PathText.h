#pragma once

#include <QFile>
#include <QString>
#include <string>

namespace zelko {

// A path as the file layer takes it (the bytes of the file system's name).
inline std::string localPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// A path or a text that quotes one, as the windows show it.
inline QString displayText(const std::string& text) {
    return QFile::decodeName(QByteArray::fromStdString(text));
}

}  // namespace zelko
