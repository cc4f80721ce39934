#include "ui/SessionSettings.h"

#include <QDir>
#include <QSettings>

namespace zelko {

SessionSettings::SessionSettings()
    : folder_(QDir::tempPath() + QStringLiteral("/zelko-sesion-XXXXXX")) {
    // Without a temporary folder, a path no one can create a file under
    // (not even root): the toolkit's writes then fail quietly.
    const QString path = folder_.isValid() ? folder_.path() : QStringLiteral("/dev/null/zelko");
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, path);
    }
}

}  // namespace zelko
