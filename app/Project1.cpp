#include <QApplication>
#include <QStyleFactory>

#include "app/Unit1.h"
#include "app/Unit2.h"
#include "state/ProgramInfo.h"
#include "state/ProgramState.h"
#include "ui/ClassicFonts.h"
#include "ui/QtDialogs.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zelko"));
    QApplication::setApplicationVersion(QStringLiteral("1.50"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/dividir.png")));
    zelko::installClassicFontSubstitutes();

    zelko::ProgramState state;
    zelko::QtDialogs dialogs;
    zelko::TForm1 form1(state, dialogs);
    zelko::TForm2 form2(state, dialogs);
    form1.setFolderChooser(&form2);
    form1.show();
    return QApplication::exec();
}
