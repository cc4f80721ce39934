#include "ui/PathText.h"

#include <QStringList>
#include <QUrl>
#include <vector>

#include "fileio/Catalog.h"
#include "fileio/FileSystem.h"
#include "state/Refusal.h"

namespace zelko {
namespace {

bool decodedLossily(const QString& text) {
    return text.contains(QChar::ReplacementCharacter);
}

std::string bytesOf(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

}  // namespace

std::string existingPath(const QString& path) {
    if (!decodedLossily(path)) {
        return localPath(path);
    }
    // Name by name from the start, so that a folder's name may be one too.
    const QStringList names = path.split(QChar('/'));
    std::string resolved;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (i > 0) {
            resolved += '/';
        }
        const QString& name = names[i];
        if (!decodedLossily(name)) {
            resolved += localPath(name);
            continue;
        }
        std::vector<std::string> alike;
        for (const std::string& entry : namesIn(resolved)) {
            // As the toolkit decoded it, not as a message shows it.
            if (QFile::decodeName(QByteArray(entry.data(), static_cast<qsizetype>(entry.size()))) ==
                name) {
                alike.push_back(entry);
            }
        }
        if (alike.size() > 1) {
            const std::string folder = resolved.empty()  ? std::string(".")
                                       : resolved == "/" ? resolved
                                                         : resolved.substr(0, resolved.size() - 1);
            throw Refusal(
                formatText(_n("En la carpeta {1} hay {2} nombre que se muestra como {3} (no es "
                              "texto UTF-8) y no se sabe cuál se ha elegido: no se ha abierto nada",
                              "En la carpeta {1} hay {2} nombres que se muestran como {3} (no son "
                              "texto UTF-8) y no se sabe cuál se ha elegido: no se ha abierto nada",
                              alike.size()),
                           {folder, std::to_string(alike.size()), localPath(name)}),
                _("Cambie el nombre de uno de ellos, o ábralo desde un terminal con zelko FICHERO, "
                  "que lo recibe tal cual"));
        }
        resolved += alike.empty() ? localPath(name) : alike.front();
    }
    return resolved;
}

std::string localPath(const QUrl& url) {
    // The path's percent-encoding, which keeps every byte; toLocalFile()
    // decodes it as UTF-8, with U+FFFD for the bytes that are none.
    const QByteArray bytes =
        QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    const QString text = QString::fromUtf8(bytes);
    if (text.toUtf8() != bytes) {
        return bytesOf(bytes);
    }
    return existingPath(text);
}

QString fileUrl(const std::string& path) {
    const QByteArray bytes(path.data(), static_cast<qsizetype>(path.size()));
    return QStringLiteral("file://") + QString::fromLatin1(bytes.toPercentEncoding("/"));
}

}  // namespace zelko
