// The record file, fixed-width text, the number parse, the special folders and the data folder's
// first-use set-up.
#include "base/error.h"
#include "storage/equation_record.h"
#include "storage/file_steps.h"
#include "storage/fixed_text.h"
#include "storage/number_text.h"
#include "storage/record_file.h"
#include "storage/special_folder.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <sys/stat.h>

using namespace storage;
using base::Error;
using testsupport::Row;

namespace {

// Opens with truncation, so an existing file is overwritten rather than appended to. A failed open
// is recorded as a test failure, but QVERIFY returns only from this helper, so the calling test
// goes on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A file that cannot be opened reads as an empty array, so a missing file compares equal to an
// empty one.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Tests record files, fixed-width text fields, number parsing, special folders and data-folder
// set-up. Each test runs against its own Sandbox, which supplies the folders that the paths
// resolve to.
class TestStorage : public QObject
{
    Q_OBJECT
    std::unique_ptr<testsupport::Sandbox> sandbox;
    // Resolved against the current test's sandbox, so every test gets its own scratch record file.
    QString file() const { return sandbox->localAppData() + QStringLiteral("/records.bin"); }

private slots:
    // QtTest calls init before and cleanup after each test function. Resetting the pointer
    // destroys that test's sandbox.
    void init() { sandbox = std::make_unique<testsupport::Sandbox>(); }
    void cleanup() { sandbox.reset(); }

    // The record length here is 212 bytes, and only whole records count. For example, 500 bytes
    // gives 500 / 212 = 2 records, and the 76 bytes left over are ignored.
    void recordCountIgnoresPartialRecord_data()
    {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<int>("records");
        QTest::newRow("empty") << 0 << 0;
        QTest::newRow("211 bytes") << 211 << 0;
        QTest::newRow("one record") << 212 << 1;
        QTest::newRow("500 bytes") << 500 << 2;
        QTest::newRow("fifteen") << 15 * 212 << 15;
    }
    void recordCountIgnoresPartialRecord()
    {
        QFETCH(int, bytes);
        QFETCH(int, records);
        writeFile(file(), QByteArray(bytes, 'x'));
        RecordFile f;
        f.open(file(), EquationRecordLength);
        QCOMPARE(f.recordCount(), records);
        EquationRecord r;
        // Record numbers start at 1. Number records + 1 is the leftover partial bytes, or the end
        // of the file. It must come back as an empty record with an all-zero name, not as the 'x'
        // bytes on disk.
        f.readRecord(records + 1, r); // the partial record reads as empty
        QCOMPARE(r.shownName(), QString());
        QCOMPARE(QByteArray(r.name.data(), 50), QByteArray(50, '\0'));
        f.close();
        // Reading and closing must leave a partial tail in place; the file keeps its original
        // length.
        QCOMPARE(readFile(file()).size(), bytes);
    }

    // A first open of a missing path leaves a zero-length file. A second open of a 300-byte file
    // keeps all 300 bytes.
    void openCreatesMissingFileButNeverTruncates()
    {
        RecordFile f;
        f.open(file(), EquationRecordLength);
        f.close();
        QVERIFY(QFile::exists(file()));
        QCOMPARE(QFileInfo(file()).size(), 0);

        writeFile(file(), QByteArray(300, 'a'));
        f.open(file(), EquationRecordLength);
        f.close();
        QCOMPARE(readFile(file()), QByteArray(300, 'a'));
    }

    // Expected error numbers: 76 for a path whose folder is missing, 75 for a path that is itself
    // a folder. The empty path stands for the sandbox folder, which the test function fills in.
    void openFailsWithoutCreating_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("number");
        QTest::newRow("missing folder") << QStringLiteral("/no/such/folder/evate.txt") << 76;
        QTest::newRow("a folder") << QString() << 75;
    }
    void openFailsWithoutCreating()
    {
        QFETCH(QString, path);
        QFETCH(int, number);
        if (path.isEmpty())
            path = sandbox->localAppData();
        RecordFile f;
        try {
            f.open(path, EquationRecordLength);
            QFAIL("open succeeded");
        } catch (const Error &e) {
            QCOMPARE(e.number(), number);
            // The error's description must name the path that failed.
            QVERIFY(e.description().contains(path));
        }
        // Whichever row ran, nothing may have been created at the missing-folder path.
        QVERIFY(!QFile::exists(QStringLiteral("/no/such/folder/evate.txt")));
    }

    // Both access modes must raise an Error for a FIFO. Under POSIX, a read-only open of a FIFO
    // waits for a writer, so an open that tried it would hang the test instead of failing it.
    void namedPipeFailsWithoutBlocking()
    {
        const QByteArray pipe =
            QFile::encodeName(sandbox->localAppData() + QStringLiteral("/pipe"));
        QCOMPARE(::mkfifo(pipe.constData(), 0600), 0);
        for (auto access : {RecordFile::Access::ReadWrite, RecordFile::Access::ReadOnly}) {
            RecordFile f;
            QVERIFY_THROWS_EXCEPTION(Error, f.open(QFile::decodeName(pipe), 212, access));
        }
    }

    // Writing record 5 into a 2-record file gives 5 × 212 = 1060 bytes. Bytes 0–423 keep records a
    // and b, bytes 424–847 (records 3 and 4) are zero-filled, and record 5 starts at byte 848.
    void writePastTheEndGrowsWithEmptyRecords()
    {
        writeFile(file(), testsupport::catalogueBytes({{"a", "", "", ""}, {"b", "", "", ""}}));
        RecordFile f;
        f.open(file(), EquationRecordLength);
        f.writeRecord(5, EquationRecord::fromTexts("e", "E", "", ""));
        f.close();
        const QByteArray bytes = readFile(file());
        QCOMPARE(bytes.size(), 5 * 212);
        QCOMPARE(bytes.mid(2 * 212, 2 * 212), QByteArray(2 * 212, '\0'));
        QCOMPARE(bytes.mid(4 * 212), testsupport::recordBytes({"e", "E", "", ""}));
    }

    // Record 1 starts at byte 0, so no empty record comes before it.
    void writeRecordIntoEmptyFileIsOneRecord()
    {
        RecordFile f;
        f.open(file(), EquationRecordLength);
        f.writeRecord(1, EquationRecord::fromTexts("x", "y", "z", "w"));
        f.close();
        QCOMPARE(readFile(file()).size(), 212);
    }

    // writeNext and readNext each move one record forward from the start. After reopening, the
    // records read back in the order they were written.
    void sequentialReadAndWrite()
    {
        RecordFile out;
        out.open(file(), EquationRecordLength);
        for (const char *name : {"one", "two", "three"})
            out.writeNext(EquationRecord::fromTexts(QString::fromLatin1(name), "", "", ""));
        out.close();
        RecordFile in;
        in.open(file(), EquationRecordLength);
        QStringList names;
        for (qint64 i = 0; i < in.recordCount(); ++i) {
            EquationRecord r;
            in.readNext(r);
            names << r.shownName();
        }
        QCOMPARE(names, QStringList({"one", "two", "three"}));
    }

    // Fields sit at fixed offsets: name at bytes 0–49, equation at 50–99, an 80-byte field at 100,
    // a 30-byte field at 180, and two zero bytes at 210. A "\n" is stored as CR LF, so the 19
    // bytes of "m = mass\r\nc = light" get 61 spaces of padding. The 60-character name is cut to
    // 50.
    void recordLayoutIsFixed()
    {
        const QByteArray bytes =
            testsupport::recordBytes({QString(60, u'n'), "E=mc2", "m = mass\nc = light", "ab"});
        QCOMPARE(bytes.size(), 212);
        QCOMPARE(bytes.left(50), QByteArray(50, 'n')); // cut to the width
        QCOMPARE(bytes.mid(50, 50), QByteArray("E=mc2") + QByteArray(45, ' '));
        QCOMPARE(bytes.mid(100, 80), QByteArray("m = mass\r\nc = light") + QByteArray(61, ' '));
        QCOMPARE(bytes.mid(180, 30), QByteArray("ab") + QByteArray(28, ' '));
        QCOMPARE(bytes.mid(210, 2), QByteArray(2, '\0'));
    }

    // Shown text ends at the first zero byte. Only spaces are trimmed at either end; tabs and line
    // breaks stay. Bytes above 0x7F decode as Windows-1252, except 0x81, which that code page
    // leaves unassigned and which comes back as U+0081.
    void shownValue_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QString>("shown");
        QTest::newRow("zero bytes") << QByteArray(10, '\0') << QString();
        QTest::newRow("spaces") << QByteArray(10, ' ') << QString();
        QTest::newRow("padded") << QByteArray("ab        ") << QStringLiteral("ab");
        QTest::newRow("leading spaces") << QByteArray("   ab     ") << QStringLiteral("ab");
        QTest::newRow("zero ends text") << QByteArray("ab\0cd     ", 10) << QStringLiteral("ab");
        QTest::newRow("zero first") << QByteArray("\0abcdefghi", 10) << QString();
        QTest::newRow("tabs stay") << QByteArray("\tab\t      ") << QStringLiteral("\tab\t");
        QTest::newRow("line breaks stay") << QByteArray("a\r\nb      ") << QStringLiteral("a\r\nb");
        QTest::newRow("windows-1252") << QByteArray("\x80\x9f\xe9\xff\x81      ")
                                      << QString::fromUtf16(u"\u20ac\u0178\u00e9\u00ff\u0081");
    }
    void shownValue()
    {
        QFETCH(QByteArray, field);
        QFETCH(QString, shown);
        QCOMPARE(shownFixedText(std::span<const char>(field.constData(),
                                                      static_cast<std::size_t>(field.size()))),
                 shown);
    }

    // Text is encoded to the code page, then cut or space-padded to exactly the width (6 here). A
    // character with no code-page byte becomes '?'. A character outside the basic plane is two
    // UTF-16 units but still becomes a single '?', so "? x" is padded with three spaces.
    void storeCutsPadsAndEncodes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("empty") << QString() << QByteArray(6, ' ');
        QTest::newRow("short") << QStringLiteral("ab") << QByteArray("ab    ");
        QTest::newRow("cut") << QStringLiteral("abcdefgh") << QByteArray("abcdef");
        QTest::newRow("code page")
            << QString::fromUtf16(u"\u20ac=\u00b5\u0192") << QByteArray("\x80=\xb5\x83  ");
        QTest::newRow("not in code page")
            << QString::fromUtf16(u"\u03c0r\u00b2") << QByteArray("?r\xb2   ");
        QTest::newRow("outside the plane")
            << QString::fromUtf8("\xf0\x9d\x9c\x8b x") << QByteArray("? x   ");
    }
    void storeCutsPadsAndEncodes()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, stored);
        QCOMPARE(storeFixedText(text, 6), stored);
    }

    // Each byte from 1 to 255 must decode and then encode back to the same byte.
    void codePageRoundTrip()
    {
        for (int b = 1; b < 256; ++b) {
            const char16_t c = decodeAnsiByte(static_cast<unsigned char>(b));
            QCOMPARE(static_cast<unsigned char>(encodeAnsiChar(c)), static_cast<unsigned char>(b));
        }
    }

    // Leading spaces are skipped and the number ends at the first character that is not part of
    // it. Fractions round half to even, so 2.5 gives 2 and 3.6 gives 4. No number gives 0, and so
    // does a value beyond the int range, such as 99999999999999.
    void leadingNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("plain") << QStringLiteral("7") << 7;
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("letters") << QStringLiteral("abc") << 0;
        QTest::newRow("leading part") << QStringLiteral("12abc") << 12;
        QTest::newRow("spaces first") << QStringLiteral("  16") << 16;
        QTest::newRow("half to even") << QStringLiteral("2.5") << 2;
        QTest::newRow("rounds up") << QStringLiteral("3.6") << 4;
        QTest::newRow("negative") << QStringLiteral("-3") << -3;
        QTest::newRow("huge") << QStringLiteral("99999999999999") << 0;
    }
    void leadingNumber()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(leadingWholeNumber(text), value);
    }

    // The data, scratch and marker files all sit in a Vontrel folder under local app data. Setting
    // XDG_DATA_HOME to the same folder with a trailing slash must yield an identical path, with no
    // doubled slash.
    void specialFolders()
    {
        QCOMPARE(SpecialFolder(LocalAppDataFolder), sandbox->localAppData());
        QCOMPARE(SpecialFolder(RoamingAppDataFolder), sandbox->roamingAppData());
        QCOMPARE(DataFilePath(), sandbox->localAppData() + QStringLiteral("/Vontrel/evate.txt"));
        QCOMPARE(ScratchFilePath(),
                 sandbox->localAppData() + QStringLiteral("/Vontrel/evate2.txt"));
        QCOMPARE(MarkerFilePath(), sandbox->localAppData() + QStringLiteral("/Vontrel/Mox.txt"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(sandbox->localAppData() + QStringLiteral("/")));
        QCOMPARE(DataFilePath(), sandbox->localAppData() + QStringLiteral("/Vontrel/evate.txt"));
    }

    // Every one of these folder ids must raise error 513, with the same source and description.
    void unknownFolderRaises513()
    {
        for (int id : {0, 5, 27, 29}) {
            try {
                SpecialFolder(id);
                QFAIL("no error");
            } catch (const Error &e) {
                QCOMPARE(e.number(), 513);
                QCOMPARE(e.source(), QStringLiteral("SpecialFolder"));
                QCOMPARE(e.description(), QStringLiteral("The folder path could not be detected"));
            }
        }
    }

    // The return value tells whether set-up ran. A first run leaves only an empty Mox.txt in the
    // data folder.
    void firstUseSetUp()
    {
        QVERIFY(EnsureDataFolder());
        QCOMPARE(QDir(sandbox->dataFolder()).entryList(QDir::Files), QStringList{"Mox.txt"});
        QCOMPARE(QFileInfo(sandbox->dataFolder() + "/Mox.txt").size(), 0);

        // A second start finds the marker file and leaves it alone.
        writeFile(sandbox->dataFolder() + "/Mox.txt", "kept");
        // The marker now holds "kept", so set-up must not run and must not rewrite it.
        QVERIFY(!EnsureDataFolder());
        QCOMPARE(readFile(sandbox->dataFolder() + "/Mox.txt"), QByteArray("kept"));

        // A folder emptied by hand (only a hidden file and a subfolder left) is set up again.
        QFile::remove(sandbox->dataFolder() + "/Mox.txt");
        writeFile(sandbox->dataFolder() + "/.hidden", "h");
        QDir(sandbox->dataFolder()).mkdir("sub");
        // A hidden file and a subfolder do not count as contents, so set-up runs again and
        // recreates the marker.
        QVERIFY(EnsureDataFolder());
        QVERIFY(QFile::exists(sandbox->dataFolder() + "/Mox.txt"));
    }

    // Set-up creates every missing folder on the way down to the data folder.
    void setUpCreatesMissingParents()
    {
        const QString deep = sandbox->localAppData() + QStringLiteral("/fresh/account/share");
        qputenv("XDG_DATA_HOME", QFile::encodeName(deep));
        QVERIFY(EnsureDataFolder());
        QVERIFY(QFile::exists(deep + QStringLiteral("/Vontrel/Mox.txt")));
    }

    // A missing source raises an Error and leaves the target's bytes untouched. A successful
    // replace leaves the new bytes at the target and removes the source.
    void replaceFileIsWholeOrNothing()
    {
        const QString target = file();
        const QString source = file() + QStringLiteral(".new");
        writeFile(target, "old");
        QVERIFY_THROWS_EXCEPTION(Error, replaceFile(source, target)); // no source: target kept
        QCOMPARE(readFile(target), QByteArray("old"));
        writeFile(source, "new");
        replaceFile(source, target);
        QCOMPARE(readFile(target), QByteArray("new"));
        QVERIFY(!QFile::exists(source));
    }
};

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestStorage)
#include "test_storage.moc"
