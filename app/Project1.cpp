#include <QApplication>
#include <QStyleFactory>
#include <QTimer>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/ToolkitArguments.h"
#include "app/Unit1.h"
#include "app/Unit2.h"
#include "fileio/Catalog.h"
#include "state/ProgramInfo.h"
#include "state/ProgramState.h"
#include "ui/Artwork.h"
#include "ui/CatalogTranslator.h"
#include "ui/ClassicFonts.h"
#include "ui/DesktopNotifier.h"
#include "ui/QtDialogs.h"
#include "ui/SessionSettings.h"
#include "ui/SignalCloser.h"

namespace {

// The help, a block of the catalog each; it is also the source of the manual
// pages (help2man reads it, in each language).
std::string helpText() {
    return zelko::formatText(
               zelko::_("{1}: divide ficheros en partes numeradas y las vuelve a juntar.\n"
                        "Uso: zelko [OPCIONES] [FICHERO]\n"),
               {zelko::kApplicationTitle}) +
           "\n" +
           zelko::_(
               "Abre la ventana de Zelko. Con FICHERO, lo abre como si se hubiera elegido en la\n"
               "ventana: una parte de un juego que Zelko sabe juntar (fichero.exe001-3, una\n"
               "parte de Hacha, fichero.001, xaa...) se abre en el panel de juntar; cualquier\n"
               "otro fichero, en el panel de dividir. Soltar un fichero sobre la ventana hace\n"
               "lo mismo.\n") +
           "\n" +
           zelko::_(
               "Opciones:\n"
               "  --dividir      Abre FICHERO en el panel de dividir, aunque sea una parte\n"
               "                 (\"Dividir con Zelko\" en el menú del gestor de ficheros)\n"
               "  --juntar       Abre FICHERO en el panel de juntar (\"Juntar con Zelko\")\n"
               "  -h, --help     Muestra esta ayuda y termina\n"
               "  --version      Muestra la versión y termina\n") +
           "\n" +
           zelko::_(
               "Teclas:\n"
               "  Ctrl+D         Abrir un fichero para DIVIDIR...\n"
               "  Ctrl+J         Abrir partes para JUNTAR...\n"
               "  F1             Sobre Zelko... / Ayuda (Escape vuelve)\n"
               "  Intro          Pulsa el botón que tiene el foco\n") +
           "\n" +
           zelko::_(
               "Al terminar:\n"
               "  Una división o una unión de más de unos 10 s que acaba mientras se usa otra\n"
               "  ventana se avisa con una notificación del escritorio.\n"
               "  Con SIGTERM, SIGINT (Ctrl+C) o SIGHUP la ventana se cierra: el trabajo en\n"
               "  curso se cancela sin dejar nada a medias, y zelko termina con 128 más el\n"
               "  número de la señal (143, 130, 129). Cerrada de otro modo, termina con 0.\n") +
           "\n" + zelko::_("Para dividir y juntar desde un terminal, vea zelko-cli(1).\n");
}

void unknownOption(const char* option) {
    std::fputs(zelko::formatText(zelko::_("zelko: opción desconocida: {1}\nPruebe: zelko --help\n"),
                                 {option})
                   .c_str(),
               stderr);
}

enum ExitCode { kDone = 0, kUsage = 64 };

}  // namespace

int main(int argc, char* argv[]) {
    // The language of the messages, chosen once from the environment, for
    // the help as for the windows.
    std::setlocale(LC_ALL, "");
    zelko::useLanguage(zelko::chooseLanguage(zelko::LocaleSettings::fromEnvironment()));
    // Answered before the toolkit starts, so that they need no display.
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) {
            std::fputs(helpText().c_str(), stdout);
            return kDone;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("%.*s\n", static_cast<int>(zelko::kApplicationTitle.size()),
                        zelko::kApplicationTitle.data());
            return kDone;
        }
        // The toolkit's own options take one dash; an unknown long option
        // is told here, before a display is needed.
        if (std::strncmp(argv[i], "--", 2) == 0 && std::strcmp(argv[i], "--dividir") != 0 &&
            std::strcmp(argv[i], "--juntar") != 0) {
            unknownOption(argv[i]);
            return kUsage;
        }
    }

    const zelko::SessionSettings sessionOnly;
    // The toolkit sees only what comes before "--".
    zelko::ToolkitArguments arguments = zelko::splitToolkitArguments(argc, argv);
    int toolkitCount = static_cast<int>(arguments.toolkit.size()) - 1;
    QApplication application(toolkitCount, arguments.toolkit.data());
    const zelko::SignalCloser closeOnSignals;
    QApplication::setApplicationName(QStringLiteral("zelko"));
    QApplication::setApplicationVersion(QStringLiteral("1.50"));
    QApplication::setDesktopFileName(QStringLiteral(ZELKO_APP_ID));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setWindowIcon(
        zelko::artwork::svgIcon(QStringLiteral(":/images/zelko.svg"),
                                {QSize(16, 16), QSize(24, 24), QSize(32, 32), QSize(48, 48),
                                 QSize(64, 64), QSize(128, 128), QSize(256, 256)}));
    zelko::installClassicFontSubstitutes();
    // The windows' texts, the forms' and the toolkit's own (file chooser,
    // message boxes) in the same language.
    const zelko::Translations translations(zelko::currentLanguage());

    // What is left once the toolkit took its own options out of argv: files,
    // after an optional "--" (for names that start with "-"), as the bytes
    // the system gave (QApplication::arguments() would decode a name that is
    // no UTF-8 into one that names no file).
    std::vector<std::string> paths(arguments.toolkit.begin() + 1,
                                   arguments.toolkit.begin() + toolkitCount);
    if (arguments.filesMarked) {
        paths.emplace_back("--");
        paths.insert(paths.end(), arguments.files.begin(), arguments.files.end());
    }
    auto as = zelko::TForm1::OpenAs::Either;
    while (!paths.empty() && (paths.front() == "--dividir" || paths.front() == "--juntar")) {
        as = paths.front() == "--dividir" ? zelko::TForm1::OpenAs::Split
                                          : zelko::TForm1::OpenAs::Join;
        paths.erase(paths.begin());
    }
    if (!paths.empty() && paths.front() == "--") {
        paths.erase(paths.begin());
    } else if (!paths.empty() && paths.front().starts_with('-')) {
        unknownOption(paths.front().c_str());
        return kUsage;
    }

    zelko::ProgramState state;
    zelko::QtDialogs dialogs;
    zelko::DesktopNotifier notifier;
    zelko::TForm1 form1(state, dialogs, &notifier);
    zelko::TForm2 form2(state, dialogs);
    form1.setFolderChooser(&form2);
    form1.show();
    if (!paths.empty()) {
        // Once the window is up, so that its messages have an owner on screen.
        QTimer::singleShot(0, &form1, [&form1, paths, as] { form1.openPaths(paths, as); });
    }
    return QApplication::exec();
}
