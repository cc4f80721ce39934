#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "app/Unit1.h"
#include "app/Unit2.h"
#include "state/ProgramState.h"
#include "support/ScriptedDialogs.h"

namespace zelko::test {

// Both windows over one program state and scripted dialogs, as the program
// sets them up.
struct FormFixture {
    ProgramState state;
    ScriptedDialogs dialogs;
    TForm1 form1{state, dialogs};
    TForm2 form2{state, dialogs};

    FormFixture() {
        form1.setFolderChooser(&form2);
        form1.show();
    }

    // Picks a file through the split command, as a person would.
    void chooseForSplit(const std::string& path) {
        dialogs.openAnswers << QString::fromStdString(path);
        QTest::mouseClick(form1.ToolButton1, Qt::LeftButton);
    }

    // Presses "Cancelar" in the progress dialog of the next long command,
    // as soon as that dialog exists (the command runs on this thread and
    // lets events through between its steps).
    static void cancelNextProgress() {
        auto* timer = new QTimer;
        timer->setInterval(0);
        QObject::connect(timer, &QTimer::timeout, timer, [timer] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QProgressDialog*>(window);
                if (!dialog) {
                    continue;
                }
                dialog->show();
                for (auto* button : dialog->findChildren<QPushButton*>()) {
                    if (button->text() == QStringLiteral("&Cancelar")) {
                        QTest::mouseClick(button, Qt::LeftButton);
                        timer->deleteLater();
                        timer->stop();
                        return;
                    }
                }
            }
        });
        timer->start();
    }

    // Replaces a field's text by typing, one key at a time.
    static void retype(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
};

}  // namespace zelko::test
