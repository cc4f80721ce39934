#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include "support/WindowTestMain.h"
#include "ui/DesktopNotifier.h"

using namespace zelko;

namespace {

// A notification service as a desktop runs one, reduced to remembering
// what it was asked.
class FakeNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    QList<QVariantList> calls;

public slots:
    uint Notify(const QString& app, uint replaces, const QString& icon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints,
                int timeout) {
        calls << QVariantList{app,
                              replaces,
                              icon,
                              summary,
                              body,
                              actions,
                              hints.value(QStringLiteral("desktop-entry")),
                              timeout};
        return 1;
    }
};

}  // namespace

// The desktop notifier against a session bus of the test's own.
class NotifierTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void notifyReachesTheService();
    void withoutServiceOrBusNothingWaits();

private:
    QProcess bus_;
    QString address_;
};

void NotifierTest::initTestCase() {
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty()) {
        QSKIP("dbus-daemon is not installed");
    }
    bus_.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                        QStringLiteral("--print-address=1")});
    QVERIFY(bus_.waitForStarted());
    QTRY_VERIFY(bus_.canReadLine());
    address_ = QString::fromUtf8(bus_.readLine()).trimmed();
    QVERIFY(!address_.isEmpty());
}

void NotifierTest::cleanupTestCase() {
    bus_.terminate();
    bus_.waitForFinished();
}

void NotifierTest::notifyReachesTheService() {
    QDBusConnection service = QDBusConnection::connectToBus(address_, QStringLiteral("service"));
    FakeNotifications notifications;
    QVERIFY(service.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &notifications,
                                   QDBusConnection::ExportAllSlots));
    QVERIFY(service.registerService(QStringLiteral("org.freedesktop.Notifications")));

    QGuiApplication::setDesktopFileName(QStringLiteral("example.zelko.Zelko"));
    DesktopNotifier notifier(QDBusConnection::connectToBus(address_, QStringLiteral("client")));
    notifier.notify(QStringLiteral("Fichero dividido"), QStringLiteral("El fichero «ñu.bin» …"));
    QTRY_COMPARE(notifications.calls.size(), 1);
    const QVariantList& call = notifications.calls.front();
    QCOMPARE(call[0].toString(), QStringLiteral("Zelko"));
    QCOMPARE(call[2].toString(), QStringLiteral("example.zelko.Zelko"));
    QCOMPARE(call[3].toString(), QStringLiteral("Fichero dividido"));
    QCOMPARE(call[4].toString(), QStringLiteral("El fichero «ñu.bin» …"));
    QCOMPARE(call[6].toString(), QStringLiteral("example.zelko.Zelko"));

    service.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
    QDBusConnection::disconnectFromBus(QStringLiteral("service"));
    QDBusConnection::disconnectFromBus(QStringLiteral("client"));
}

// With no service on the bus, or no bus, the notification is dropped at
// once: the notifier only sends, it never waits for an answer (a blocking
// call waits up to 25 s for one).
void NotifierTest::withoutServiceOrBusNothingWaits() {
    QDBusConnection client = QDBusConnection::connectToBus(address_, QStringLiteral("alone"));
    QVERIFY(
        !client.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.Notifications")));
    QElapsedTimer timer;
    timer.start();
    DesktopNotifier(client).notify(QStringLiteral("a"), QStringLiteral("b"));
    DesktopNotifier(QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                  QStringLiteral("nobus")))
        .notify(QStringLiteral("a"), QStringLiteral("b"));
    QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
    QDBusConnection::disconnectFromBus(QStringLiteral("alone"));
    QDBusConnection::disconnectFromBus(QStringLiteral("nobus"));
}

ZELKO_WINDOW_TEST_MAIN(NotifierTest)

#include "NotifierTest.moc"
