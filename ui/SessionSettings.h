#pragma once

namespace zelko {

// The program remembers nothing between runs. The toolkit keeps some state
// of its own through QSettings (the file dialog's history, last folder and
// view mode, written to ~/.config/QtProject.conf). Once an instance exists,
// every settings file the toolkit opens lives in memory only: the default
// format reads nothing and keeps nothing, and the file formats point at a
// folder that cannot be created, so that their writes fail quietly. No
// folder is made for it, so a killed program leaves nothing behind either.
// Create one before any window.
class SessionSettings {
public:
    SessionSettings();
    SessionSettings(const SessionSettings&) = delete;
    SessionSettings& operator=(const SessionSettings&) = delete;
};

}  // namespace zelko
