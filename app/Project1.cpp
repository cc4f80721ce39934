#include <QApplication>
#include <QLibraryInfo>
#include <QStyleFactory>
#include <QTranslator>

#include "app/Unit1.h"
#include "app/Unit2.h"
#include "state/ProgramInfo.h"
#include "state/ProgramState.h"
#include "ui/ClassicFonts.h"
#include "ui/QtDialogs.h"
#include "ui/SessionSettings.h"

int main(int argc, char* argv[]) {
    const zelko::SessionSettings sessionOnly;
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zelko"));
    QApplication::setApplicationVersion(QStringLiteral("1.50"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/dividir.png")));
    zelko::installClassicFontSubstitutes();
    // The program speaks Spanish whatever the desktop's language: so do the
    // toolkit's own dialogs (file chooser, message boxes).
    QTranslator qtSpanish;
    if (qtSpanish.load(QStringLiteral("qtbase_es"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&qtSpanish);
    }

    zelko::ProgramState state;
    zelko::QtDialogs dialogs;
    zelko::TForm1 form1(state, dialogs);
    zelko::TForm2 form2(state, dialogs);
    form1.setFolderChooser(&form2);
    form1.show();
    return QApplication::exec();
}
