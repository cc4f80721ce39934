#include "ui/SessionSettings.h"

#include <QSettings>

namespace zelko {
namespace {

bool readNothing(QIODevice& /*device*/, QSettings::SettingsMap& map) {
    map.clear();
    return true;
}

bool keepNothing(QIODevice& /*device*/, const QSettings::SettingsMap& /*map*/) {
    return true;
}

// Under a file, not a folder: no one can create anything there, not even
// root, so a settings file is never written.
const char kNowhere[] = "/dev/null/zelko";

}  // namespace

SessionSettings::SessionSettings() {
    const QSettings::Format memoryOnly = QSettings::registerFormat(
        QStringLiteral("zelko-sesion"), readNothing, keepNothing, Qt::CaseSensitive);
    QSettings::setDefaultFormat(memoryOnly);
    // The file dialog names its format: QSettings(QSettings::UserScope,
    // "QtProject") is always the native one, which no default replaces.
    for (QSettings::Format format : {memoryOnly, QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, QString::fromLatin1(kNowhere));
    }
}

}  // namespace zelko
