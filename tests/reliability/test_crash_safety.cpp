// Kills the program with SIGKILL at random instants while it stores, edits and deletes entries,
// and checks after every kill that the data file is a whole catalogue: whole records only, each
// the old or the new one, none lost.
//
// VONTREL_CRASH_SECONDS (default 5) sets how long the test kills; VONTREL_CRASH_KILLS, when set,
// runs that many kills instead.
#include "crash_model.h"
#include "storage/equation_record.h"
#include "support/test_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QThread>

#include <cstring>
#include <random>

using namespace crashmodel;

namespace {

struct Tally
{
    int kills = 0;
    int duringOperation = 0; // the child had begun an operation when it died
    int sawNewCatalogue = 0; // the interrupted operation had already reached the disk
    QMap<QString, int> byKind;
};

} // namespace

class TestCrashSafety : public QObject
{
    Q_OBJECT
    std::unique_ptr<testsupport::Sandbox> sandbox;

    // Starts a child on the current data file, kills it, and checks what it left behind.
    void killOnce(std::mt19937_64 &rng, int round, Tally &tally)
    {
        const Catalogue start = catalogueOf(sandbox->dataBytes());
        QCOMPARE(bytesOf(start), sandbox->dataBytes());
        const quint64 seed = rng();

        QProcess child;
        child.setProgram(QStringLiteral(VONTREL_CRASH_CHILD));
        child.setArguments({QString::number(seed), QString::number(round)});
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start();
        QVERIFY2(child.waitForStarted(), "the child did not start");

        // Most kills fall while the child works through its operations; some fall in its load.
        const bool duringLoad = std::uniform_int_distribution<int>(0, 9)(rng) == 0;
        QByteArray said;
        if (!duringLoad) {
            while (!said.contains("ready\n")) {
                QVERIFY2(child.waitForReadyRead(30000), said.constData());
                said += child.readAllStandardOutput();
            }
        }
        QThread::usleep(
            std::uniform_int_distribution<unsigned>(0, duringLoad ? 150000 : 60000)(rng));
        // A child that died by itself met a failure (or a sanitizer report) of its own.
        const bool stillRunning = child.state() == QProcess::Running;
        child.kill();
        QVERIFY(child.waitForFinished(30000));
        said += child.readAllStandardOutput();
        QVERIFY2(stillRunning && !said.contains("failed"),
                 (said + child.readAllStandardError()).constData());
        ++tally.kills;

        // The last operation the child began: the ones before it are complete.
        int begun = -1;
        for (const QByteArray &line : said.split('\n')) {
            bool ok = false;
            const int n = line.toInt(&ok);
            if (ok)
                begun = n;
        }

        std::mt19937_64 replay(seed);
        Catalogue before = start;
        Op op;
        for (int serial = 0; serial <= begun; ++serial) {
            if (serial > 0)
                before = catalogueAfter(before, op);
            op = nextOp(replay, static_cast<int>(before.size()), round, serial);
        }
        const QByteArray found = sandbox->dataBytes();
        QVERIFY2(found.size() % 212 == 0,
                 qPrintable(QStringLiteral("torn data file of %1 bytes").arg(found.size())));
        if (begun < 0) {
            QCOMPARE(found, bytesOf(start));
        } else {
            ++tally.duringOperation;
            ++tally.byKind[QString::fromLatin1(kindName(op.kind))];
            const Catalogue after = catalogueAfter(before, op);
            const bool old = found == bytesOf(before);
            const bool fresh = found == bytesOf(after);
            QVERIFY2(old || fresh,
                     qPrintable(QStringLiteral("round %1, operation %2 (%3 of slot %4): the data "
                                               "file is neither the catalogue before it (%5 "
                                               "records) nor after it (%6 records), but %7 bytes")
                                    .arg(round)
                                    .arg(begun)
                                    .arg(QString::fromLatin1(kindName(op.kind)))
                                    .arg(op.slot)
                                    .arg(before.size())
                                    .arg(after.size())
                                    .arg(found.size())));
            if (fresh && !old)
                ++tally.sawNewCatalogue;
        }

        // Nothing but the program's own files is left in the data folder.
        const QStringList left =
            QDir(sandbox->dataFolder())
                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        for (const QString &name : left)
            QVERIFY2(name == "Mox.txt" || name == "evate.txt" || name == "evate2.txt",
                     qPrintable(QStringLiteral("unexpected file %1 in the data folder").arg(name)));
    }

private slots:
    void init() { sandbox = std::make_unique<testsupport::Sandbox>(); }
    void cleanup() { sandbox.reset(); }

    // The child can only carry out what the windows allow: Edit refuses an entry whose stored
    // equation shows empty ("Choose an equation to edit"), as a blank equation does once its
    // spaces are trimmed. A drawn operation the windows refuse would fail the child by chance.
    void everyDrawnOperationIsOneTheWindowsCarryOut()
    {
        for (quint64 seed = 1; seed <= 50; ++seed) {
            std::mt19937_64 rng(seed);
            Catalogue catalogue;
            for (int serial = 0; serial < 2000; ++serial) {
                const Op op = nextOp(rng, static_cast<int>(catalogue.size()), 0, serial);
                const Catalogue after = catalogueAfter(catalogue, op);
                for (const QByteArray &bytes : after) {
                    storage::EquationRecord record;
                    QCOMPARE(bytes.size(), qsizetype(sizeof record));
                    std::memcpy(&record, bytes.constData(), sizeof record);
                    QVERIFY2(!record.shownEquation().isEmpty(),
                             qPrintable(QStringLiteral("seed %1, operation %2 stores an equation "
                                                       "that shows empty")
                                            .arg(seed)
                                            .arg(serial)));
                }
                catalogue = after;
            }
        }
    }

    void killsNeverLoseOrTearARecord()
    {
        const int seconds = qEnvironmentVariableIsSet("VONTREL_CRASH_SECONDS")
                                ? qEnvironmentVariableIntValue("VONTREL_CRASH_SECONDS")
                                : 5;
        const int kills = qEnvironmentVariableIntValue("VONTREL_CRASH_KILLS");
        const quint64 seed = qEnvironmentVariableIsSet("VONTREL_CRASH_SEED")
                                 ? qEnvironmentVariable("VONTREL_CRASH_SEED").toULongLong()
                                 : static_cast<quint64>(QDateTime::currentMSecsSinceEpoch());
        qInfo("seed %llu (VONTREL_CRASH_SEED repeats this run)",
              static_cast<unsigned long long>(seed));
        std::mt19937_64 rng(seed);

        sandbox->writeCatalogue({{"first", "a=b", "a: one", "kept"}});
        qputenv("QT_QPA_PLATFORM", "offscreen");

        Tally tally;
        QElapsedTimer clock;
        clock.start();
        for (int round = 0; kills > 0 ? tally.kills < kills : clock.elapsed() < seconds * 1000;
             ++round) {
            killOnce(rng, round, tally);
            if (QTest::currentTestFailed())
                return;
        }
        QStringList kinds;
        for (auto it = tally.byKind.cbegin(); it != tally.byKind.cend(); ++it)
            kinds << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
        qInfo("%d kills, %d during an operation (%s), %d after the interrupted operation had "
              "reached the disk; nothing torn, nothing lost",
              tally.kills, tally.duringOperation, qPrintable(kinds.join(QStringLiteral(", "))),
              tally.sawNewCatalogue);
        QVERIFY(tally.kills > 0);
    }
};

QTEST_MAIN(TestCrashSafety)
#include "test_crash_safety.moc"
