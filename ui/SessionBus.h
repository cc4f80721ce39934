#pragma once

#include <QDBusConnection>
#include <QString>
#include <optional>

namespace zelko {

// The session bus the desktop runs: the one DBUS_SESSION_BUS_ADDRESS
// names, else the socket $XDG_RUNTIME_DIR/bus if there is one; none
// otherwise. A bus is never started for the program (the toolkit's own
// session bus would have dbus-launch start one that outlives it), so a
// desktop without a bus simply has no services to offer.
std::optional<QDBusConnection> desktopSessionBus(const QString& connectionName);

}  // namespace zelko
