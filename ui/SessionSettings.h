#pragma once

#include <QTemporaryDir>

namespace zelko {

// The program remembers nothing between runs. The toolkit keeps some state
// of its own through QSettings (the file dialog's history, last folder and
// view mode, written to ~/.config/QtProject.conf); while an instance lives,
// that state goes to a private temporary folder instead, removed with it.
// Create one before any window.
class SessionSettings {
public:
    SessionSettings();
    SessionSettings(const SessionSettings&) = delete;
    SessionSettings& operator=(const SessionSettings&) = delete;

private:
    QTemporaryDir folder_;
};

}  // namespace zelko
