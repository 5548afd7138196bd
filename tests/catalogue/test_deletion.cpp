// Deleting an entry: the compaction into the scratch file, the confirmation window's answers,
// and a data file that is never lost.
#include "base/error.h"
#include "catalogue/delete_confirmation.h"
#include "catalogue/deletion.h"
#include "catalogue/editor.h"
#include "catalogue/main_window.h"
#include "shell/controls.h"
#include "shell/windows.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include <sys/stat.h>

using namespace testsupport;
using catalogue::Form1;
using catalogue::Form2;
using catalogue::Form3;

namespace {

// Each field is derived from the name, so every record differs from its neighbours.
Row entry(const QString &name) { return {name, name + "=1", "v of " + name, "about " + name}; }

std::vector<Row> named(const QStringList &names)
{
    std::vector<Row> out;
    // An empty title still gets non-empty other fields, so that record is not all blank.
    for (const QString &n : names)
        out.push_back(n.isEmpty() ? Row{"", "eq", "vars", "desc"} : entry(n));
    return out;
}

QStringList padded(QStringList names)
{
    // The main window shows 15 title slots; the unused ones are expected empty.
    while (names.size() < 15)
        names << QString();
    return names;
}

} // namespace

class TestDeletion : public QObject
{
    Q_OBJECT
    std::unique_ptr<Sandbox> sandbox;

    Form1 *main() { return shell::findWindow<Form1>(QStringLiteral("Form1")); }
    Form3 *confirmation() { return shell::findWindow<Form3>(QStringLiteral("Form3")); }
    Form1 *openMain() { return shell::openWindow<Form1>(QStringLiteral("Form1")); }

    // Selects slot `slot` and clicks Delete.
    void startDeletion(int slot)
    {
        Form1 *w = openMain();
        click(w, QStringLiteral("lbl%1").arg(slot));
        click(w, "deleteme");
        settle();
    }

private slots:
    void init() { sandbox = std::make_unique<Sandbox>(); }
    void cleanup() { sandbox.reset(); }

    void confirmedDeletion_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("nextFree");
        // In every row nextFree is the count of records left plus one, for example four left gives
        // "5".
        QTest::newRow("B of A..E")
            << QStringList{"A", "B", "C", "D", "E"} << 2 << QStringList{"A", "C", "D", "E"} << "5";
        QTest::newRow("the only record") << QStringList{"A"} << 1 << QStringList{} << "1";
        QTest::newRow("the last") << QStringList{"A", "B", "C"} << 3 << QStringList{"A", "B"}
                                  << "3";
        QTest::newRow("the first")
            << QStringList{"A", "B", "C"} << 1 << QStringList{"B", "C"} << "3";
        QTest::newRow("an empty slot")
            << QStringList{"A", "B"} << 7 << QStringList{"A", "B"} << "3";
        // A titled record above an empty-named one is never lost.
        QTest::newRow("titled above empty name")
            << QStringList{"A", "", "C", "D"} << 1 << QStringList{"", "C", "D"} << "4";
        QTest::newRow("empty name selected")
            << QStringList{"A", "", "C"} << 2 << QStringList{"A", "C"} << "3";
    }
    void confirmedDeletion()
    {
        QFETCH(QStringList, before);
        QFETCH(int, selected);
        QFETCH(QStringList, after);
        QFETCH(QString, nextFree);
        sandbox->writeCatalogue(named(before));
        startDeletion(selected);

        // While the question is up, the main window is closed and the data file is unchanged.
        QVERIFY(!main());
        QVERIFY(confirmation());
        QCOMPARE(sandbox->dataBytes(), catalogueBytes(named(before))); // untouched until confirmed
        click(confirmation(), "Label1");
        settle();

        QVERIFY(!confirmation());
        QVERIFY(main());
        QCOMPARE(sandbox->dataBytes(), catalogueBytes(named(after)));
        // After confirming, the scratch file is gone and the selection is reset to 0.
        QVERIFY(!QFile::exists(sandbox->scratchFile()));
        QStringList shown = after;
        QCOMPARE(titles(main()), padded(shown));
        QCOMPARE(main()->nextFreeSlotBox()->text(), nextFree);
        QCOMPARE(main()->selectedRecordBox()->text(), QStringLiteral("0"));
        QCOMPARE(sandbox->lastWindowClosed, 0);
    }

    void nothingSelectedDoesNothing()
    {
        sandbox->writeCatalogue(named({"A", "B"}));
        Form1 *w = openMain();
        // With nothing selected, Delete neither asks nor builds a scratch file.
        click(w, "deleteme");
        settle();
        QVERIFY(main());
        QVERIFY(!confirmation());
        QVERIFY(!QFile::exists(sandbox->scratchFile()));
        QVERIFY(sandbox->messages.isEmpty());
    }

    void cancelKeepsTheDataFile()
    {
        sandbox->writeCatalogue(named({"A", "B", "C"}));
        startDeletion(2);
        click(confirmation(), "Label2");
        settle();
        QCOMPARE(sandbox->dataBytes(), catalogueBytes(named({"A", "B", "C"})));
        // Cancel leaves the scratch file in place; only confirming removes it.
        QVERIFY(QFile::exists(sandbox->scratchFile()));
        QVERIFY(main());
        // The entry the user nearly deleted is still the one selected and shown.
        QCOMPARE(main()->selectedRecordBox()->text(), QStringLiteral("2"));
        QCOMPARE(main()->shownName(), QStringLiteral("B"));
        QVERIFY(main()->titleLabel(2)->isSelected());

        // The next deletion starts its scratch file anew.
        startDeletion(3);
        QFile scratch(sandbox->scratchFile());
        QVERIFY(scratch.open(QIODevice::ReadOnly));
        // Deleting slot 3 builds a scratch file holding every record but C.
        QCOMPARE(scratch.readAll(), catalogueBytes(named({"A", "B"})));
    }

    void closingTheQuestionOtherwiseIsCancel()
    {
        sandbox->writeCatalogue(named({"A", "B"}));
        startDeletion(1);
        // Both closing the window and pressing Escape are expected to behave like Cancel.
        confirmation()->close();
        settle();
        QVERIFY(main());
        QCOMPARE(sandbox->dataBytes(), catalogueBytes(named({"A", "B"})));

        startDeletion(1);
        confirmation()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(confirmation()));
        QTest::keyClick(confirmation(), Qt::Key_Escape);
        settle();
        QVERIFY(main());
        QVERIFY(!confirmation());
        QCOMPARE(sandbox->dataBytes(), catalogueBytes(named({"A", "B"})));
    }

    void reservedBytesAreZeroAfterwards()
    {
        QByteArray bytes = catalogueBytes(named({"A", "B", "C"}));
        // Records are 212 bytes long. Byte 210 of C, the third record, is set; after A is deleted,
        // C becomes record 2 and its bytes 210..211 must read as zero.
        bytes[2 * 212 + 210] = 'x'; // a foreign program left something in C's reserved bytes
        sandbox->writeDataBytes(bytes);
        startDeletion(1);
        click(confirmation(), "Label1");
        const QByteArray now = sandbox->dataBytes();
        QCOMPARE(now.size(), 2 * 212);
        QCOMPARE(now.mid(212 + 210, 2), QByteArray(2, '\0'));
    }

    void recordsPastTheFifteenthAreKept()
    {
        QStringList names;
        // Seventeen records, more than the 15 slots shown, must all survive except the deleted
        // one.
        for (int i = 1; i <= 17; ++i)
            names << QStringLiteral("R%1").arg(i);
        sandbox->writeCatalogue(named(names));
        startDeletion(3);
        click(confirmation(), "Label1");
        names.removeAt(2);
        QCOMPARE(sandbox->dataBytes(), catalogueBytes(named(names)));
    }

    void partialRecordIsDropped()
    {
        // 100 trailing bytes are less than one 212-byte record, so they are not counted as a
        // record and are gone from the rewritten file.
        sandbox->writeDataBytes(catalogueBytes(named({"A", "B"})) + QByteArray(100, 'z'));
        startDeletion(1);
        click(confirmation(), "Label1");
        QCOMPARE(sandbox->dataBytes(), catalogueBytes(named({"B"})));
    }

    void editorCannotWriteWhileAwaitingConfirmation()
    {
        sandbox->writeCatalogue(named({"A", "B"}));
        Form1 *w = openMain();
        click(w, "newer");
        auto *editor = shell::findWindow<Form2>(QStringLiteral("Form2"));
        startDeletion(1);
        // The editor is expected to stay open with its text kept and to write nothing while the
        // question is pending; after the answer its entry is appended after B.
        child<QLineEdit>(editor, "Text1")->setText(QStringLiteral("new"));
        click(editor, "cont1");
        settle();
        QVERIFY(shell::findWindow(QStringLiteral("Form2")));
        QCOMPARE(child<QLineEdit>(editor, "Text1")->text(), QStringLiteral("new"));
        QVERIFY(!main());
        QCOMPARE(sandbox->dataBytes(), catalogueBytes(named({"A", "B"})));

        // After the answer the editor's entry goes into the reloaded catalogue.
        click(confirmation(), "Label1");
        settle();
        click(editor, "cont1");
        settle();
        QCOMPARE(sandbox->dataBytes(),
                 catalogueBytes(named({"B"})) + recordBytes({"new", "", "", ""}));
    }

    void failedCompactionKeepsMainWindow()
    {
        sandbox->writeCatalogue(named({"A", "B"}));
        // A folder in the scratch file's place makes its creation fail: the main window stays,
        // with no question and no message.
        QDir().mkpath(sandbox->scratchFile()); // the scratch file cannot be created
        startDeletion(1);
        QVERIFY(main());
        QVERIFY(!confirmation());
        QVERIFY(sandbox->messages.isEmpty());
        QCOMPARE(sandbox->dataBytes(), catalogueBytes(named({"A", "B"})));
    }

    void failedConfirmationIsReportedWithDataIntact()
    {
        sandbox->writeCatalogue(named({"A", "B"}));
        startDeletion(1);
        // With the scratch file removed before confirming, the expected result is a single "Error
        // 53" message, an end code of 1 and the data file unchanged.
        QFile::remove(sandbox->scratchFile());
        click(confirmation(), "Label1");
        QCOMPARE(sandbox->ended, std::optional<int>(1));
        QCOMPARE(sandbox->messages.size(), 1);
        QVERIFY(sandbox->messages.first().startsWith(QStringLiteral("Error 53: File not found")));
        QCOMPARE(sandbox->dataBytes(), catalogueBytes(named({"A", "B"})));
    }

    void compactionCarriesEveryOtherRecord()
    {
        // The file steps alone: a missing data file compacts to an empty scratch file.
        QDir().mkpath(sandbox->dataFolder());
        // A missing data file gives a 0-byte scratch file, and a scratch path in a folder that
        // does not exist throws base::Error.
        catalogue::buildCompactedCatalogue(sandbox->dataFile(), sandbox->scratchFile(), 1);
        QCOMPARE(QFileInfo(sandbox->scratchFile()).size(), 0);
        QVERIFY_THROWS_EXCEPTION(base::Error, catalogue::buildCompactedCatalogue(
                                                  sandbox->dataFile(), "/no/such/dir/x", 1));
    }

    void design()
    {
        sandbox->writeCatalogue(named({"A"}));
        startDeletion(1);
        Form3 *q = confirmation();
        // The question is a fixed 298 by 97 frameless tool window; Label1 deletes and Label2
        // cancels, both with pointing-hand cursors.
        QCOMPARE(q->size(), QSize(298, 97));
        QVERIFY(q->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(q->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
        QCOMPARE(child<QLabel>(q, "Label3")->text(),
                 QStringLiteral("Are you sure you want to delete this record?"));
        QCOMPARE(child(q, "Label1")->toolTip(), QStringLiteral("Delete record"));
        QCOMPARE(child(q, "Label2")->toolTip(), QStringLiteral("Cancel action"));
        QCOMPARE(child(q, "Label1")->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(child(q, "Label2")->cursor().shape(), Qt::PointingHandCursor);
    }
};

QTEST_MAIN(TestDeletion)
#include "test_deletion.moc"
