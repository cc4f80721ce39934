#include "ui/DesktopNotifier.h"

#include <QDBusMessage>
#include <QGuiApplication>
#include <QVariantMap>

#include "ui/SessionBus.h"

namespace zelko {

void DesktopNotifier::notify(const QString& summary, const QString& body) {
    if (!bus_) {
        bus_ = desktopSessionBus(QStringLiteral("zelko-notifications"));
        if (!bus_) {
            return;
        }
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
