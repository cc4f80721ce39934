#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "format/PieceNames.h"
#include "support/Descriptors.h"
#include "support/FaultInjection.h"
#include "support/FormFixture.h"
#include "support/TempFiles.h"
#include "support/WindowTestMain.h"

using namespace zelko;
using test::FaultInjection;
using test::FormFixture;

// The windows when the disk fails under a command: the error is shown,
// nothing half-done stays, and the window takes commands again.
class FaultWindowTest : public QObject {
    Q_OBJECT

private slots:
    void splitWithAFaultAtEveryOperation_data();
    void splitWithAFaultAtEveryOperation();
    void joinWithAFaultAtEveryOperation();
};

void FaultWindowTest::splitWithAFaultAtEveryOperation_data() {
    QTest::addColumn<int>("error");
    QTest::newRow("no space") << ENOSPC;
    QTest::newRow("interrupted") << EINTR;
}

void FaultWindowTest::splitWithAFaultAtEveryOperation() {
    QFETCH(int, error);
    test::TempDir dir;
    const auto bytes = test::patternBytes(5 * 1024 + 7);
    test::writeBytes(dir.file("f.txt"), bytes);
    FormFixture fixture;
    long injected = 0;
    for (long at = 1;; ++at) {
        fixture.dialogs.messages.clear();
        fixture.dialogs.errors.clear();
        fixture.chooseForSplit(dir.file("f.txt"));
        FormFixture::retype(fixture.form1.cmb, QStringLiteral("2"));
        {
            test::ScopedFault fault(at, error);
            QTest::mouseClick(fixture.form1.Button1, Qt::LeftButton);
            if (!FaultInjection::fired() && FaultInjection::operations() < at) {
                break;
            }
        }
        injected += FaultInjection::fired() ? 1 : 0;
        QVERIFY(fixture.form1.isEnabled());
        QCOMPARE(fixture.form1.windowTitle(), QStringLiteral("Zelko v1.50"));
        QCOMPARE(test::openDescriptorsUnder(dir.path()), 0);
        if (error == EINTR) {
            QCOMPARE(fixture.dialogs.errors, QStringList());
            QCOMPARE(dir.names().size(), size_t{4});
        } else if (!fixture.dialogs.errors.isEmpty()) {
            // No success beside the error; what an earlier run left (a
            // temporary the fault kept from being removed) may be told.
            for (const QString& message : fixture.dialogs.messages) {
                QVERIFY2(!message.contains(QStringLiteral("correctamente")), qPrintable(message));
            }
            QCOMPARE(dir.names(), std::vector<std::string>{"f.txt"});
        }
        for (int i = 1; i <= 3; ++i) {
            std::filesystem::remove(dir.file(ownPieceName("f.txt", i, 3)));
        }
    }
    QVERIFY2(injected >= 10, qPrintable(QString::number(injected)));
    QCOMPARE(test::readBytes(dir.file("f.txt")), bytes);
}

void FaultWindowTest::joinWithAFaultAtEveryOperation() {
    test::TempDir dir;
    const auto bytes = test::patternBytes(5 * 1024 + 7);
    test::writeBytes(dir.file("g.bin"), bytes);
    FormFixture fixture;
    fixture.chooseForSplit(dir.file("g.bin"));
    FormFixture::retype(fixture.form1.cmb, QStringLiteral("2"));
    QTest::mouseClick(fixture.form1.Button1, Qt::LeftButton);
    std::filesystem::remove(dir.file("g.bin"));
    const auto pieces = dir.names();
    long injected = 0;
    for (long at = 1;; ++at) {
        fixture.dialogs.messages.clear();
        fixture.dialogs.errors.clear();
        fixture.dialogs.openAnswers << QString::fromStdString(dir.file("g.bin002-3"));
        QTest::mouseClick(fixture.form1.ToolButton2, Qt::LeftButton);
        {
            test::ScopedFault fault(at, EIO);
            QTest::mouseClick(fixture.form1.Button3, Qt::LeftButton);
            if (!FaultInjection::fired() && FaultInjection::operations() < at) {
                break;
            }
        }
        injected += FaultInjection::fired() ? 1 : 0;
        QVERIFY(fixture.form1.isEnabled());
        QCOMPARE(test::openDescriptorsUnder(dir.path()), 0);
        if (!fixture.dialogs.errors.isEmpty()) {
            // No success beside the error; what an earlier run left (a
            // temporary the fault kept from being removed) may be told.
            for (const QString& message : fixture.dialogs.messages) {
                QVERIFY2(!message.contains(QStringLiteral("correctamente")), qPrintable(message));
            }
            auto names = dir.names();
            names.erase(std::remove(names.begin(), names.end(), "g.bin"), names.end());
            QCOMPARE(names, pieces);
        }
        std::filesystem::remove(dir.file("g.bin"));
    }
    QVERIFY2(injected >= 10, qPrintable(QString::number(injected)));
}

ZELKO_WINDOW_TEST_MAIN(FaultWindowTest)

#include "FaultWindowTest.moc"
