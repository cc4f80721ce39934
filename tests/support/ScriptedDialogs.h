#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>

#include "ui/Dialogs.h"

namespace zelko::test {

// Dialogs that answer from a script and remember what they were shown.
class ScriptedDialogs : public Dialogs {
public:
    // Answers for the open-file dialog, in order; an empty one cancels.
    QStringList openAnswers;
    // Answers for text questions, in order; a null string cancels.
    QStringList textAnswers;
    // Answers for yes/no questions, in order; none left answers "No".
    QList<bool> yesNoAnswers;
    // Answers for result reports, in order: true presses "Abrir carpeta";
    // none left presses "Aceptar".
    QList<bool> openFolderAnswers;
    // What openFolder answers: whether the desktop could show the folder.
    bool folderOpens = true;
    // What a modal window does while it is shown (nothing: closed at once).
    std::function<void(QDialog&)> onModal;

    QStringList filters;
    QStringList messages;
    QStringList errors;
    QStringList questions;
    // Result reports are in messages too, in the order they were shown.
    QStringList results;
    QStringList openedFolders;
    // The file each was to show selected, as a URL.
    QStringList selectedUrls;
    int modalCount = 0;

    bool openFile(QWidget*, const QString& filter, QString& fileName) override {
        filters << filter;
        QString answer = openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
        if (answer.isEmpty()) {
            return false;
        }
        fileName = answer;
        return true;
    }
    void showMessage(QWidget*, const QString& text) override { messages << text; }
    void showError(QWidget*, const QString& text) override { errors << text; }
    bool askYesNo(QWidget*, const QString& text) override {
        questions << text;
        return !yesNoAnswers.isEmpty() && yesNoAnswers.takeFirst();
    }
    bool askText(QWidget*, const QString&, const QString&, QString& text) override {
        QString answer = textAnswers.isEmpty() ? QString() : textAnswers.takeFirst();
        if (answer.isNull()) {
            return false;
        }
        text = answer;
        return true;
    }
    bool showResult(QWidget*, const QString& text) override {
        messages << text;
        results << text;
        return !openFolderAnswers.isEmpty() && openFolderAnswers.takeFirst();
    }
    bool openFolder(const QString& folderUrl, const QString& selectedUrl) override {
        openedFolders << folderUrl;
        selectedUrls << selectedUrl;
        return folderOpens;
    }
    void showModal(QDialog& dialog) override {
        ++modalCount;
        if (onModal) {
            onModal(dialog);
        }
    }
};

}  // namespace zelko::test
