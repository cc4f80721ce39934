#pragma once

#include <QLineEdit>
#include <QTest>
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

    // Replaces a field's text by typing, one key at a time.
    static void retype(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
};

}  // namespace zelko::test
