#include "ui/SessionBus.h"

#include <sys/stat.h>

namespace zelko {
namespace {

// A value in a D-Bus address: every byte but the few the address syntax
// leaves as they are is written %XX.
QByteArray addressValue(const QByteArray& bytes) {
    return bytes.toPercentEncoding("/.*", "~", '%');
}

// Never "autolaunch:", which is what libdbus falls back to.
QString sessionBusAddress() {
    const QByteArray given = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (!given.isEmpty()) {
        return QString::fromLatin1(given);
    }
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.isEmpty()) {
        return {};
    }
    const QByteArray socket = runtime + "/bus";
    struct stat st;
    if (::stat(socket.constData(), &st) != 0 || !S_ISSOCK(st.st_mode)) {
        return {};
    }
    return QString::fromLatin1("unix:path=" + addressValue(socket));
}

}  // namespace

std::optional<QDBusConnection> desktopSessionBus(const QString& connectionName) {
    const QString address = sessionBusAddress();
    if (address.isEmpty()) {
        return std::nullopt;
    }
    return QDBusConnection::connectToBus(address, connectionName);
}

}  // namespace zelko
