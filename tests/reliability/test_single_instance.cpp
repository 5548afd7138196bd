// One running copy: a later start brings the running one forward and ends, the guard lives in
// the runtime folder only, and a guard left by a copy that crashed never blocks a start. Copies
// the guard cannot see (other runtime folders) still never write over each other's entries.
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
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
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
            if (probe.waitForConnected(100) &&
                QDir(sandbox->dataFolder()).exists(QStringLiteral("evate.txt")))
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
        QVERIFY(QFile::setPermissions(runtime(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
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

    // A runtime folder whose socket path is longer than a socket address holds.
    void aLongRuntimeFolderStillReachesTheRunningCopy()
    {
        const QString deep = QDir(runtime()).canonicalPath() + QStringLiteral("/") +
                             QString(60, u'r') + QStringLiteral("/") + QString(60, u's');
        QVERIFY(QDir().mkpath(deep));
        QVERIFY(
            QFile::setPermissions(deep, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(deep));
        QCOMPARE(SingleInstance::guardFolder(), deep);
        QVERIFY(QFile::encodeName(deep + QStringLiteral("/vontrel.socket")).size() > 108);
        SingleInstance first;
        QVERIFY(first.claim());
        QSignalSpy asked(&first, &SingleInstance::activated);
        {
            SingleInstance second;
            QVERIFY(!second.claim());
        }
        QTRY_COMPARE(asked.count(), 1);
        QVERIFY(QFileInfo::exists(deep + QStringLiteral("/vontrel.socket")));
    }

    // A start whose main window cannot load shows why and waits for the user, instead of ending
    // at once without a word.
    void aFailedStartWaitsWithItsMessage_data()
    {
        QTest::addColumn<QByteArray>("dataHome");
        QTest::addColumn<bool>("dataFileIsAFolder");
        QTest::newRow("relative data folder") << QByteArray("relative/path") << false;
        QTest::newRow("data home is a file") << QByteArray("file") << false;
        QTest::newRow("data file is a folder") << QByteArray() << true;
    }
    void aFailedStartWaitsWithItsMessage()
    {
        QFETCH(QByteArray, dataHome);
        QFETCH(bool, dataFileIsAFolder);
        if (dataHome == "file") {
            QFile plain(sandbox->localAppData() + QStringLiteral("/plain"));
            QVERIFY(plain.open(QIODevice::WriteOnly));
            dataHome = QFile::encodeName(plain.fileName());
        }
        if (dataFileIsAFolder) {
            sandbox->writeCatalogue({});
            QFile::remove(sandbox->dataFile());
            QVERIFY(QDir().mkpath(sandbox->dataFile()));
        }
        QProcess program;
        if (!dataHome.isEmpty()) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromLocal8Bit(dataHome));
            program.setProcessEnvironment(env);
        }
        start(program);
        // The message box waits for the user: the program is still there after a while.
        QVERIFY(!program.waitForFinished(3000));
        QCOMPARE(program.state(), QProcess::Running);
        program.kill();
        program.waitForFinished(30000);
    }

    // Two copies that do not see each other's guard, adding entries at the same time through
    // their windows: every entry of both is in the data file, none written over another.
    void twoCopiesNeverWriteOverEachOther()
    {
        constexpr int perCopy = 7;
        sandbox->writeCatalogue({});
        QProcess copies[2];
        const char *prefixes[2] = {"Left", "Right"};
        for (int i = 0; i < 2; ++i) {
            const QString ownRuntime = runtime() + QStringLiteral("/copy%1").arg(i);
            QVERIFY(QDir().mkpath(ownRuntime));
            QFile::setPermissions(ownRuntime,
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), ownRuntime);
            copies[i].setProcessEnvironment(env);
            copies[i].setProcessChannelMode(QProcess::ForwardedErrorChannel);
            copies[i].start(QStringLiteral(VONTREL_COPY_CHILD),
                            {QString::fromLatin1(prefixes[i]), QString::number(perCopy)});
        }
        for (QProcess &copy : copies) {
            QVERIFY(copy.waitForReadyRead(60000));
            QCOMPARE(copy.readLine().trimmed(), QByteArray("ready"));
        }
        for (QProcess &copy : copies)
            copy.write("go\n");
        for (QProcess &copy : copies) {
            QVERIFY(copy.waitForFinished(120000));
            QCOMPARE(copy.exitCode(), 0);
        }

        const QByteArray data = sandbox->dataBytes();
        QCOMPARE(data.size(), 2 * perCopy * 212);
        QStringList names;
        for (qsizetype at = 0; at < data.size(); at += 212)
            names << QString::fromLatin1(data.mid(at, 50)).trimmed();
        names.sort();
        QStringList expected;
        for (const char *prefix : prefixes)
            for (int i = 1; i <= perCopy; ++i)
                expected << QStringLiteral("%1 %2").arg(QString::fromLatin1(prefix)).arg(i);
        expected.sort();
        QCOMPARE(names, expected);
    }
};

QTEST_MAIN(TestSingleInstance)
#include "test_single_instance.moc"
