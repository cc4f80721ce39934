#pragma once

#include <QDBusConnection>
#include <optional>

#include "ui/Notifier.h"

namespace zelko {

// Notifications through the desktop's notification service
// (org.freedesktop.Notifications on the session bus). The call is sent
// without waiting for an answer: with no bus, or no service on it, nothing
// is shown and nothing waits. The icon and the desktop entry are the
// application's desktop id (QGuiApplication::desktopFileName).
class DesktopNotifier : public Notifier {
public:
    // The session bus the desktop runs, connected at the first
    // notification: the one DBUS_SESSION_BUS_ADDRESS names, else the socket
    // $XDG_RUNTIME_DIR/bus if there is one. With neither nothing is told;
    // a bus is never started for it (the toolkit's own session bus would
    // have dbus-launch start one that outlives the program).
    DesktopNotifier() = default;
    explicit DesktopNotifier(const QDBusConnection& bus) : bus_(bus) {}

    void notify(const QString& summary, const QString& body) override;

private:
    std::optional<QDBusConnection> bus_;
};

}  // namespace zelko
