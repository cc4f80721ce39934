#include "ui/DesktopNotifier.h"

#include <sys/stat.h>

#include <QDBusMessage>
#include <QGuiApplication>
#include <QVariantMap>

namespace zelko {
namespace {

// A value in a D-Bus address: every byte but the few the address syntax
// leaves as they are is written %XX.
QByteArray addressValue(const QByteArray& bytes) {
    return bytes.toPercentEncoding("/.*", "~", '%');
}

// The address of the session bus the desktop runs, or an empty one. Never
// "autolaunch:", which is what libdbus falls back to.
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

void DesktopNotifier::notify(const QString& summary, const QString& body) {
    if (!bus_) {
        const QString address = sessionBusAddress();
        if (address.isEmpty()) {
            return;
        }
        bus_ = QDBusConnection::connectToBus(address, QStringLiteral("zelko-notifications"));
    }
    if (!bus_->isConnected()) {
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    const QString appId = QGuiApplication::desktopFileName();
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), appId);
    call << QStringLiteral("Zelko") << 0U << appId << summary << body << QStringList() << hints
         << -1;
    // Sent, never awaited: the answer (the notification's id) is of no use,
    // and a service that hangs must not hang the window.
    bus_->send(call);
}

}  // namespace zelko
