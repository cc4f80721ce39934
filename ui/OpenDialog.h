#pragma once

#include <QString>
#include <string>

class QWidget;

namespace zelko {

class Dialogs;

// An open-file dialog kept by a window: its filter in the classic
// "label|pattern|label|pattern" form and the file name last picked.
class OpenDialog {
public:
    OpenDialog(Dialogs& dialogs, QWidget* owner, QString filter)
        : dialogs_(dialogs), owner_(owner), filter_(std::move(filter)) {}

    // True when the user picked a file; fileName() then holds its full path,
    // as the file system spells it. Throws Refusal when the dialog's answer
    // cannot tell which file it is (existingPath), the file name kept.
    bool execute();

    const QString& filter() const { return filter_; }
    const std::string& fileName() const { return fileName_; }
    void setFileName(const std::string& fileName) { fileName_ = fileName; }

    // "Zelko|*.*|Hacha (*.0)|*.0" as a Qt filter: "Zelko (*);;Hacha (*.0)".
    // "*.*" means every file, as it does on Windows.
    static QString toQtFilter(const QString& filter);

private:
    Dialogs& dialogs_;
    QWidget* owner_;
    QString filter_;
    std::string fileName_;
};

}  // namespace zelko
