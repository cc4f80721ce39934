#include <signal.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <cstdio>
#include <cstring>

#include "support/WindowTestMain.h"
#include "ui/DesktopNotifier.h"
#include "ui/FileManager.h"
#include "ui/PathText.h"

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

// A file manager's FileManager1 service, reduced to remembering what it
// was asked to show.
class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    QList<QStringList> shown;

public slots:
    void ShowItems(const QStringList& uris, const QString& startupId) {
        Q_UNUSED(startupId);
        shown << uris;
    }
};

// The dbus-daemon processes started with this home folder (a bus that
// dbus-launch starts passes its environment on).
QList<qint64> daemonsOf(const QString& home) {
    QList<qint64> found;
    const QByteArray mark = "HOME=" + QFile::encodeName(home) + '\0';
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        QFile comm(QStringLiteral("/proc/%1/comm").arg(entry));
        QFile variables(QStringLiteral("/proc/%1/environ").arg(entry));
        if (!number || !comm.open(QIODevice::ReadOnly) ||
            comm.readAll().trimmed() != "dbus-daemon" || !variables.open(QIODevice::ReadOnly)) {
            continue;
        }
        if (('\0' + variables.readAll()).contains('\0' + mark)) {
            found << pid;
        }
    }
    return found;
}

// This executable run as `NotifierTest --notify`: one notification through
// a notifier of its own, as the program sends it, then it waits for its
// input to close.
int notifyOnce(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("example.zelko.Zelko"));
    DesktopNotifier notifier;
    notifier.notify(QStringLiteral("Fichero dividido"), QStringLiteral("aparte"));
    std::puts("notified");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
}

}  // namespace

// The desktop notifier against a session bus of the test's own.
class NotifierTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void notifyReachesTheService();
    void withoutServiceOrBusNothingWaits();
    void fileManagerShowsTheFileSelected();
    void onlyABusThatIsThereIsUsed_data();
    void onlyABusThatIsThereIsUsed();

private:
    // The bus listens on the socket a desktop puts in its runtime folder.
    QTemporaryDir runtime_;
    QProcess bus_;
    QString address_;
};

void NotifierTest::initTestCase() {
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty()) {
        QSKIP("dbus-daemon is not installed");
    }
    // A session bus of its own configuration: it starts only the services
    // of an empty folder of the test's, never those the machine installs
    // (a file manager's FileManager1 would answer the test's questions).
    QVERIFY(QDir(runtime_.path()).mkpath(QStringLiteral("services")));
    QFile config(runtime_.filePath(QStringLiteral("bus.conf")));
    QVERIFY(config.open(QIODevice::WriteOnly));
    const QString socket = runtime_.filePath(QStringLiteral("bus")).toHtmlEscaped();
    const QString services = runtime_.filePath(QStringLiteral("services")).toHtmlEscaped();
    config.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus "
                                "Configuration 1.0//EN\"\n"
                                " \"http://www.freedesktop.org/standards/dbus/1.0/"
                                "busconfig.dtd\">\n"
                                "<busconfig>\n"
                                "  <type>session</type>\n"
                                "  <listen>unix:path=%1</listen>\n"
                                "  <auth>EXTERNAL</auth>\n"
                                "  <servicedir>%2</servicedir>\n"
                                "  <policy context=\"default\">\n"
                                "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                                "    <allow eavesdrop=\"true\"/>\n"
                                "    <allow own=\"*\"/>\n"
                                "  </policy>\n"
                                "</busconfig>\n")
                     .arg(socket, services)
                     .toUtf8());
    config.close();
    bus_.start(daemon, {QStringLiteral("--config-file=") + config.fileName(),
                        QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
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

// "Abrir carpeta" asks the file manager to show the file selected, its
// name's bytes kept whole; with no file manager on the bus the caller is
// told at once, to open the folder instead.
void NotifierTest::fileManagerShowsTheFileSelected() {
    QDBusConnection client = QDBusConnection::connectToBus(address_, QStringLiteral("asker"));
    const QString url = fileUrl("/tmp/caf\xe9 1.bin");
    QCOMPARE(url, QStringLiteral("file:///tmp/caf%E9%201.bin"));
    QCOMPARE(localPath(QUrl(url)), std::string("/tmp/caf\xe9 1.bin"));
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!showItemInFileManager(client, url));
    QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));

    QDBusConnection service = QDBusConnection::connectToBus(address_, QStringLiteral("manager"));
    FakeFileManager manager;
    QVERIFY(service.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager,
                                   QDBusConnection::ExportAllSlots));
    QVERIFY(service.registerService(QStringLiteral("org.freedesktop.FileManager1")));
    bool failed = false;
    QVERIFY(showItemInFileManager(client, url, [&] { failed = true; }));
    QTRY_COMPARE(manager.shown, (QList<QStringList>{{url}}));
    QVERIFY(!failed);

    // A file manager that answers with an error: the folder opens instead.
    service.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
    QVERIFY(showItemInFileManager(client, url, [&] { failed = true; }));
    QTRY_VERIFY(failed);

    service.unregisterService(QStringLiteral("org.freedesktop.FileManager1"));
    QDBusConnection::disconnectFromBus(QStringLiteral("manager"));
    QDBusConnection::disconnectFromBus(QStringLiteral("asker"));
}

void NotifierTest::onlyABusThatIsThereIsUsed_data() {
    // Whether DBUS_SESSION_BUS_ADDRESS names the test's bus; the runtime
    // folder: the one with the bus's socket, an empty one, or none at all.
    QTest::addColumn<bool>("address");
    QTest::addColumn<QString>("runtime");
    QTest::addColumn<bool>("told");
    QTest::newRow("the address given") << true << "empty" << true;
    QTest::newRow("the runtime folder's socket") << false << "socket" << true;
    QTest::newRow("no address, no socket") << false << "empty" << false;
    QTest::newRow("no address, no runtime folder") << false << "none" << false;
}

// The program started where the desktop runs no session bus (an X display
// but no bus: libdbus would have dbus-launch start one) tells nothing and
// starts nothing.
void NotifierTest::onlyABusThatIsThereIsUsed() {
    QFETCH(bool, address);
    QFETCH(QString, runtime);
    QFETCH(bool, told);
    QDBusConnection service = QDBusConnection::connectToBus(address_, QStringLiteral("service"));
    FakeNotifications notifications;
    QVERIFY(service.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &notifications,
                                   QDBusConnection::ExportAllSlots));
    QVERIFY(service.registerService(QStringLiteral("org.freedesktop.Notifications")));

    // A dbus-launch found first on the path says that a bus was asked for
    // where none is installed; a real one leaves ~/.dbus and its daemon.
    QTemporaryDir places;
    QDir(places.path()).mkpath(QStringLiteral("home"));
    QDir(places.path()).mkpath(QStringLiteral("bin"));
    QDir(places.path()).mkpath(QStringLiteral("run"));
    const QString home = places.filePath(QStringLiteral("home"));
    const QString launched = places.filePath(QStringLiteral("launched"));
    QFile launcher(places.filePath(QStringLiteral("bin/dbus-launch")));
    QVERIFY(launcher.open(QIODevice::WriteOnly));
    launcher.write("#!/bin/sh\necho \"$@\" >> '" + QFile::encodeName(launched) + "'\nexit 1\n");
    launcher.close();
    for (QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
         const QString& file : {launcher.fileName(), places.filePath(QStringLiteral("run"))}) {
        QFile::setPermissions(file, owner);
    }

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    if (address) {
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
    }
    if (runtime == QStringLiteral("socket")) {
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
    } else if (runtime == QStringLiteral("empty")) {
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"),
                           places.filePath(QStringLiteral("run")));
    }
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":79"));
    environment.insert(QStringLiteral("PATH"), places.filePath(QStringLiteral("bin")) + ':' +
                                                   environment.value(QStringLiteral("PATH")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--notify")});
    QVERIFY(program.waitForStarted());
    QByteArray said;
    QTRY_VERIFY_WITH_TIMEOUT((said += program.readAllStandardOutput()).contains("notified"), 20000);
    if (told) {
        QTRY_COMPARE(notifications.calls.size(), 1);
        QCOMPARE(notifications.calls.front()[3].toString(), QStringLiteral("Fichero dividido"));
    } else {
        QTest::qWait(300);
        QCOMPARE(notifications.calls.size(), 0);
    }
    program.closeWriteChannel();
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitCode(), 0);

    // A daemon started for it would outlive the program: stopped here, and
    // the test fails.
    const QList<qint64> daemons = daemonsOf(home);
    for (qint64 pid : daemons) {
        ::kill(static_cast<pid_t>(pid), SIGTERM);
    }
    QCOMPARE(daemons, QList<qint64>());
    QVERIFY2(!QFile::exists(launched), "dbus-launch was run");
    QVERIFY2(!QFile::exists(home + QStringLiteral("/.dbus")), "~/.dbus was written");

    service.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
    QDBusConnection::disconnectFromBus(QStringLiteral("service"));
}

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--notify") == 0) {
        return notifyOnce(argc, argv);
    }
    QApplication application(argc, argv);
    zelko::installClassicFontSubstitutes();
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    NotifierTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "NotifierTest.moc"
