#include "ui/FileManager.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QStringList>

namespace zelko {
namespace {

const QString kService = QStringLiteral("org.freedesktop.FileManager1");

bool offered(const QDBusConnection& bus) {
    QDBusConnectionInterface* names = bus.interface();
    if (!names) {
        return false;
    }
    if (names->isServiceRegistered(kService)) {
        return true;
    }
    // Not running but startable: the call starts the user's file manager,
    // which is what "Abrir carpeta" asks for.
    const QDBusReply<QStringList> startable = names->activatableServiceNames();
    return startable.isValid() && startable.value().contains(kService);
}

}  // namespace

bool showItemInFileManager(const QDBusConnection& bus, const QString& url,
                           const std::function<void()>& failed) {
    if (!bus.isConnected() || url.isEmpty() || !offered(bus)) {
        return false;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, QStringLiteral("/org/freedesktop/FileManager1"),
                                       kService, QStringLiteral("ShowItems"));
    call << QStringList{url} << QString();
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [failed](QDBusPendingCallWatcher* answered) {
                         if (answered->isError() && failed) {
                             failed();
                         }
                         answered->deleteLater();
                     });
    return true;
}

}  // namespace zelko
