/*
 * Tests the catalogue's import and export verbs and the format helpers they use. Each test gets a
 * fresh temporary folder tree, and the XDG variables are pointed at it, so runImport and runExport
 * find their data file there. Tests write raw catalogue records, built by EquationRecord or byte
 * by byte, then run a verb through run(), which captures its exit status and both text streams.
 * They compare the data file byte for byte afterwards. The catalogue has 15 titles of 212 bytes
 * each, and a title whose bytes are all zero counts as free.
 */
#include "exchange/command_line.h"
#include "exchange/csv_format.h"
#include "exchange/import_plan.h"
#include "exchange/json_format.h"
#include "exchange/report_formats.h"
#include "storage/equation_record.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace exchange;

namespace {

// Its own local and roaming application-data folders for each test, and a folder for the files it
// exports and imports.
class Folders
{
public:
    // Sets both XDG variables for the whole process, so the Folders built last decides where the
    // verbs look. roundTripIsByteForByte relies on this when it keeps the old Folders alive and
    // builds a new one.
    Folders()
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("data/Vontrel"));
        QDir(m_dir.path()).mkpath(QStringLiteral("config"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("data"))));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("config"))));
    }
    // This is the catalogue's data file, whose raw bytes the tests write and compare. The
    // constructor creates its folder but not the file, so a test that writes nothing starts with
    // no data file at all.
    QString dataFile() const { return m_dir.filePath(QStringLiteral("data/Vontrel/evate.txt")); }
    QString file(const QString &name) const { return m_dir.filePath(name); }

private:
    // QTemporaryDir deletes its tree when it is destroyed, so cleanup() removes everything a test
    // wrote.
    QTemporaryDir m_dir;
};

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    // The marker for a file that cannot be opened differs from any empty result, so a file that
    // should exist but is missing fails a comparison against empty bytes.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // QVERIFY and QCOMPARE return only from this helper, so a failed write is recorded while the
    // calling test goes on.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

QByteArray recordBytes(const QString &name, const QString &equation, const QString &variables,
                       const QString &description)
{
    const auto r = storage::EquationRecord::fromTexts(name, equation, variables, description);
    // Copies the record's object bytes as they are, so expected data follows the record type's own
    // layout and padding instead of a layout repeated here.
    return QByteArray(reinterpret_cast<const char *>(&r), sizeof r);
}

// A field of raw bytes, padded with spaces.
QByteArray field(QByteArray bytes, int width)
{
    // Pads a short field with spaces and cuts a long one down to the width.
    bytes.resize(width, ' ');
    return bytes;
}

QByteArray rawRecord(const QByteArray &name, const QByteArray &equation,
                     const QByteArray &variables, const QByteArray &description)
{
    // Field widths are 50 + 50 + 80 + 30 = 210, and two zero bytes make the 212 bytes of one
    // record.
    return field(name, 50) + field(equation, 50) + field(variables, 80) + field(description, 30) +
           QByteArray(2, '\0');
}

// Every byte the catalogue's fields take as typed (all but the control characters), in fields
// of three records, with the variables' line breaks and a tab, and a name with leading spaces.
QByteArray everyByteCatalogue()
{
    QByteArray all;
    // This gives 224 byte values minus 0x7F, so 223 bytes in all.
    for (int b = 0x20; b <= 0xFF; ++b)
        if (b != 0x7F)
            all += static_cast<char>(b);
    QByteArray out;
    // Each record takes 75 bytes starting at r * 75, so the parts hold 75, 75 and 73 bytes. The
    // third part's description therefore gets 8 bytes plus "!". Variables stay within 80: 20 bytes
    // plus the 10 of "\r\n\tx = 1\r\n" make 30.
    for (int r = 0; r < 3; ++r) {
        const QByteArray part = all.mid(r * 75, 75);
        out += rawRecord("  Bytes " + QByteArray::number(r + 1), part.left(45),
                         part.mid(45, 20) + "\r\n\tx = 1\r\n", part.mid(65, 10) + "!");
    }
    return out;
}

// Holds the verb's exit status and everything it wrote to its output and error streams.
struct Run
{
    int status;
    QString out, err;
};

Run run(int (*verb)(const QStringList &, QTextStream &, QTextStream &), const QStringList &args)
{
    // Empty braces zero the status before the verb sets it.
    Run r{};
    QTextStream out(&r.out), err(&r.err);
    r.status = verb(args, out, err);
    // Flushing moves the buffered text into r before r is returned, instead of relying on the
    // streams' destructors, which run only after the return.
    out.flush();
    err.flush();
    return r;
}

Run exportWith(const QStringList &args) { return run(&runExport, args); }
Run importWith(const QStringList &args) { return run(&runImport, args); }

// Entry objects are passed as raw JSON text, so rows can hold malformed or oversized entries that
// a JSON builder would not produce.
QByteArray jsonOf(const QByteArray &entryObjects)
{
    return "{ \"version\": 1, \"entries\": [" + entryObjects + "] }";
}

QString fixture(const char *name)
{
    // EXCHANGE_FIXTURES is a string literal joined with "/" at compile time.
    return QStringLiteral(EXCHANGE_FIXTURES "/") + QLatin1StringView(name);
}

} // namespace

class TestExchange : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls init before every test function and before every data row, so each row gets its
    // own empty folders.
    void init() { m_folders = std::make_unique<Folders>(); }
    void cleanup() { m_folders.reset(); }

    void roundTripIsByteForByte_data();
    void roundTripIsByteForByte();
    void writtenFieldsAreReadBackTheSame_data();
    void writtenFieldsAreReadBackTheSame();
    void csvFieldsWrittenByHandAreRead();
    void fillsFreeTitlesOnlyAndNeverOverwrites();
    void moreEntriesThanFreeTitlesIsRefusedWhole();
    void editorRulesDecideEachEntry_data();
    void editorRulesDecideEachEntry();
    void charactersTheCatalogueCannotHold();
    void importSetsTheDataFolderUp();
    void dryRunChangesNothing();
    void theSameEntryIsLeftOut();
    void badFilesChangeNothing_data();
    void badFilesChangeNothing();
    void exportChoosesEntriesAndFormat();
    void commandLineMistakes_data();
    void commandLineMistakes();
    void onlyAPdfNeedsTheDisplayLibraries();
    void numberLists_data();
    void numberLists();
    void reportFormats();
    void latexMath_data();
    void latexMath();

private:
    // Owned here so that roundTripIsByteForByte can move it out and replace it partway through.
    std::unique_ptr<Folders> m_folders;
};

void TestExchange::roundTripIsByteForByte_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("json") << QStringLiteral("json");
    QTest::newRow("csv") << QStringLiteral("csv");
}

// Export, import into an empty catalogue elsewhere, export again: the data file and the export
// are the same bytes, for every byte a field takes (the five the code page leaves undefined too).
void TestExchange::roundTripIsByteForByte()
{
    // The catalogue holds four records: the three every-byte records, then Ohm with a quote and a
    // comma in its description.
    QFETCH(QString, format);
    const QByteArray catalogue =
        everyByteCatalogue() + recordBytes(QStringLiteral("Ohm"), QStringLiteral("U = R*I"),
                                           QStringLiteral("U = voltage\nR = resistance\n"),
                                           QStringLiteral("a, \"quoted\" one"));
    // Checks that the five undefined code-page bytes are really present, so the round trip covers
    // them.
    QVERIFY(catalogue.contains("\x81") && catalogue.contains("\x8D") &&
            catalogue.contains("\x8F") && catalogue.contains("\x90") && catalogue.contains("\x9D"));
    writeBytes(m_folders->dataFile(), catalogue);
    // No --format is given, so the verb takes the format from the file's extension.
    const QString first = m_folders->file(QStringLiteral("first.") + format);
    QCOMPARE(exportWith({first}).status, ExitDone);

    // Keeps the first temporary tree, which holds the first export, alive. The new Folders
    // re-points the XDG variables at an empty catalogue.
    const std::unique_ptr<Folders> source = std::move(m_folders);
    m_folders = std::make_unique<Folders>(); // an empty catalogue
    const QString copied = m_folders->file(QStringLiteral("copied.") + format);
    QVERIFY(QFile::copy(first, copied));
    const Run imported = importWith({copied});
    QCOMPARE(imported.err, QString());
    QCOMPARE(imported.status, ExitDone);
    // Importing into an empty catalogue must rebuild every byte, including leading spaces, padding
    // and trailing zero bytes.
    QCOMPARE(readBytes(m_folders->dataFile()), catalogue);
    const QString second = m_folders->file(QStringLiteral("second.") + format);
    // The second export states the format explicitly as well, so it must match the
    // extension-chosen first export.
    QCOMPARE(exportWith({QStringLiteral("--format"), format, second}).status, ExitDone);
    QCOMPARE(readBytes(second), readBytes(first));
}

void TestExchange::writtenFieldsAreReadBackTheSame_data()
{
    QTest::addColumn<QString>("text");
    // U+FEFF is also a byte order mark, which a reader could strip at the start of a file, field
    // or line.
    const QChar bom(0xFEFF);
    QTest::newRow("byte order mark opening a field") << bom + QStringLiteral("x = 1");
    QTest::newRow("byte order mark opening a line") << QStringLiteral("a\n") + bom + u'b';
    QTest::newRow("two byte order marks") << QString(bom) + bom;
    QTest::newRow("byte order mark alone") << QString(bom);
    QTest::newRow("line and paragraph separators") << QStringLiteral("a\u2028b\u2029c");
    QTest::newRow("outside the basic plane") << QStringLiteral("\U0001F600 = 1");
    QTest::newRow("quotes, commas and line feeds") << QStringLiteral("\"a\", b\nc\n");
}

// Whatever a field holds, the JSON and CSV writers put it so that their readers give it back.
void TestExchange::writtenFieldsAreReadBackTheSame()
{
    QFETCH(QString, text);
    // Every field gets the same text, and slot 3 is not the default, so the comparison also shows
    // that the slot is carried through.
    Entry e;
    e.name = text;
    e.equation = text;
    e.variables = text;
    e.description = text;
    e.slot = 3;
    const ReadResult json = readJson(writeJson({e}));
    QCOMPARE(json.error, QString());
    // Depends on Entry equality covering all five members.
    QCOMPARE(json.entries, Entries{e});
    const ReadResult csv = readCsv(writeCsv({e}));
    QCOMPARE(csv.error, QString());
    QCOMPARE(csv.entries, Entries{e});
}

void TestExchange::csvFieldsWrittenByHandAreRead()
{
    const QString file = fixture("colleague.csv");
    const Run r = importWith({file});
    // The two rows land in titles 1 and 2 of the empty catalogue, in file order. Each variables
    // line comes back joined by "\n", and a missing description stays empty.
    QCOMPARE(r.status, ExitDone);
    QCOMPARE(readBytes(m_folders->dataFile()),
             recordBytes(QStringLiteral("Speed"), QStringLiteral("v = s/t"),
                         QStringLiteral("v = speed\ns = distance\nt = time"),
                         QStringLiteral("mean speed")) +
                 recordBytes(QStringLiteral("Momentum"), QStringLiteral("p = m*v"),
                             QStringLiteral("p = momentum\nm = mass"), QString()));
}

void TestExchange::fillsFreeTitlesOnlyAndNeverOverwrites()
{
    // Title 2 is free; title 3 has no name but holds an equation, so it is kept.
    const QByteArray one = recordBytes(QStringLiteral("One"), QStringLiteral("a = 1"), {}, {});
    const QByteArray three = recordBytes(QString(), QStringLiteral("c = 3"), {}, {});
    // The 212 zero bytes make title 2 free. Title 3 has an equation but no name, and it still
    // counts as taken.
    writeBytes(m_folders->dataFile(), one + QByteArray(212, '\0') + three);
    const QString file = m_folders->file(QStringLiteral("in.json"));
    writeBytes(file, jsonOf(R"({"name": "New A", "slot": 1}, {"name": "New B", "slot": 3})"));
    const Run r = importWith({file});
    QCOMPARE(r.status, ExitDone);
    // A requested slot that is taken is not honoured. The entries go to the first free titles, 2
    // and 4.
    QVERIFY2(r.out.contains(QStringLiteral("\"New A\" to title 2")), qPrintable(r.out));
    QVERIFY2(r.out.contains(QStringLiteral("\"New B\" to title 4")), qPrintable(r.out));
    // Titles 1 to 4 are now taken, so 15 - 4 = 11 are free.
    QVERIFY(r.out.contains(QStringLiteral("11 of 15 titles are free")));
    QCOMPARE(readBytes(m_folders->dataFile()),
             one + recordBytes(QStringLiteral("New A"), {}, {}, {}) + three +
                 recordBytes(QStringLiteral("New B"), {}, {}, {}));
}

void TestExchange::moreEntriesThanFreeTitlesIsRefusedWhole()
{
    QByteArray catalogue;
    // Thirteen records leave 15 - 13 = 2 free titles.
    for (int n = 1; n <= 13; ++n)
        catalogue += recordBytes(QStringLiteral("E%1").arg(n), QStringLiteral("x = 1"), {}, {});
    writeBytes(m_folders->dataFile(), catalogue);
    const QString file = m_folders->file(QStringLiteral("three.csv"));
    // A CSV whose header names only the name column still gives three entries with the other
    // fields empty.
    writeBytes(file, "name\r\nA\r\nB\r\nC\r\n");

    const Run refused = importWith({file});
    QCOMPARE(refused.status, ExitLeftOut);
    QVERIFY2(refused.err.contains(QStringLiteral("3 entries and the catalogue has 2 free titles")),
             qPrintable(refused.err));
    QVERIFY(refused.err.contains(QStringLiteral("at most 15")));
    // Three entries for two free titles refuses the whole file, so nothing is written.
    QCOMPARE(readBytes(m_folders->dataFile()), catalogue);

    // Choosing entries 1 and 3 fits them into the two free titles, 14 and 15.
    const Run chosen = importWith({file, QStringLiteral("--entries"), QStringLiteral("1,3")});
    QCOMPARE(chosen.status, ExitDone);
    const QByteArray full = catalogue + recordBytes(QStringLiteral("A"), {}, {}, {}) +
                            recordBytes(QStringLiteral("C"), {}, {}, {});
    QCOMPARE(readBytes(m_folders->dataFile()), full);

    const Run none = importWith({file, QStringLiteral("--entries"), QStringLiteral("2")});
    QCOMPARE(none.status, ExitLeftOut);
    // With all 15 titles taken, the error is exactly this one line.
    QCOMPARE(none.err, QStringLiteral("Database is full. Delete a record to add new.\n"));
    QCOMPARE(readBytes(m_folders->dataFile()), full);
}

void TestExchange::editorRulesDecideEachEntry_data()
{
    QTest::addColumn<QByteArray>("entry");
    // The first row, fifty characters, sits exactly at the name limit and is added; one more is
    // refused.
    QTest::addColumn<QString>("reason"); // empty: the entry is added

    const QByteArray fifty(50, 'n'), thirty(30, 'd');
    QTest::newRow("name of 50") << "{\"name\": \"" + fifty + "\"}" << QString();
    QTest::newRow("name of 51") << "{\"name\": \"" + fifty + "x\"}"
                                << QStringLiteral(
                                       "the name takes 51 characters; the catalogue keeps 50");
    QTest::newRow("no name") << QByteArray(R"({"equation": "x = 1"})")
                             << QStringLiteral("it has no name");
    QTest::newRow("blank name") << QByteArray(R"({"name": "  \t "})")
                                << QStringLiteral("it has no name");
    QTest::newRow("spaces for a name")
        << QByteArray(R"({"name": "   "})") << QStringLiteral("it has no name");
    QTest::newRow("equation of 51")
        << "{\"name\": \"E\", \"equation\": \"" + QByteArray(51, 'e') + "\"}"
        << QStringLiteral("the equation takes 51 characters");
    QTest::newRow("description of 30")
        << "{\"name\": \"D\", \"description\": \"" + thirty + "\"}" << QString();
    QTest::newRow("description of 31")
        << "{\"name\": \"D\", \"description\": \"" + thirty + "d\"}"
        << QStringLiteral("the description takes 31 characters; the catalogue keeps 30");
    // 26 lines of two characters and 25 breaks of two: 52 + 50 = 102.
    QByteArray lines = "\"ab\"";
    for (int i = 1; i < 26; ++i)
        lines += ", \"ab\"";
    QTest::newRow("variables over 80 by their breaks")
        << "{\"name\": \"V\", \"variables\": [" + lines + "]}"
        << QStringLiteral("the variables take 102 characters (a line break counts as two); the "
                          "catalogue keeps 80");
    QTest::newRow("variables with a tab")
        << QByteArray(R"({"name": "V", "variables": ["a\tb"]})") << QString();
    QTest::newRow("tab in the name")
        << QByteArray(R"({"name": "A\tB"})")
        << QStringLiteral("the name holds the control character U+0009");
    QTest::newRow("escaped bell in the name")
        << QByteArray(R"({"name": "A\u0007"})") << QStringLiteral("control character U+0007");
    QTest::newRow("line break in the description")
        << QByteArray(R"({"name": "A", "description": "x\ny"})")
        << QStringLiteral("the description holds the control character U+000A");
    // A letter and its combining accent are the one character the code page holds.
    QTest::newRow("decomposed accents count once")
        << "{\"name\": \"" + QByteArray(49, 'n') + "e\\u0301\"}" << QString();
    // One character outside the basic plane is one "?" in the field, not two.
    QTest::newRow("a character beyond the basic plane counts once")
        << "{\"name\": \"" + QByteArray(49, 'n') + "\\ud83d\\ude00\"}"
        << QStringLiteral("cannot hold these characters: \U0001F600");
    QTest::newRow("undefined code page byte")
        << QByteArray(R"({"name": "A\u0081\u009d"})") << QString();
}

void TestExchange::editorRulesDecideEachEntry()
{
    QFETCH(QByteArray, entry);
    QFETCH(QString, reason);
    const QByteArray before = recordBytes(QStringLiteral("Kept"), QStringLiteral("k = 1"), {}, {});
    writeBytes(m_folders->dataFile(), before);
    const QString file = m_folders->file(QStringLiteral("one.json"));
    // Every file ends with an acceptable entry, so each row also shows that one refusal does not
    // stop the others.
    writeBytes(file, jsonOf(entry + R"(, {"name": "Fine"})"));
    const Run r = importWith({file});
    // Reasons for leaving an entry out go to the output stream, never to the error stream.
    QCOMPARE(r.err, QString());
    QCOMPARE(r.status, reason.isEmpty() ? ExitDone : ExitLeftOut);
    QVERIFY2(r.out.contains(QStringLiteral("\"Fine\" to title")), qPrintable(r.out));
    if (!reason.isEmpty())
        QVERIFY2(r.out.contains(QStringLiteral("left out")) && r.out.contains(reason),
                 qPrintable(r.out));
    // Records are counted by size: Kept, the row's entry and Fine make 3, or 2 if the entry is
    // left out.
    const qsizetype records = readBytes(m_folders->dataFile()).size() / 212;
    QCOMPARE(records, reason.isEmpty() ? 3 : 2);
    QVERIFY(readBytes(m_folders->dataFile()).startsWith(before));
}

// The editor asks before it stores a character the code page lacks as "?"; the command line is
// told beforehand.
void TestExchange::charactersTheCatalogueCannotHold()
{
    const QString file = m_folders->file(QStringLiteral("marks.json"));
    // The check mark and the approximately-equal sign are not in the code page, while the euro
    // sign is.
    writeBytes(file, jsonOf(R"({"name": "Check ✓", "equation": "a ≈ b"}, {"name": "Euro €"})"));
    const Run asked = importWith({file});
    QCOMPARE(asked.status, ExitLeftOut);
    QVERIFY2(asked.out.contains(QStringLiteral("left out  \"Check ✓\": the catalogue cannot hold "
                                               "these characters: ✓ ≈")),
             qPrintable(asked.out));
    // Only "Euro €" is stored, in title 1, while the other entry is left out.
    QCOMPARE(readBytes(m_folders->dataFile()), recordBytes(QStringLiteral("Euro €"), {}, {}, {}));

    // Empties the catalogue first. Otherwise "Euro €", with its empty equation, would match title
    // 1 and be left out as a repeat.
    writeBytes(m_folders->dataFile(), {});
    const Run saved = importWith({file, QStringLiteral("--save-with-question-marks")});
    QCOMPARE(saved.status, ExitDone);
    // Each character the code page lacks becomes one "?" in the stored field.
    QVERIFY(saved.out.contains(QStringLiteral("(saved with \"?\" for: ✓ ≈)")));
    QCOMPARE(readBytes(m_folders->dataFile()),
             recordBytes(QStringLiteral("Check ?"), QStringLiteral("a ? b"), {}, {}) +
                 recordBytes(QStringLiteral("Euro €"), {}, {}, {}));
}

// An import on a fresh account sets the data folder up as the program's first start does.
void TestExchange::importSetsTheDataFolderUp()
{
    const QString folder = QFileInfo(m_folders->dataFile()).path();
    // Removes the whole data folder to simulate an account that has never run the program.
    QVERIFY(QDir(folder).removeRecursively());
    const QString file = m_folders->file(QStringLiteral("one.csv"));
    writeBytes(file, "name\r\nOhm\r\n");
    QCOMPARE(importWith({QStringLiteral("--dry-run"), file}).status, ExitDone);
    // A dry run must not create the folder.
    QVERIFY(!QDir(folder).exists());
    QCOMPARE(importWith({file}).status, ExitDone);
    // A real import creates the folder with this second file beside the data file.
    QVERIFY(QFile::exists(folder + QStringLiteral("/Mox.txt")));
    QCOMPARE(readBytes(m_folders->dataFile()), recordBytes(QStringLiteral("Ohm"), {}, {}, {}));
}

void TestExchange::dryRunChangesNothing()
{
    const QString file = m_folders->file(QStringLiteral("two.json"));
    writeBytes(file, jsonOf(R"({"name": "A"}, {"equation": "nameless"})"));
    const Run r = importWith({QStringLiteral("--dry-run"), file});
    // A dry run still reports left-out entries through its exit status.
    QCOMPARE(r.status, ExitLeftOut);
    QVERIFY2(r.out.contains(QStringLiteral("would add \"A\" to title 1")), qPrintable(r.out));
    QVERIFY(r.out.contains(QStringLiteral("left out  entry 2: it has no name")));
    QVERIFY(r.out.contains(QStringLiteral("Would add 1 of 2 entries, 1 left out")));
    // No data file existed before, and the dry run does not create one.
    QVERIFY(!QFile::exists(m_folders->dataFile()));
}

// An entry whose name and equation are already in the catalogue, or come earlier in the file, is
// left out as the editor would ask about it; the same name with another equation is added.
void TestExchange::theSameEntryIsLeftOut()
{
    const QByteArray before = recordBytes(QStringLiteral("Ohm"), QStringLiteral("V = I R"),
                                          QStringLiteral("V = voltage"), QStringLiteral("old"));
    writeBytes(m_folders->dataFile(), before);
    const QString file = m_folders->file(QStringLiteral("same.json"));
    // Entry 1 repeats title 1 and differs only in its description, which is not compared. Entry 2
    // keeps the name with a new equation. Entry 4 repeats entry 3.
    writeBytes(file, jsonOf(R"({"name": "Ohm", "equation": "V = I R", "description": "new"},
                               {"name": "Ohm", "equation": "I = V/R"},
                               {"name": "Power", "equation": "P = V I"},
                               {"name": "Power", "equation": "P = V I"})"));
    // The dry run goes first, so its messages are checked against the untouched catalogue before
    // the real run changes it.
    for (const bool dryRun : {true, false}) {
        const Run r =
            importWith(dryRun ? QStringList{QStringLiteral("--dry-run"), file} : QStringList{file});
        QCOMPARE(r.status, ExitLeftOut);
        QVERIFY2(r.out.contains(QStringLiteral("left out  \"Ohm\": the same name and equation are "
                                               "already in the catalogue (title 1)")),
                 qPrintable(r.out));
        // Entry 3 would take title 3, because entry 2 takes title 2.
        QVERIFY2(r.out.contains(QStringLiteral("left out  \"Power\": the same name and equation "
                                               "come earlier in the file (for title 3)")),
                 qPrintable(r.out));
        QVERIFY(r.out.contains(QStringLiteral("2 of 4 entries, 2 left out")));
        if (dryRun)
            QCOMPARE(readBytes(m_folders->dataFile()), before);
    }
    QCOMPARE(readBytes(m_folders->dataFile()),
             before + recordBytes(QStringLiteral("Ohm"), QStringLiteral("I = V/R"), {}, {}) +
                 recordBytes(QStringLiteral("Power"), QStringLiteral("P = V I"), {}, {}));
}

void TestExchange::badFilesChangeNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");

    // Fixtures are read while the data is built. A missing fixture yields the "(missing)" marker
    // instead of an empty file.
    const auto file = [](const char *n) { return readBytes(fixture(n)); };
    const auto row = [&](const char *n, int status, const char *message) {
        // The row name is also the file name written, so its extension picks the reader.
        QTest::newRow(n) << QString::fromLatin1(n) << file(n) << status
                         << QString::fromUtf8(message);
    };
    row("truncated.json", ExitUnusable, "The JSON stops short");
    row("version-2.json", ExitUnusable,
        "version 2 of the catalogue's JSON; this program reads "
        "version 1");
    row("no-version.json", ExitUnusable, "has no \"version\"");
    row("entries-not-list.json", ExitUnusable, "\"entries\" must be a list");
    row("name-not-text.json", ExitUnusable, "Entry 1: \"name\" must be text");
    row("utf16.json", ExitUnusable, "UTF-16");
    row("utf16-no-mark.csv", ExitUnusable, "UTF-16");
    row("latin1.csv", ExitUnusable, "not UTF-8");
    row("control-character.csv", ExitUnusable, "control character U+0007 at line 2, column 4");
    row("stray-quote.csv", ExitUnusable, "line 2, column 9 a quote stands inside a field");
    row("after-closing-quote.csv", ExitUnusable,
        "line 2, column 6 the text goes on after a "
        "closing quote");
    row("unclosed-quote.csv", ExitUnusable, "begins at line 2, column 1 is never closed");
    row("short-row.csv", ExitUnusable,
        "on line 2 cannot be read: it has 2 fields and the header 3");
    row("no-header.csv", ExitUnusable, "must name the columns");

    QByteArray many = "name\r\n";
    for (int i = 0; i < 10000; ++i)
        many += "E" + QByteArray::number(i) + "\r\n";
    // The catalogue built in the test has 2 records, so 13 titles are free. Ten thousand entries
    // refuse the whole file as left out, not as unusable.
    QTest::newRow("10,000 entries") << QStringLiteral("many.csv") << many << int(ExitLeftOut)
                                    << QStringLiteral("10000 entries and the catalogue has 13 free "
                                                      "titles");
    // About 1,000,000 bytes stay under the 1024 KB limit (1,048,576 bytes), so the file is read
    // and the entry fails the name length rule.
    QTest::newRow("a field of 1 MB")
        << QStringLiteral("wide.json") << jsonOf("{\"name\": \"" + QByteArray(1000000, 'w') + "\"}")
        << int(ExitLeftOut) << QStringLiteral("the name takes 1000000 characters");
    // Over 2,000,000 bytes passes the size limit, so the file is refused before it is parsed.
    QTest::newRow("a file of 2 MB")
        << QStringLiteral("huge.csv") << "name\r\n" + QByteArray(2000000, 'w') + "\r\n"
        << int(ExitUnusable) << QStringLiteral("larger than 1024 KB");
    QTest::newRow("empty") << QStringLiteral("empty.csv") << QByteArray() << int(ExitUnusable)
                           << QStringLiteral("The file is empty");
}

void TestExchange::badFilesChangeNothing()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(int, status);
    QFETCH(QString, message);
    const QByteArray catalogue =
        recordBytes(QStringLiteral("One"), QStringLiteral("a = 1"), {}, {}) +
        recordBytes(QStringLiteral("Two"), QStringLiteral("b = 2"), {}, {});
    writeBytes(m_folders->dataFile(), catalogue);
    const QString file = m_folders->file(name);
    writeBytes(file, bytes);
    const Run r = importWith({file});
    QCOMPARE(r.status, status);
    // Depending on the case, the message can come on either stream, so both are searched together.
    QVERIFY2((r.err + r.out).contains(message), qPrintable(r.err + r.out));
    QCOMPARE(readBytes(m_folders->dataFile()), catalogue);
}

void TestExchange::exportChoosesEntriesAndFormat()
{
    // Title 2 is empty and is skipped when all entries are exported.
    writeBytes(m_folders->dataFile(),
               recordBytes(QStringLiteral("One"), QStringLiteral("a = 1"), {}, {}) +
                   QByteArray(212, '\0') +
                   recordBytes(QStringLiteral("Three"), QStringLiteral("c = 3"), {}, {}));
    // With no file named, the export goes to the output stream, with CRLF line ends and each
    // entry's title in the slot column.
    const Run all = exportWith({QStringLiteral("--format"), QStringLiteral("csv")});
    QCOMPARE(all.status, ExitDone);
    QCOMPARE(all.out, QStringLiteral("name,equation,variables,description,slot\r\n"
                                     "One,a = 1,,,1\r\nThree,c = 3,,,3\r\n"));
    // Both options also accept the "=" form. Variables are written as a JSON array of lines, empty
    // here.
    const Run one = exportWith({QStringLiteral("--entries=3"), QStringLiteral("--format=json")});
    QCOMPARE(one.out, QStringLiteral("{\n  \"version\": 1,\n  \"entries\": [\n    {\n"
                                     "      \"name\": \"Three\",\n      \"equation\": \"c = 3\",\n"
                                     "      \"variables\": [],\n      \"description\": \"\",\n"
                                     "      \"slot\": 3\n    }\n  ]\n}\n"));
    const Run empty = exportWith({QStringLiteral("--entries"), QStringLiteral("2"),
                                  QStringLiteral("--format"), QStringLiteral("md")});
    // Choosing only an empty title is an error, not an empty export.
    QCOMPARE(empty.status, ExitUnusable);
    QCOMPARE(empty.err, QStringLiteral("Title 2 holds no entry.\n"));

    const QByteArray catalogue = readBytes(m_folders->dataFile());
    // The ".." path still resolves to the data file and must be refused, so paths are compared
    // after resolving.
    const Run over = exportWith(
        {QStringLiteral("--format"), QStringLiteral("json"),
         QFileInfo(m_folders->dataFile()).path() + QStringLiteral("/../Vontrel/evate.txt")});
    QCOMPARE(over.status, ExitUnusable);
    QVERIFY(over.err.contains(QStringLiteral("is the catalogue's data file")));
    QCOMPARE(readBytes(m_folders->dataFile()), catalogue);

    // The extension is matched regardless of case, so ".TEX" chooses LaTeX. The description cell
    // stays empty.
    const QString tex = m_folders->file(QStringLiteral("report.TEX"));
    QCOMPARE(exportWith({tex}).status, ExitDone);
    QVERIFY(readBytes(tex).contains("One & \\(a = 1\\) &  \\\\\n"));
}

void TestExchange::commandLineMistakes_data()
{
    QTest::addColumn<bool>("importing");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("export: no format")
        << false << QStringList{} << QStringLiteral("Say the format with --format");
    QTest::newRow("export: unknown extension")
        << false << QStringList{QStringLiteral("x.txt")} << QStringLiteral("has no extension");
    QTest::newRow("export: unknown format")
        << false << QStringList{QStringLiteral("--format"), QStringLiteral("xml")}
        << QStringLiteral("Unknown format \"xml\"");
    QTest::newRow("export: pdf to the terminal")
        << false << QStringList{QStringLiteral("--format"), QStringLiteral("pdf")}
        << QStringLiteral("A PDF needs a file");
    QTest::newRow("export: format without value")
        << false << QStringList{QStringLiteral("--format")}
        << QStringLiteral("--format needs a value");
    // --dry-run is accepted only by import.
    QTest::newRow("export: dry run") << false << QStringList{QStringLiteral("--dry-run")}
                                     << QStringLiteral("Unknown option --dry-run");
    QTest::newRow("import: no file") << true << QStringList{} << QStringLiteral("Name the file");
    QTest::newRow("import: two files")
        << true << QStringList{QStringLiteral("a.json"), QStringLiteral("b.json")}
        << QStringLiteral("one too many");
    QTest::newRow("import: markdown") << true << QStringList{QStringLiteral("a.md")}
                                      << QStringLiteral("Only JSON and CSV files can be imported");
    QTest::newRow("import: missing file")
        << true << QStringList{QStringLiteral("missing.json")} << QStringLiteral("cannot be read");
    // colleague.csv holds two entries, so "2-3" runs past the end.
    QTest::newRow("import: entries past the end")
        << true
        << QStringList{QStringLiteral(EXCHANGE_FIXTURES "/colleague.csv"),
                       QStringLiteral("--entries"), QStringLiteral("2-3")}
        << QStringLiteral("numbers from 1 to 2");
}

void TestExchange::commandLineMistakes()
{
    QFETCH(bool, importing);
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const Run r = importing ? importWith(args) : exportWith(args);
    QCOMPARE(r.status, ExitUnusable);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    // No mistake writes to the output stream.
    QCOMPARE(r.out, QString());
    // The data file did not exist before, so this shows that no mistake creates it.
    QVERIFY(!QFile::exists(m_folders->dataFile()));
}

void TestExchange::onlyAPdfNeedsTheDisplayLibraries()
{
    // The extension is matched regardless of case.
    QVERIFY(exportNeedsPdf({QStringLiteral("out.PDF")}));
    QVERIFY(exportNeedsPdf(
        {QStringLiteral("--format=pdf"), QStringLiteral("--entries"), QStringLiteral("1")}));
    // An explicit --format overrides the file's extension.
    QVERIFY(!exportNeedsPdf(
        {QStringLiteral("--format"), QStringLiteral("json"), QStringLiteral("out.pdf")}));
    QVERIFY(!exportNeedsPdf({QStringLiteral("out.md")}));
    // An argument list with an unknown option gives false.
    QVERIFY(!exportNeedsPdf({QStringLiteral("--bogus"), QStringLiteral("out.pdf")}));
}

void TestExchange::numberLists_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QList<int>>("numbers"); // empty: refused
    QTest::newRow("one") << QStringLiteral("4") << QList<int>{4};
    QTest::newRow("ranges") << QStringLiteral("1,3-5") << QList<int>{1, 3, 4, 5};
    QTest::newRow("overlapping, out of order") << QStringLiteral("5, 2-3,3") << QList<int>{2, 3, 5};
    QTest::newRow("zero") << QStringLiteral("0") << QList<int>{};
    QTest::newRow("past the last") << QStringLiteral("14-16") << QList<int>{};
    QTest::newRow("backwards") << QStringLiteral("5-3") << QList<int>{};
    QTest::newRow("empty part") << QStringLiteral("1,,2") << QList<int>{};
    QTest::newRow("words") << QStringLiteral("all") << QList<int>{};
    QTest::newRow("huge") << QStringLiteral("1-99999999999") << QList<int>{};
}

void TestExchange::numberLists()
{
    QFETCH(QString, list);
    QFETCH(QList<int>, numbers);
    QString error;
    // The second argument is the highest number allowed. Results are sorted with duplicates
    // removed, and spaces after commas are accepted.
    const std::optional<QList<int>> read = numberList(list, 15, error);
    QCOMPARE(read.value_or(QList<int>{}), numbers);
    // An error is set exactly when the list is refused.
    QCOMPARE(error.isEmpty(), !numbers.isEmpty());
}

void TestExchange::reportFormats()
{
    // The slot comes first in the braced list, followed by name, equation, variables and
    // description.
    const Entries entries{{1, QStringLiteral("Or | and *stars*"), QStringLiteral("y = a|b`c"),
                           QStringLiteral("a = one\nb = two"), QStringLiteral("50% & <b>")}};
    // In the table, pipes, stars, "&" and "<" are escaped. The backtick forces a double-backtick
    // code span, inside which the pipe is still escaped. Variables lines are joined by <br>, and
    // the title column is right-aligned.
    QCOMPARE(QString::fromUtf8(exchange::writeMarkdownTable(entries)),
             QStringLiteral("| Title | Name | Equation | Variables | Description |\n"
                            "|---:|---|---|---|---|\n"
                            "| 1 | Or \\| and \\*stars\\* | ``y = a\\|b`c`` | a = one<br>b = two | "
                            "50% \\& \\<b\\> |\n"));
    // In the list form, the pipe in the code span is left as it is, and each variables line
    // becomes a nested item.
    QCOMPARE(QString::fromUtf8(exchange::writeMarkdownList(entries)),
             QStringLiteral("- **Or \\| and \\*stars\\***: ``y = a|b`c`` — 50% \\& \\<b\\>\n"
                            "  - a = one\n  - b = two\n"));
    // LaTeX leaves "|", "*" and "<" as they are but escapes "%" and "&". A backtick in math
    // becomes \text.
    QVERIFY(exchange::writeLatex(entries).contains(
        "Or | and *stars* & \\(y = a|b\\text{`}c\\) & 50\\% \\& <b> \\\\\n"));
}

void TestExchange::latexMath_data()
{
    QTest::addColumn<QString>("equation");
    QTest::addColumn<QString>("math");
    QTest::newRow("product") << QStringLiteral("F = m*a") << QStringLiteral("F = m\\cdot a");
    QTest::newRow("power") << QStringLiteral("E=m*c^2") << QStringLiteral("E=m\\cdot c^{2}");
    QTest::newRow("root") << QStringLiteral("v = sqrt(2*E/m)")
                          << QStringLiteral("v = \\sqrt{2\\cdot E/m}");
    QTest::newRow("group power") << QStringLiteral("x^(n+1)") << QStringLiteral("x^{n+1}");
    QTest::newRow("negative power") << QStringLiteral("t^-1") << QStringLiteral("t^{-1}");
    QTest::newRow("greek and subscript") << QStringLiteral("omega = 2*pi*f_0")
                                         << QStringLiteral("\\omega = 2\\cdot \\pi\\cdot f_{0}");
    QTest::newRow("long names") << QStringLiteral("v_max = dist")
                                << QStringLiteral("v_{\\mathrm{max}} = \\mathit{dist}");
    QTest::newRow("exponent") << QStringLiteral("G = 6.674e-11")
                              << QStringLiteral("G = 6.674\\times 10^{-11}");
    QTest::newRow("functions") << QStringLiteral("y = sin(x)") << QStringLiteral("y = \\sin (x)");
    QTest::newRow("comparisons") << QStringLiteral("a <= b != c")
                                 << QStringLiteral("a \\le  b \\ne  c");
    // When brackets do not balance, sqrt is written as a plain italic name and "^" as a literal
    // hat, with no grouping.
    QTest::newRow("unbalanced") << QStringLiteral("sqrt(x^(2")
                                << QStringLiteral("\\mathit{sqrt}(x\\hat{}(2");
    QTest::newRow("dangling power") << QStringLiteral("x^") << QStringLiteral("x\\hat{}");
    QTest::newRow("specials") << QStringLiteral("a{b}#$%&~\\")
                              << QStringLiteral("a\\{b\\}\\#\\$\\%\\&\\sim \\backslash ");
    QTest::newRow("code page symbols") << QStringLiteral("A = µ·r² ± 5°")
                                       << QStringLiteral("A = \\mu \\cdot r^{2} \\pm  5^{\\circ}");
}

void TestExchange::latexMath()
{
    QFETCH(QString, equation);
    QFETCH(QString, math);
    QCOMPARE(exchange::latexMath(equation), math);
}

// Runs the tests with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestExchange)
#include "test_exchange.moc"
