// Reading answer files: which entries a read fills and which it leaves alone, the capacity, the
// shown value of an answer, files that are not ordinary files, read-only files and binary content.
#include "base/error.h"
#include "import/answer_file.h"
#include "storage/fixed_text.h"

#include "answer_fixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace imports;
using namespace answerfixtures;

namespace {

QByteArray entryBytes(const AnswerTable &table, int n)
{
    return QByteArray(reinterpret_cast<const char *>(&table.entry(n)), sizeof(AnswerRecord));
}

// Reads and says whether the read succeeded; a failure must be a base::Error.
bool tryRead(const QString &path, AnswerTable &table, qint64 *count = nullptr, int *error = nullptr)
{
    try {
        const qint64 n = ReadAnswerFile(path, table);
        if (count)
            *count = n;
        return true;
    } catch (const base::Error &e) {
        if (error)
            *error = e.number();
        return false;
    }
}

// While it lives, file permissions bind this process even when it runs as the superuser: files
// are reached as an ordinary user would reach them.
class AsOrdinaryUser
{
public:
    AsOrdinaryUser() : m_switched(::geteuid() == 0)
    {
        if (m_switched)
            ::setfsuid(65534);
    }
    ~AsOrdinaryUser()
    {
        if (m_switched)
            ::setfsuid(0);
    }

private:
    bool m_switched;
};

} // namespace

class TestAnswerFile : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;

    QString path(const QString &name) const { return dir->filePath(name); }

    // A table whose entries all hold records of an earlier file ("old <n>"), so that the entries a
    // read leaves alone can be told from those it wrote.
    AnswerTable leftOverTable(int capacity)
    {
        AnswerTable table(capacity);
        writeFile(path("old.qzd2"), answerFile(capacity, "old"));
        [&] { QVERIFY(tryRead(path("old.qzd2"), table)); }();
        return table;
    }

private slots:
    void init() { dir = std::make_unique<QTemporaryDir>(); }
    void cleanup() { dir.reset(); }

    void readFillsEntriesUpToItsRecords_data()
    {
        QTest::addColumn<int>("capacity");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<int>("filled"); // entries 1..filled hold the file's records

        QTest::newRow("0 bytes") << BaseCapacity << QByteArray() << true << 0;
        QTest::newRow("22 records") << BaseCapacity << answerFile(22) << true << 22;
        QTest::newRow("30 records") << BaseCapacity << answerFile(30) << true << 30;
        QTest::newRow("34 records") << BaseCapacity << answerFile(34) << true << 34;
        QTest::newRow("87 into 87") << BaseCapacity << answerFile(87) << true << 87;
        QTest::newRow("88 into 87") << BaseCapacity << answerFile(88) << false << 87;
        QTest::newRow("88 into 110") << VennelCapacity << answerFile(88) << true << 88;
        QTest::newRow("110 into 110") << VennelCapacity << answerFile(110) << true << 110;
        QTest::newRow("111 into 110") << VennelCapacity << answerFile(111) << false << 110;
        QTest::newRow("30 records and 100 bytes")
            << BaseCapacity << answerFile(30) + QByteArray(100, 'z') << true << 30;
        QTest::newRow("367 bytes") << BaseCapacity << answerFile(1).left(367) << true << 0;
    }

    void readFillsEntriesUpToItsRecords()
    {
        QFETCH(int, capacity);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, succeeds);
        QFETCH(int, filled);

        AnswerTable table = leftOverTable(capacity);
        writeFile(path("a.qzd2"), bytes);
        qint64 count = -1;
        int error = 0;
        QCOMPARE(tryRead(path("a.qzd2"), table, &count, &error), succeeds);
        if (succeeds)
            QCOMPARE(count, qint64(filled));
        else
            QCOMPARE(error, static_cast<int>(base::ErrorNumber::SubscriptOutOfRange));

        for (int n = 1; n <= capacity; ++n) {
            const QByteArray expected = n <= filled ? bytes.mid((n - 1) * 368, 368)
                                                    : answerRecord("old " + QByteArray::number(n));
            QCOMPARE(entryBytes(table, n), expected);
        }
        for (int k = 1; k <= AnswerCount; ++k)
            QCOMPARE(AnswerText(table, k), answerOf(22 + k <= filled ? "new" : "old", k));
        QCOMPARE(readFile(path("a.qzd2")), bytes); // read, never written
    }

    void missingFileIsCreatedEmpty()
    {
        AnswerTable table = leftOverTable(BaseCapacity);
        const AnswerTable before = table;
        qint64 count = -1;
        QVERIFY(tryRead(path("none.qzd2"), table, &count));
        QCOMPARE(count, 0);
        QVERIFY(QFileInfo(path("none.qzd2")).isFile());
        QCOMPARE(QFileInfo(path("none.qzd2")).size(), 0);
        for (int n = 1; n <= BaseCapacity; ++n)
            QCOMPARE(entryBytes(table, n), entryBytes(before, n));
    }

    void clearAboveEmptiesTheRestOnly()
    {
        AnswerTable table = leftOverTable(BaseCapacity);
        table.clearAbove(30);
        QCOMPARE(AnswerText(table, 8), answerOf("old", 8));
        QCOMPARE(entryBytes(table, 31), QByteArray(368, '\0'));
        for (int k = 9; k <= AnswerCount; ++k)
            QCOMPARE(AnswerText(table, k), QString());
        table.clearAbove(0);
        QCOMPARE(entryBytes(table, 1), QByteArray(368, '\0'));
    }

    // Whatever lies at the path, a read that cannot take it fails at once, creates nothing and
    // leaves the table as it was.
    void unreadablePathsFailAndCreateNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing folder") << "missing folder";
        QTest::newRow("a folder") << "folder";
        QTest::newRow("a named pipe") << "pipe";
        QTest::newRow("a device") << "device";
        QTest::newRow("a link to a missing file") << "dangling link";
    }

    void unreadablePathsFailAndCreateNothing()
    {
        QFETCH(QString, kind);
        QString target = path("x.qzd2");
        const QString linkTarget = path("elsewhere.qzd2");
        if (kind == "missing folder")
            target = path("nofolder/x.qzd2");
        else if (kind == "folder")
            QVERIFY(QDir().mkpath(target));
        else if (kind == "pipe")
            QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0644), 0);
        else if (kind == "device")
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), target));
        else
            QVERIFY(QFile::link(linkTarget, target));

        AnswerTable table = leftOverTable(BaseCapacity);
        const AnswerTable before = table;
        QVERIFY(!tryRead(target, table));
        for (int n = 1; n <= BaseCapacity; ++n)
            QCOMPARE(entryBytes(table, n), entryBytes(before, n));
        QVERIFY(!QFileInfo::exists(path("nofolder")));
        QVERIFY(!QFileInfo::exists(linkTarget));
        if (kind == "folder")
            QVERIFY(QFileInfo(target).isDir());
    }

    // A file the user may only read is read all the same.
    void readOnlyFileIsRead()
    {
        const QString folder = path("ro");
        const QString file = folder + "/a.qzd2";
        writeFile(file, answerFile(34));
        QVERIFY(
            QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        const auto readOnlyFolder = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                    QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        QVERIFY(QFile::setPermissions(folder, readOnlyFolder));
        QVERIFY(QFile::setPermissions(dir->path(), readOnlyFolder | QFile::WriteOwner));

        AnswerTable table(BaseCapacity);
        bool read = false;
        {
            AsOrdinaryUser user;
            const int probe = ::open(QFile::encodeName(file).constData(), O_RDWR);
            if (probe >= 0)
                ::close(probe);
            QVERIFY2(probe < 0, "the file must not be writable for this test to mean anything");
            read = tryRead(file, table);
        }
        QFile::setPermissions(folder, readOnlyFolder | QFile::WriteOwner);
        QVERIFY(read);
        for (int k = 1; k <= AnswerCount; ++k)
            QCOMPARE(AnswerText(table, k), answerOf("new", k));
    }

    void answerIsTheShownValueOfFieldSeven_data()
    {
        QTest::addColumn<QByteArray>("field7"); // exactly 50 bytes
        QTest::addColumn<QString>("answer");

        const QByteArray spaces(50, ' ');
        QTest::newRow("padded") << padded("x=y+1") << "x=y+1";
        QTest::newRow("leading spaces") << padded("   a=b") << "a=b";
        QTest::newRow("all spaces") << spaces << "";
        QTest::newRow("all zero bytes") << QByteArray(50, '\0') << "";
        QTest::newRow("zero byte first") << QByteArray(1, '\0') + QByteArray(49, 'q') << "";
        QTest::newRow("zero byte inside") << QByteArray("ab \0cd", 6) + QByteArray(44, 'q') << "ab";
        QTest::newRow("tabs stay") << padded("\tv=a*t\t") << "\tv=a*t\t";
        QTest::newRow("all fifty") << QByteArray(50, 'k') << QString(50, u'k');
        QTest::newRow("code page")
            << padded("E=mc\xb2 \x80 \x9f \x81 \xff") << QStringLiteral("E=mc² € Ÿ \u0081 ÿ");
    }

    void answerIsTheShownValueOfFieldSeven()
    {
        QFETCH(QByteArray, field7);
        QFETCH(QString, answer);
        QCOMPARE(field7.size(), 50);
        writeFile(path("a.qzd2"), answerFile(34, {}, [&](int n) {
                      return n == 27 ? field7 : QByteArray("other");
                  }));
        AnswerTable table(BaseCapacity);
        QVERIFY(tryRead(path("a.qzd2"), table));
        QCOMPARE(AnswerText(table, 5), answer);
        QCOMPARE(AnswerText(table, 4), QStringLiteral("other"));
    }

    // Every byte value, and zero bytes anywhere: nothing breaks, and an answer stored again as an
    // equation gives back the bytes it came from, up to a zero byte and without outer spaces.
    void binaryContentGivesBackItsBytes()
    {
        QByteArray bytes;
        for (int n = 1; n <= 34; ++n) {
            QByteArray record(368, '\0');
            for (int i = 0; i < 368; ++i)
                record[i] = char((n * 368 + i) % 256);
            if (n >= 29) // a few records with zero bytes in field 7, at changing places
                record[279 + (n - 29) * 9] = '\0';
            bytes += record;
        }
        writeFile(path("bin.qzd2"), bytes);
        AnswerTable table(BaseCapacity);
        QVERIFY(tryRead(path("bin.qzd2"), table));
        for (int k = 1; k <= AnswerCount; ++k) {
            QByteArray field = bytes.mid((22 + k - 1) * 368 + 279, 50);
            field = field.left(field.indexOf('\0') < 0 ? 50 : field.indexOf('\0'));
            while (field.startsWith(' '))
                field.remove(0, 1);
            while (field.endsWith(' '))
                field.chop(1);
            const QString answer = AnswerText(table, k);
            QCOMPARE(storage::storeFixedText(answer, 50), padded(field));
        }
    }

    // A file far larger than any answer file fails at the first record past the capacity.
    void hugeFileFailsAtTheCapacity()
    {
        const QString file = path("huge.qzd2");
        writeFile(file, answerFile(88));
        QFile f(file);
        QVERIFY(f.resize(qint64(1) << 32)); // sparse: no disk space used
        f.close();
        AnswerTable table(BaseCapacity);
        int error = 0;
        QVERIFY(!tryRead(file, table, nullptr, &error));
        QCOMPARE(error, static_cast<int>(base::ErrorNumber::SubscriptOutOfRange));
        QCOMPARE(AnswerText(table, 12), answerOf("new", 12));
        QCOMPARE(entryBytes(table, 87), answerRecord("new 87"));
    }
};

QTEST_GUILESS_MAIN(TestAnswerFile)
#include "test_answer_file.moc"
