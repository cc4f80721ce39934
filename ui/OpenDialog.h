#pragma once

#include <QString>

class QWidget;

namespace zelko {

class Dialogs;

// An open-file dialog kept by a window: its filter in the classic
// "label|pattern|label|pattern" form and the file name last picked.
class OpenDialog {
public:
    OpenDialog(Dialogs& dialogs, QWidget* owner, QString filter)
        : dialogs_(dialogs), owner_(owner), filter_(std::move(filter)) {}

    // True when the user picked a file; fileName() then holds its full path.
    bool execute();

    const QString& filter() const { return filter_; }
    const QString& fileName() const { return fileName_; }
    void setFileName(const QString& fileName) { fileName_ = fileName; }

    // "Zelko|*.*|Hacha (*.0)|*.0" as a Qt filter: "Zelko (*);;Hacha (*.0)".
    // "*.*" means every file, as it does on Windows.
    static QString toQtFilter(const QString& filter);

private:
    Dialogs& dialogs_;
    QWidget* owner_;
    QString filter_;
    QString fileName_;
};

}  // namespace zelko
