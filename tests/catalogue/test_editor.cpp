// The add/edit dialog: adding at the next free slot, writing back over the selected record, the
// cut to the field widths, the variables limit, modes, Cancel, the Retrieve menu and failures.
#include "catalogue/editor.h"
#include "catalogue/main_window.h"
#include "shell/chrome.h"
#include "shell/controls.h"
#include "shell/windows.h"
#include "support/test_support.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

using namespace testsupport;
using catalogue::Form1;
using catalogue::Form2;

namespace {

// Sets the editor's four boxes through setText and setPlainText, so each box's own limit and notes
// apply just as they would to typed text. The name goes to Text1, the equation to Text2, the
// variables to the plain-text box Text3 (line breaks kept) and the description to Text6.
void fill(Form2 *editor, const Row &row)
{
    child<QLineEdit>(editor, "Text1")->setText(row.name);
    child<QLineEdit>(editor, "Text2")->setText(row.equation);
    child<QPlainTextEdit>(editor, "Text3")->setPlainText(row.variables);
    child<QLineEdit>(editor, "Text6")->setText(row.description);
}

} // namespace

// Drives the real Form1 and Form2 widgets against a sandboxed data file, then compares the file
// byte for byte with catalogueBytes and recordBytes built from the expected rows.
class TestEditor : public QObject
{
    Q_OBJECT
    std::unique_ptr<Sandbox> sandbox;

    // Opens the main window, and is called again after a close to get a fresh one that reads the
    // data file anew.
    Form1 *main() { return shell::openWindow<Form1>(QStringLiteral("Form1")); }
    // Returns null when no editor is open, which is how the tests check that Continue or Cancel
    // closed the dialog.
    Form2 *editor() { return shell::findWindow<Form2>(QStringLiteral("Form2")); }
    // Clicks New ("newer") on the main window, opening that window first if needed, and returns
    // the editor New opened.
    Form2 *openEditor()
    {
        click(main(), "newer");
        return editor();
    }

private slots:
    // Qt Test calls init before each test function, so every test starts from a new sandbox and
    // its own data file.
    void init() { sandbox = std::make_unique<Sandbox>(); }
    // Destroying the sandbox after each test keeps one test's data file and answers from reaching
    // the next.
    void cleanup() { sandbox.reset(); }

    // With two stored records the first free slot is 3, so the entry is written there and the free
    // slot moves to 4.
    void addWritesAtTheNextFreeSlot()
    {
        sandbox->writeCatalogue(numberedRows(2));
        Form1 *w = main();
        Form2 *e = openEditor();
        // New opens the dialog in add mode, so Continue appends a record.
        QVERIFY(!e->inEditMode());
        const Row entry{"Speed", "v=d/t", "d = distance\nt = time", "uniform motion"};
        fill(e, entry);
        click(e, "cont1");
        settle();

        QVERIFY(!editor());
        // The new record's bytes follow the two old records unchanged, so the add appends and
        // rewrites nothing before it.
        QCOMPARE(sandbox->dataBytes(), catalogueBytes(numberedRows(2)) + recordBytes(entry));
        QCOMPARE(w->titleLabel(3)->caption(), QStringLiteral("Speed"));
        // Next free slot is 2 stored + 1 added + 1 = 4, and the new title 3 becomes the selected
        // record.
        QCOMPARE(w->nextFreeSlotBox()->text(), QStringLiteral("4"));
        QCOMPARE(w->selectedRecordBox()->text(), QStringLiteral("3"));
        QCOMPARE(w->shownVariables(), QStringLiteral("d = distance\nt = time"));

        // The entry survives a restart.
        w->close();
        settle();
        // A new main window reads the file again, so what it shows comes from disk, not from the
        // old window's memory.
        w = main();
        click(w, "lbl3");
        QCOMPARE(w->shownName(), entry.name);
        QCOMPARE(w->shownEquation(), entry.equation);
        QCOMPARE(w->shownVariables(), entry.variables);
        QCOMPARE(w->shownDescription(), entry.description);
    }

    // Title 5 chosen and then Label3 opens the editor in edit mode, loaded with record 5. The add
    // button cont1 is hidden, and cont2 sits at x 304.
    void editWritesBackOverTheSelectedRecord()
    {
        sandbox->writeCatalogue(numberedRows(6));
        Form1 *w = main();
        click(w, "lbl5");
        click(w, "Label3");
        Form2 *e = editor();
        QVERIFY(e->inEditMode());
        QVERIFY(child(e, "cont1")->isHidden());
        QCOMPARE(child(e, "cont2")->x(), 304);
        QCOMPARE(child<QLineEdit>(e, "Text1")->text(), QStringLiteral("Name 5"));
        QCOMPARE(child<QPlainTextEdit>(e, "Text3")->toPlainText(), QStringLiteral("v5"));
        child<QLineEdit>(e, "Text6")->setText(QStringLiteral("changed"));
        click(e, "cont2");
        QCOMPARE(e->LastRecord, 5); // read before the closed dialog is discarded
        settle();

        // Index 4 is record 5. Only its description changes, so the file keeps its length and
        // every other record's bytes.
        std::vector<Row> expected = numberedRows(6);
        expected[4].description = QStringLiteral("changed");
        QCOMPARE(sandbox->dataBytes(), catalogueBytes(expected));
        // Writing back adds nothing, so the next free slot stays at 6 + 1 = 7.
        QCOMPARE(w->nextFreeSlotBox()->text(), QStringLiteral("7"));
        QCOMPARE(w->selectedRecordBox()->text(), QStringLiteral("5"));
    }

    // Each row names the box, the field's length in characters, and the word used for the field in
    // the note: 50 for name and equation, 30 for description.
    void boxesHoldNoMoreThanTheirFields_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("field");
        QTest::newRow("name") << "Text1" << 50 << "name";
        QTest::newRow("equation") << "Text2" << 50 << "equation";
        QTest::newRow("description") << "Text6" << 30 << "description";
    }
    void boxesHoldNoMoreThanTheirFields()
    {
        QFETCH(QString, box);
        QFETCH(int, limit);
        QFETCH(QString, field);
        Form2 *e = openEditor();
        auto *edit = child<QLineEdit>(e, box);
        auto *note = child<QLabel>(e, "charNote");
        // Counts the box's refused signal, which is emitted once for each refused input.
        QSignalSpy refused(edit, SIGNAL(refused(QString, bool)));

        // Typed: the character past the field is refused, and the note says why.
        edit->setFocus();
        edit->insert(QString(limit, u'é')); // as typed: each goes in through the box's rule
        // Exactly limit characters fit, e.g. 50 for the name, so nothing has been refused yet.
        QCOMPARE(refused.count(), 0);
        // One character past the limit is dropped whole: the text stays at limit characters and
        // one refusal is counted.
        QTest::keyClick(edit, 'x');
        QCOMPARE(edit->text(), QString(limit, u'é'));
        QCOMPARE(refused.count(), 1);
        QCOMPARE(note->text(),
                 QStringLiteral("The %1 holds at most %2 characters.").arg(field).arg(limit));
        // The note is also given to the box as its accessible description.
        QCOMPARE(edit->accessibleDescription(), note->text());

        // Pasted: what fits goes in, and the note names what was left out. A letter and its
        // combining accent are one character of the field.
        edit->clear();
        // Clearing the box also clears the note.
        QVERIFY(note->text().isEmpty());
        // For the name, 48 'a' plus the 2 places left take the accented letter and "b". The rest,
        // "c d", is named in the note.
        const QString start(limit - 2, u'a');
        QGuiApplication::clipboard()->setText(start + "e\u0301bc d");
        edit->paste();
        QCOMPARE(edit->text(), start + "éb");
        QCOMPARE(note->text(),
                 QStringLiteral("The %1 holds at most %2 characters. Left out: \"c d\"")
                     .arg(field)
                     .arg(limit));
        // Any later edit, here a Backspace, clears the note.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QVERIFY(note->text().isEmpty());

        // A paste of any length: the box keeps the start, the note names the rest by its start
        // and its length.
        edit->clear();
        // 40000 characters pasted: the box keeps the first limit of them. The note's accessible
        // name quotes the first 60 characters left out, with an ellipsis, and their count, e.g.
        // 40000 - 50 = 39950 for the name.
        QGuiApplication::clipboard()->setText(QString(40000, u'z'));
        edit->paste();
        QCOMPARE(edit->text(), QString(limit, u'z'));
        QCOMPARE(note->accessibleName(),
                 QStringLiteral("The %1 holds at most %2 characters. Left out: \"%3…\" (%4 "
                                "characters)")
                     .arg(field)
                     .arg(limit)
                     .arg(QString(60, u'z'))
                     .arg(40000 - limit));

        // A whole new text that is too long keeps its own start, even where its end happens
        // to match the end of the text it replaces.
        edit->setText(QStringLiteral("old o"));
        // fresh holds limit + 4 characters and ends in "o", like the old text. The box keeps limit
        // - 1 'n' and "K", its own start, not a tail lined up with "old o".
        const QString fresh = QString(limit - 1, u'n') + QStringLiteral("Kxyzo");
        edit->setText(fresh);
        QCOMPARE(edit->text(), fresh.left(limit));
        // Pasted in the middle: what stood after the cursor stays after what was put in.
        edit->setText(QStringLiteral("ab"));
        // With "ab" and the cursor after "a", only limit - 2 places are free. So limit - 2 'p' go
        // in and "b" stays last.
        edit->setCursorPosition(1);
        QGuiApplication::clipboard()->setText(QString(limit, u'p'));
        edit->paste();
        QCOMPARE(edit->text(),
                 QStringLiteral("a") + QString(limit - 2, u'p') + QStringLiteral("b"));
    }

    // No catalogue is written first, so the entry lands at title 1 and the file holds just this
    // one record.
    void whatIsShownIsWhatIsStored()
    {
        Form1 *w = main();
        Form2 *e = openEditor();
        // The equation that lost its last term without a word, now cut with a note.
        const QString equation = "y = a0 + a1 x + a2 x^2 + a3 x^3 + a4 x^4 + a5 x^5 + a6 x^6";
        fill(e, {"  Polynomial  ", equation, "x = input", "sixth degree"});
        // fill goes through setText, so the 58-character equation is cut to its first 50 and the
        // note quotes the rest.
        QCOMPARE(child<QLineEdit>(e, "Text2")->text(), equation.left(50));
        QCOMPARE(child<QLabel>(e, "charNote")->text(),
                 QStringLiteral("The equation holds at most 50 characters. Left out: \"%1\"")
                     .arg(equation.mid(50)));
        child<QLineEdit>(e, "Text2")->setText("y = a0 + a1 x");
        click(e, "cont1");
        settle();
        // The name the main window is expected to show, without the spaces that were typed around
        // it.
        const Row stored{"Polynomial", "y = a0 + a1 x", "x = input", "sixth degree"};
        // The file's record is built from the name with its surrounding spaces.
        QCOMPARE(sandbox->dataBytes(),
                 recordBytes({"  Polynomial  ", "y = a0 + a1 x", "x = input", "sixth degree"}));
        // The main window shows the record as the file holds it, not the texts as typed.
        QCOMPARE(w->titleLabel(1)->caption(), stored.name);
        QCOMPARE(w->shownName(), stored.name);
        QCOMPARE(w->shownEquation(), stored.equation);
        QCOMPARE(w->shownVariables(), stored.variables);
        QCOMPARE(w->shownDescription(), stored.description);
    }

    // answers holds true, the reply to the question about characters the catalogue cannot hold.
    // The entry is then saved, and the main window shows "π" as "?" while "²" is kept.
    void charactersTheCodePageLacksAreShownAsStored()
    {
        Form1 *w = main();
        Form2 *e = openEditor();
        sandbox->answers = {true};
        fill(e, {"Circle", "A = π r²", "", ""});
        click(e, "cont1");
        settle();
        QCOMPARE(w->shownEquation(), QStringLiteral("A = ? r²"));
    }

    void unreadableEquationIsNamedThenStoredAsTyped()
    {
        sandbox->writeCatalogue(numberedRows(1));
        Form1 *w = main();
        Form2 *e = openEditor();
        fill(e, {"Force", "F = m *", "", ""});
        // The first Continue writes nothing and keeps the dialog open. It sets one note as the
        // note label's accessible name and as the equation box's description, and it moves focus
        // to the equation box.
        click(e, "cont1");
        QVERIFY(editor());
        QCOMPARE(sandbox->dataBytes(), catalogueBytes(numberedRows(1)));
        const QString note = "Solve cannot read the equation after 'F = m *'. Continue again to "
                             "save it as typed.";
        QCOMPARE(child<QLabel>(e, "charNote")->accessibleName(), note);
        QCOMPARE(child(e, "Text2")->accessibleDescription(), note);
        QCOMPARE(e->focusWidget(), child(e, "Text2"));

        // A changed equation is read again; the same one, continued, is stored as typed.
        child<QLineEdit>(e, "Text2")->setText("F = m a");
        // Any change to the equation clears the note, so the next Continue reads it again.
        QVERIFY(child<QLabel>(e, "charNote")->text().isEmpty());
        child<QLineEdit>(e, "Text2")->setText("F = m *");
        // The restored text counts as a changed equation: the first Continue names it again and
        // writes nothing. Only a second Continue on the same text stores it as typed.
        click(e, "cont1");
        QVERIFY(editor());
        click(e, "cont1");
        settle();
        QVERIFY(!editor());
        QCOMPARE(sandbox->dataBytes(),
                 catalogueBytes(numberedRows(1)) + recordBytes({"Force", "F = m *", "", ""}));
        QCOMPARE(w->shownEquation(), QStringLiteral("F = m *"));
    }

    void theSameEntryAgainIsAskedAbout()
    {
        sandbox->writeCatalogue(numberedRows(2));
        main();
        const QByteArray before = sandbox->dataBytes();
        Form2 *e = openEditor();
        // Name and equation match record 2, with different variables and description, and that is
        // enough for the question naming title 2.
        fill(e, {"Name 2", "E2", "other", "other"});
        // A false answer leaves the dialog open and the file as it was. The next Continue asks
        // again, and true appends the record.
        sandbox->answers = {false};
        click(e, "cont1");
        QCOMPARE(sandbox->questions,
                 QStringList{"\"Name 2\" with this equation is already in the catalogue (title 2). "
                             "Add it again?"});
        QVERIFY(editor());
        QCOMPARE(sandbox->dataBytes(), before);
        sandbox->answers = {true};
        click(e, "cont1");
        settle();
        QVERIFY(!editor());
        QCOMPARE(sandbox->dataBytes(), before + recordBytes({"Name 2", "E2", "other", "other"}));
    }

    void variablesShowTheirRoom()
    {
        Form2 *e = openEditor();
        auto *room = child<QLabel>(e, "varRoom");
        auto *box = child<QPlainTextEdit>(e, "Text3");
        // The variables box holds 80 stored characters, and a line break counts as two.
        QCOMPARE(room->text(), QStringLiteral("80 of 80 left"));
        box->setFocus();
        QTest::keyClicks(box, QString(66, u'a'));
        QTest::keyClick(box, Qt::Key_Return); // a line break takes two
        // 66 letters plus one line break (2) use 68, leaving 80 - 68 = 12.
        QCOMPARE(room->text(), QStringLiteral("12 of 80 left"));
        QTest::keyClicks(box, QString(12, u'b'));
        QCOMPARE(room->text(), QStringLiteral("0 of 80 left"));
        // With 0 left the 'c' is refused, and the note gives the variables limit.
        QTest::keyClick(box, 'c');
        QCOMPARE(child<QLabel>(e, "charNote")->text(),
                 QStringLiteral("The variables box holds at most 80 characters."));
        // The room label is wide enough to show its whole text.
        QVERIFY(room->fontMetrics().horizontalAdvance(room->text()) <= room->width());
    }

    void variablesHoldEightyStoredCharacters_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("pasted");
        // Each row gives the text typed key by key, what typing keeps, and what a single paste
        // keeps.
        QTest::newRow("eighty") << QString(80, u'a') << QString(80, u'a') << QString(80, u'a');
        QTest::newRow("eighty-one") << QString(81, u'a') << QString(80, u'a') << QString(80, u'a');
        // 39 + 2 + 39 = 80 is full. The second line break and the "c" after it are both refused.
        QTest::newRow("line breaks count two")
            << QString(39, u'a') + "\n" + QString(39, u'b') + "\nc"
            << QString(39, u'a') + "\n" + QString(39, u'b')
            << QString(39, u'a') + "\n" + QString(39, u'b');
        // One place left: a line break does not fit, a character does.
        QTest::newRow("break at the edge")
            << QString(79, u'a') + "\nb" << QString(79, u'a') + "b" << QString(79, u'a');
    }
    void variablesHoldEightyStoredCharacters()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(QString, pasted);
        Form2 *e = openEditor();
        auto *box = child<QPlainTextEdit>(e, "Text3");
        box->setFocus();
        // Line breaks go in as Return presses. Every other character in the data is ASCII, so
        // toLatin1 gives its key.
        for (const QChar c : typed) {
            if (c == u'\n')
                QTest::keyClick(box, Qt::Key_Return);
            else
                QTest::keyClick(box, c.toLatin1());
        }
        QCOMPARE(box->toPlainText(), kept);
        box->clear();
        box->insertPlainText(typed); // pasting stops at the limit too
        QCOMPARE(box->toPlainText(), pasted);
    }

    // Fifteen stored records fill the catalogue, so Continue writes nothing and the dialog stays
    // open.
    void fullCatalogueWritesNothing()
    {
        sandbox->writeCatalogue(numberedRows(15));
        Form1 *w = main();
        // The import windows open the editor without New's check.
        Form2 *e = shell::openWindow<Form2>(QStringLiteral("Form2"));
        fill(e, {"sixteenth", "x", "", ""});
        click(e, "cont1");
        settle();
        QVERIFY(editor());
        QCOMPARE(sandbox->dataBytes(), catalogueBytes(numberedRows(15)));
        // With 15 stored the free slot reads 16, one past the last, and title 15 keeps its old
        // name.
        QCOMPARE(w->nextFreeSlotBox()->text(), QStringLiteral("16"));
        QCOMPARE(w->titleLabel(15)->caption(), QStringLiteral("Name 15"));
    }

    void editWithNothingSelectedWritesNothing()
    {
        sandbox->writeCatalogue(numberedRows(2));
        Form1 *w = main();
        // Text is typed in the main window's "bormula" box, but no record is chosen, so cont2 has
        // no record to write back over.
        child<QLineEdit>(w, "bormula")->setText(QStringLiteral("typed"));
        click(w, "Label3");
        click(editor(), "cont2");
        settle();
        QVERIFY(editor());
        QCOMPARE(sandbox->dataBytes(), catalogueBytes(numberedRows(2)));
        QCOMPARE(w->selectedRecordBox()->text(), QStringLiteral("0"));
    }

    // Record 2 is opened for editing. New must leave that dialog in edit mode with the typing it
    // holds, not replace it with an empty add dialog.
    void newKeepsAnOpenEditDialog()
    {
        sandbox->writeCatalogue(numberedRows(2));
        Form1 *w = main();
        click(w, "lbl2");
        click(w, "Label3");
        child<QLineEdit>(editor(), "Text6")->setText(QStringLiteral("typing"));
        click(w, "newer");
        QVERIFY(editor()->inEditMode());
        QCOMPARE(child<QLineEdit>(editor(), "Text6")->text(), QStringLiteral("typing"));

        // Edit again while open overwrites the boxes from the display.
        click(w, "Label3");
        // Edit pressed again reloads the boxes from the main window's display, so description "d2"
        // replaces the typing.
        QCOMPARE(child<QLineEdit>(editor(), "Text6")->text(), QStringLiteral("d2"));
    }

    void cancelChangesNothingAndReopensFresh()
    {
        sandbox->writeCatalogue(numberedRows(2));
        Form1 *w = main();
        click(w, "lbl1");
        click(w, "Label3");
        fill(editor(), {"a", "b", "c", "d"});
        // closeme cancels: the dialog closes without writing, and the main window's display, free
        // slot and selection stay as they were.
        click(editor(), "closeme");
        settle();
        QVERIFY(!editor());
        QCOMPARE(sandbox->dataBytes(), catalogueBytes(numberedRows(2)));
        QCOMPARE(w->shownName(), QStringLiteral("Name 1"));
        QCOMPARE(w->nextFreeSlotBox()->text(), QStringLiteral("3"));
        QCOMPARE(w->selectedRecordBox()->text(), QStringLiteral("1"));

        // Reopened through New, the editor starts empty and in add mode, with nothing left from
        // the cancelled edit.
        Form2 *e = openEditor();
        QVERIFY(!e->inEditMode());
        QCOMPARE(child<QLineEdit>(e, "Text1")->text(), QString());
        QCOMPARE(child<QLineEdit>(e, "Text2")->text(), QString());
    }

    void addNeverOverwritesARecordThatHoldsText()
    {
        // Record 2 has no name but holds text (another program wrote it): it is kept and skipped.
        std::vector<Row> catalogue = numberedRows(4);
        catalogue[1].name.clear();
        sandbox->writeCatalogue(catalogue);
        Form1 *w = main();
        // Slot 2 has no name but other fields hold text, so it counts as used. The first free slot
        // is 5, not 2.
        QCOMPARE(w->nextFreeSlotBox()->text(), QStringLiteral("5"));

        fill(openEditor(), {"first", "1", "", ""});
        click(editor(), "cont1");
        settle();
        // The first add goes to 5 and the second to 6. Record 2 keeps its bytes, as the expected
        // file below shows.
        QCOMPARE(w->nextFreeSlotBox()->text(), QStringLiteral("6"));
        fill(openEditor(), {"second", "2", "", ""});
        click(editor(), "cont1");
        settle();

        std::vector<Row> expected = catalogue;
        expected.push_back({"first", "1", "", ""});
        expected.push_back({"second", "2", "", ""});
        QCOMPARE(sandbox->dataBytes(), catalogueBytes(expected));
        QCOMPARE(w->titleLabel(6)->caption(), QStringLiteral("second"));
        QCOMPARE(w->nextFreeSlotBox()->text(), QStringLiteral("7"));
        QCOMPARE(w->selectedRecordBox()->text(), QStringLiteral("6"));
    }

    // The editor writes the record it began with, whatever the main window shows meanwhile.
    void continueWritesTheRecordBeingEdited()
    {
        sandbox->writeCatalogue(numberedRows(6));
        Form1 *w = main();
        click(w, "lbl3");
        click(w, "Label3");
        child<QLineEdit>(editor(), "Text6")->setText(QStringLiteral("changed"));
        click(w, "lbl5"); // a look at another entry
        click(editor(), "cont2");
        settle();

        std::vector<Row> expected = numberedRows(6);
        expected[2].description = QStringLiteral("changed");
        QCOMPARE(sandbox->dataBytes(), catalogueBytes(expected));
        QCOMPARE(w->selectedRecordBox()->text(), QStringLiteral("3"));
        QCOMPARE(w->shownDescription(), QStringLiteral("changed"));
    }

    // deleted is the title removed while record 3 is open for editing. writtenSlot is where the
    // edit is expected to land.
    void editFollowsItsRecordThroughADeletion_data()
    {
        QTest::addColumn<int>("deleted");
        QTest::addColumn<bool>("addInstead"); // the answer when the edited entry is gone
        QTest::addColumn<int>("writtenSlot"); // 0: nothing written
        // Deleting title 1 moves record 3 down to slot 2, and the edit follows it there.
        QTest::newRow("a record below moves it down") << 1 << false << 2;
        QTest::newRow("a record above leaves it") << 5 << false << 3;
        // Deleting the record itself leaves 5 records. Answering true appends the edit at slot 6,
        // and false writes nothing.
        QTest::newRow("its own record, added instead") << 3 << true << 6;
        QTest::newRow("its own record, gone back") << 3 << false << 0;
    }
    void editFollowsItsRecordThroughADeletion()
    {
        QFETCH(int, deleted);
        QFETCH(bool, addInstead);
        QFETCH(int, writtenSlot);
        sandbox->writeCatalogue(numberedRows(6));
        Form1 *w = main();
        click(w, "lbl3");
        click(w, "Label3");
        child<QLineEdit>(editor(), "Text6")->setText(QStringLiteral("edited"));
        // Deletion takes three steps: choose the title, press deleteme, then confirm with Label1
        // on the Form3 window.
        click(w, QStringLiteral("lbl%1").arg(deleted));
        click(w, "deleteme");
        settle();
        click(shell::findWindow(QStringLiteral("Form3")), "Label1");
        settle();

        std::vector<Row> rows = numberedRows(6);
        rows.erase(rows.begin() + deleted - 1);
        const QByteArray afterDeletion = catalogueBytes(rows);
        sandbox->answers = {addInstead};
        click(editor(), "cont2");
        settle();
        // The editor stays open and the file holds only the deletion.
        if (writtenSlot == 0) {
            QVERIFY(editor());
            QCOMPARE(sandbox->dataBytes(), afterDeletion);
            return;
        }
        // With its own record gone the edit is appended as a whole row. Otherwise only the
        // description at writtenSlot changes.
        if (deleted == 3)
            rows.push_back({"Name 3", "E3", "v3", "edited"});
        else
            rows[static_cast<std::size_t>(writtenSlot - 1)].description = QStringLiteral("edited");
        QCOMPARE(sandbox->dataBytes(), catalogueBytes(rows));
        QCOMPARE(main()->selectedRecordBox()->text(), QString::number(writtenSlot));
        // The question is asked only when the edited record itself was deleted.
        QCOMPARE(sandbox->questions.size(), deleted == 3 ? 1 : 0);
    }

    // Another writer changed the record on disk since the edit began: nothing is written over it.
    void editDoesNotWriteOverAnotherWritersChange()
    {
        sandbox->writeCatalogue(numberedRows(3));
        Form1 *w = main();
        click(w, "lbl2");
        click(w, "Label3");
        std::vector<Row> theirs = numberedRows(3);
        theirs[1].name = QStringLiteral("Theirs");
        // The file is rewritten behind the open editor, with record 2 renamed.
        sandbox->writeCatalogue(theirs);
        click(editor(), "cont2");
        settle();
        // cont2 asks one question, keeps the dialog open and leaves the other writer's file as it
        // is.
        QCOMPARE(sandbox->questions.size(), 1);
        QVERIFY(editor());
        QCOMPARE(sandbox->dataBytes(), catalogueBytes(theirs));
    }

    void failedWriteLeavesDataFileAndKeepsDialog()
    {
        sandbox->writeCatalogue(numberedRows(2));
        Form1 *w = main();
        Form2 *e = openEditor();
        fill(e, {"lost?", "x", "", ""});
        const QByteArray home = qgetenv("HOME");
        // With XDG_DATA_HOME and HOME empty, the folder path cannot be found, so the write fails.
        qputenv("XDG_DATA_HOME", ""); // the folder can no longer be determined
        qputenv("HOME", "");
        click(e, "cont1");
        settle();
        // Both variables are restored, XDG_DATA_HOME to the sandbox's folder, so the checks below
        // and cleanup read the sandbox file.
        qputenv("HOME", home);
        qputenv("XDG_DATA_HOME", QFile::encodeName(sandbox->localAppData()));
        QVERIFY(editor());
        QCOMPARE(sandbox->dataBytes(), catalogueBytes(numberedRows(2)));
        // Nothing is selected (0) and title 3 stays blank, so the main window shows no trace of
        // the failed add.
        QCOMPARE(w->selectedRecordBox()->text(), QStringLiteral("0"));
        QCOMPARE(w->titleLabel(3)->caption(), QString());
        // The dialog stays with the typed text, so the entry can be tried again.
        QCOMPARE(child<QLineEdit>(editor(), "Text1")->text(), QStringLiteral("lost?"));
        QCOMPARE(
            sandbox->messages,
            QStringList{
                "The entry was not saved.\n\nError 513: The folder path could not be detected"});
    }

    void retrieveMenuShowsAndHides()
    {
        Form2 *e = openEditor();
        QStringList choices = {"get1", "get2", "get3"};
        // The three retrieve choices start hidden.
        for (const QString &c : choices)
            QVERIFY(child(e, c)->isHidden());
        moveOver(child(e, "retrieve"));
        for (const QString &c : choices)
            QVERIFY(!child(e, c)->isHidden());
        // Moving onto the frame Label2 counts as a control and keeps the menu shown. Only the bare
        // background hides it.
        moveOver(child(e, "Label2"), {30, 30}); // a frame is a control, not the background
        QVERIFY(!child(e, "get1")->isHidden());
        moveOver(e, {shell::px(7300), shell::px(500)}); // the background
        for (const QString &c : choices)
            QVERIFY(child(e, c)->isHidden());
    }

    void keyboard()
    {
        sandbox->writeCatalogue(numberedRows(1));
        Form2 *e = openEditor();
        // Tab runs from Text1 through the boxes to retrieve, cont1 and closeme.
        QCOMPARE(tabChain(child(e, "Text1")),
                 QStringList({"Text1", "Text2", "Text3", "Text6", "retrieve", "cont1", "closeme"}));
        fill(e, {"kb", "k", "", ""});
        e->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(e));
        // Ctrl+Return acts as Continue: it adds the record after record 1 and closes the dialog.
        QTest::keyClick(e, Qt::Key_Return, Qt::ControlModifier);
        settle();
        QVERIFY(!editor());
        QCOMPARE(sandbox->dataBytes(), catalogueBytes({numberedRows(1)[0], {"kb", "k", "", ""}}));

        e = openEditor();
        e->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(e));
        // Escape closes the dialog without writing.
        QTest::keyClick(e, Qt::Key_Escape);
        settle();
        QVERIFY(!editor());
    }
};

QTEST_MAIN(TestEditor)
#include "test_editor.moc"
