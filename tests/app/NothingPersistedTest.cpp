#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDirIterator>
#include <QFileDialog>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "app/Unit1.h"
#include "app/Unit2.h"
#include "state/ProgramState.h"
#include "support/TempFiles.h"
#include "ui/ClassicFonts.h"
#include "ui/QtDialogs.h"
#include "ui/SessionSettings.h"

using namespace zelko;

namespace {

// Closes the next modal window as soon as it is shown.
void whenModal(const std::function<void(QDialog&)>& close) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, close] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            close(*dialog);
        }
    });
    timer->start();
}

void reject(QDialog& dialog) {
    dialog.reject();
}

void accept(QDialog& dialog) {
    dialog.accept();
}

}  // namespace

// The program with its real dialogs, each opened and closed, under a home
// folder of its own: nothing may be left in the user's folders.
class NothingPersistedTest : public QObject {
    Q_OBJECT

public:
    explicit NothingPersistedTest(QString home) : home_(std::move(home)) {}

private slots:
    void everyDialogOpensAndCloses();
    void nothingIsWrittenUnderTheUsersFolders();

private:
    QString home_;
};

void NothingPersistedTest::everyDialogOpensAndCloses() {
    test::TempDir dir;
    test::writeBytes(dir.file("datos.bin"), test::patternBytes(3000));
    ProgramState state;
    QtDialogs dialogs;
    TForm1 form1(state, dialogs);
    TForm2 form2(state, dialogs);
    form1.setFolderChooser(&form2);
    form1.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form1));

    // The split chooser picks a file; the join chooser is cancelled.
    const QString chosen = QString::fromStdString(dir.file("datos.bin"));
    whenModal([&](QDialog& dialog) {
        auto& files = dynamic_cast<QFileDialog&>(dialog);
        files.selectFile(chosen);
        dialog.accept();  // QFileDialog::accept, through the public base
    });
    QTest::mouseClick(form1.ToolButton1, Qt::LeftButton);
    QCOMPARE(form1.nombref->text(), chosen);
    whenModal(reject);
    QTest::mouseClick(form1.ToolButton2, Qt::LeftButton);

    // A split into the folder chooser, then its message.
    form1.cguardar1->setChecked(false);
    whenModal([&](QDialog& dialog) {
        QCOMPARE(&dialog, &form2);
        dialog.reject();
        whenModal(accept);
    });
    form1.cmb->setText(QStringLiteral("1"));
    QTest::mouseClick(form1.Button1, Qt::LeftButton);
    QCOMPARE(dir.names().size(), size_t{4});

    whenModal(accept);
    dialogs.showMessage(&form1, QStringLiteral("mensaje"));
    whenModal(accept);
    dialogs.showError(&form1, QStringLiteral("error"));
    whenModal(reject);
    QVERIFY(!dialogs.askYesNo(&form1, QStringLiteral("¿Seguro?")));
    QString text = QStringLiteral("carpeta");
    whenModal(reject);
    QVERIFY(
        !dialogs.askText(&form1, QStringLiteral("Nueva carpeta"), QStringLiteral("Nombre"), text));
    whenModal(reject);
    dialogs.showModal(form2);
}

void NothingPersistedTest::nothingIsWrittenUnderTheUsersFolders() {
    QStringList written;
    QDirIterator it(home_, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Caches that libraries keep (fonts, shaders) are no settings.
        if (!path.startsWith(home_ + QStringLiteral("/.cache/"))) {
            written << path;
        }
    }
    QVERIFY2(written.isEmpty(), qPrintable(written.join(QStringLiteral(", "))));
}

int main(int argc, char** argv) {
    // The home and configuration folders are this test's own, set before
    // anything reads them.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/.local/share")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/.cache")).toLocal8Bit());
    const SessionSettings sessionOnly;
    QApplication application(argc, argv);
    installClassicFontSubstitutes();
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    NothingPersistedTest test(home.path());
    return QTest::qExec(&test, argc, argv);
}

#include "NothingPersistedTest.moc"
