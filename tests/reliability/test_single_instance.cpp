// One running copy: a later start brings the running one forward and ends, the guard lives in
// the runtime folder only, and a guard left by a copy that crashed never blocks a start.
#include "shell/single_instance.h"
#include "shell/windows.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace testsupport;
using shell::SingleInstance;

namespace {

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                  QDir::Name);
}

// What a copy that was killed leaves behind: a lock file nobody holds and a socket file nobody
// listens on.
void leaveStaleGuard(const QString &folder)
{
    QFile lock(folder + QStringLiteral("/vontrel.lock"));
    QVERIFY(lock.open(QIODevice::WriteOnly));
    const QByteArray path = QFile::encodeName(folder + QStringLiteral("/vontrel.socket"));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    QVERIFY(static_cast<std::size_t>(path.size()) < sizeof address.sun_path);
    std::copy(path.begin(), path.end(), address.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(fd >= 0);
    QVERIFY(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0);
    ::close(fd);
    QVERIFY(QFile::exists(folder + QStringLiteral("/vontrel.socket")));
}

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT
    std::unique_ptr<Sandbox> sandbox;
    QByteArray oldRuntime;

    QString runtime() const { return sandbox->localAppData() + QStringLiteral("/../runtime"); }

    bool waitForGuard(QProcess &program)
    {
        QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired() && program.state() == QProcess::Running) {
            // Someone listens on the socket (a stale socket file refuses the connection).
            QLocalSocket probe;
            probe.connectToServer(runtime() + QStringLiteral("/vontrel.socket"));
            if (probe.waitForConnected(100) && QDir(sandbox->dataFolder()).exists(QStringLiteral("evate.txt")))
                return true;
            QTest::qWait(50);
        }
        return false;
    }

    void start(QProcess &program)
    {
        program.setProgram(QStringLiteral(VONTREL_PROGRAM));
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start();
        QVERIFY(program.waitForStarted());
    }

private slots:
    void init()
    {
        sandbox = std::make_unique<Sandbox>();
        oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        QVERIFY(QDir().mkpath(runtime()));
        QVERIFY(QFile::setPermissions(runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(QDir(runtime()).canonicalPath()));
    }
    void cleanup()
    {
        qputenv("XDG_RUNTIME_DIR", oldRuntime);
        sandbox.reset();
    }

    void laterStartAsksTheRunningCopy_data()
    {
        QTest::addColumn<bool>("staleGuard");
        QTest::newRow("first start") << false;
        QTest::newRow("after a crashed copy") << true; // its guard never blocks
    }

    void laterStartAsksTheRunningCopy()
    {
        QFETCH(bool, staleGuard);
        if (staleGuard)
            leaveStaleGuard(runtime());
        SingleInstance first;
        QVERIFY(first.claim());
        QSignalSpy asked(&first, &SingleInstance::activated);
        {
            SingleInstance second;
            QVERIFY(!second.claim());
        }
        QTRY_COMPARE(asked.count(), 1);
        QCOMPARE(SingleInstance::guardFolder(), QDir(runtime()).canonicalPath());
        QCOMPARE(entries(runtime()), QStringList({"vontrel.lock", "vontrel.socket"}));
        QVERIFY(!QFileInfo::exists(sandbox->dataFolder()));
    }

    void guardEndsWithItsCopy()
    {
        {
            SingleInstance first;
            QVERIFY(first.claim());
        }
        SingleInstance next;
        QVERIFY(next.claim());
    }

    void bringToFrontOpensOrRestores()
    {
        sandbox->writeCatalogue({{"Speed", "v=d/t", "", ""}});
        shell::bringToFront(QStringLiteral("Form1")); // closed: opened, loaded from the data file
        QWidget *main = shell::findWindow(QStringLiteral("Form1"));
        QVERIFY(main && main->isVisible());
        QCOMPARE(child<QLabel>(main, "lbl1")->text(), QStringLiteral("Speed"));
        main->setWindowState(Qt::WindowMinimized);
        shell::bringToFront(QStringLiteral("Form1"));
        QCOMPARE(shell::findWindow(QStringLiteral("Form1")), main);
        QVERIFY(!(main->windowState() & Qt::WindowMinimized));
    }

    // The program itself: a second start ends at once and changes nothing in the data folder;
    // after the first copy is killed, the next start runs.
    void theProgramRunsOnce()
    {
        QProcess first;
        start(first);
        QVERIFY2(waitForGuard(first), "the first copy did not start");
        const QStringList data = entries(sandbox->dataFolder());
        const QByteArray catalogue = sandbox->dataBytes();

        QProcess second;
        start(second);
        QVERIFY(second.waitForFinished(30000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.state(), QProcess::Running);
        QCOMPARE(entries(sandbox->dataFolder()), data);
        QCOMPARE(sandbox->dataBytes(), catalogue);

        first.kill();
        QVERIFY(first.waitForFinished(30000));
        QProcess third;
        start(third);
        QVERIFY2(waitForGuard(third), "a start after a crash did not run");
        QProcess fourth;
        start(fourth);
        QVERIFY(fourth.waitForFinished(30000));
        QCOMPARE(fourth.exitCode(), 0);
        QCOMPARE(third.state(), QProcess::Running);
        third.kill();
        third.waitForFinished(30000);
    }
};

QTEST_MAIN(TestSingleInstance)
#include "test_single_instance.moc"
