#pragma once

#include <QDBusConnection>
#include <QString>
#include <functional>

namespace zelko {

// Asks the desktop's file manager to show the file at `url` (a file: URL,
// ui/PathText.h's fileUrl) selected in its folder,
// through org.freedesktop.FileManager1.ShowItems (Nautilus, Nemo, Caja,
// Dolphin, Thunar, pcmanfm-qt answer it). False when the bus has no file
// manager (running or startable): the caller then opens the folder as any
// desktop can. Else the call is sent and true returned at once, never
// waiting for the answer (the window stays live while a file manager
// starts); should the answer be an error, `failed` runs then.
bool showItemInFileManager(const QDBusConnection& bus, const QString& url,
                           const std::function<void()>& failed = {});

}  // namespace zelko
