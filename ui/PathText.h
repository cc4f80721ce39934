#pragma once

#include <QFile>
#include <QString>
#include <string>
#include <string_view>

#include "fileio/ShownPaths.h"

class QUrl;

namespace zelko {

// The one boundary between the core's texts (std::string) and the windows'
// (QString): nothing else in the windows and the toolkit layer converts.

// A path as the file layer takes it (the bytes of the file system's name).
inline std::string localPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// The path of an existing file as the toolkit gives it (a file dialog's
// answer). Bytes of a name that are no UTF-8 reach the toolkit as U+FFFD,
// and encoding that back names no file: a name with U+FFFD is the entry of
// its folder (read as bytes) that shows as it. Throws Refusal when several
// entries show alike; with none the path is returned as given, to be told
// missing.
std::string existingPath(const QString& path);

// The path a local file's URL names (a drop), with its bytes as the file
// system spells them: percent-encoded bytes that are no UTF-8 are kept as
// they are, and a URL made from a name already decoded lossily is looked
// for as existingPath does.
std::string localPath(const QUrl& url);
// The file: URL of a path, every byte of its name kept (percent-encoded),
// for a desktop service that takes URLs: the inverse of localPath(QUrl).
QString fileUrl(const std::string& path);

// A path or a text that quotes one, as the windows show it: for the eye
// only, never a path again. Bytes that are no UTF-8 show as U+FFFD; a
// control character (an escape sequence's ESC, a line feed inside a name
// a message put in it bare: only the text's own line breaks stay), DEL, a
// C1 control or a mark that turns the text's direction is written out as
// the terminal writes it ($'\n', fileio/ShownPaths.h's visibleText), so
// that a name cannot fake a line of the message or hide part of it.
inline QString displayText(const std::string& text) {
    return QFile::decodeName(
        QByteArray::fromStdString(visibleText(text, Kept::LineBreaksAndBytes)));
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
