// What the user writes is shown as written and stored as written: markup is text, an unchanged
// entry keeps every byte, control characters never reach a one-line field, characters the file
// cannot hold are named before they are lost, and an entry needs a name.
#include "catalogue/editor.h"
#include "catalogue/main_window.h"
#include "shell/controls.h"
#include "shell/windows.h"
#include "support/test_support.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using namespace testsupport;
using catalogue::Form1;
using catalogue::Form2;

namespace {

// One record from raw field bytes, padded with spaces as the program stores them.
QByteArray rawRecord(const QByteArray &name, const QByteArray &equation,
                     const QByteArray &variables, const QByteArray &description)
{
    // Each field is padded with spaces to its fixed width, and the true third argument cuts
    // anything longer, so a field never spills into the next one. For example, "n" becomes "n"
    // followed by 49 spaces. The widths are 50, 50, 80 and 30.
    auto field = [](const QByteArray &b, int width) { return b.leftJustified(width, ' ', true); };
    // Together with the two trailing zero bytes, every record built here is 50 + 50 + 80 + 30 + 2
    // = 212 bytes long, whatever the inputs.
    return field(name, 50) + field(equation, 50) + field(variables, 80) + field(description, 30) +
           QByteArray(2, '\0');
}

// The text goes through the clipboard and a Ctrl+V keystroke, so the box's own paste handling
// runs. Calling setText or setPlainText would skip the filtering and cutting that the tests below
// expect on paste.
void paste(QWidget *box, const QString &text)
{
    QApplication::clipboard()->setText(text);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

} // namespace

// Every test function runs against a fresh Sandbox. It is made in init and destroyed in cleanup,
// so no catalogue, data bytes, answers or recorded questions carry over from one test to the next.
class TestUserText : public QObject
{
    Q_OBJECT
    std::unique_ptr<Sandbox> sandbox;

    // main opens the window or returns the one already open. editor only looks one up, and the
    // tests rely on it being null once the editor has closed, for example after a successful
    // Continue.
    Form1 *main() { return shell::openWindow<Form1>(QStringLiteral("Form1")); }
    Form2 *editor() { return shell::findWindow<Form2>(QStringLiteral("Form2")); }
    // A new entry is started with the main window's "newer" control, and the editor it opened is
    // then looked up by name.
    Form2 *openEditor()
    {
        click(main(), "newer");
        return editor();
    }
    // The boxes are filled with setText and setPlainText, not by pasting, so the paste filtering
    // never touches these values. Only Text3 is multi-line, which is why it is a QPlainTextEdit.
    void fill(Form2 *e, const Row &row)
    {
        child<QLineEdit>(e, "Text1")->setText(row.name);
        child<QLineEdit>(e, "Text2")->setText(row.equation);
        child<QPlainTextEdit>(e, "Text3")->setPlainText(row.variables);
        child<QLineEdit>(e, "Text6")->setText(row.description);
    }

private slots:
    // Qt Test calls init before and cleanup after each test function, and once per data row for
    // data-driven tests.
    void init() { sandbox = std::make_unique<Sandbox>(); }
    void cleanup() { sandbox.reset(); }

    // Every field of each row holds tags or entities. If any label interpreted rich text, the text
    // it shows would differ from the text that was stored.
    void markupIsShownAsText_data()
    {
        QTest::addColumn<Row>("row");
        QTest::newRow("paragraph") << Row{"Mean <p>", "m = <p>", "<p> = pressure", "<p>"};
        QTest::newRow("italic") << Row{"V<I>R", "V = I<I>R", "I = <i>current</i>", "<I>Ohm"};
        QTest::newRow("image") << Row{"<img src=/missing.png>", "<img src=x>", "x = <img>",
                                      "<img src=y>"};
        QTest::newRow("entities") << Row{"a &amp; b &lt;", "&gt;", "&nbsp;", "&copy;"};
        QTest::newRow("line break tag") << Row{"one<br>two", "a<br/>b", "c<hr>d", "<br>"};
    }
    // The catalogue is written with one row, the first entry is chosen through lbl1, and then
    // every place the name, equation, variables and description appear is compared with the raw
    // text.
    void markupIsShownAsText()
    {
        QFETCH(Row, row);
        sandbox->writeCatalogue({row});
        Form1 *w = main();
        click(w, "lbl1");
        for (const char *name : {"lbl1", "nLbl", "desc"}) {
            auto *label = child<QLabel>(w, QString::fromLatin1(name));
            QVERIFY(label);
            // Qt::PlainText is required because the default AutoText would detect "<p>" or "<img>"
            // and render it as markup instead of showing the characters.
            QCOMPARE(label->textFormat(), Qt::PlainText);
        }
        // Shown whole, or its first line that fits with the whole as a plain-text tooltip.
        QCOMPARE(w->titleLabel(1)->caption(), row.name);
        QCOMPARE(w->shownName(), row.name);
        for (const char *name : {"lbl1", "nLbl"}) {
            auto *label = child<QLabel>(w, QString::fromLatin1(name));
            QString shown = label->text();
            // An elided label ends with U+2026. Once that is chopped off, what remains must be a
            // leading part of the name, so eliding may drop characters but never alter them.
            if (shown != row.name) {
                QVERIFY(shown.endsWith(QChar(0x2026)));
                shown.chop(1);
            }
            QVERIFY(row.name.startsWith(shown));
            // A tooltip is itself read as rich text. Comparing it with Qt::convertFromPlainText
            // output requires the name to arrive there escaped, so "<br>" shows as those four
            // characters.
            if (label->text() != row.name)
                QCOMPARE(label->toolTip(),
                         Qt::convertFromPlainText(row.name, Qt::WhiteSpaceNormal));
        }
        QCOMPARE(w->shownEquation(), row.equation);
        QCOMPARE(w->shownVariables(), row.variables);
        QCOMPARE(child<QLabel>(w, "desc")->text(), row.description);

        // The editor's boxes hold the same text, and it is stored back unchanged.
        click(w, "Label3");
        QCOMPARE(child<QLineEdit>(editor(), "Text1")->text(), row.name);
        click(editor(), "cont2");
        settle();
        QCOMPARE(sandbox->dataBytes(), catalogueBytes({row}));
    }

    // Edit and Continue without a change leave the record as it was, byte for byte, for every
    // byte the code page can show.
    void unchangedEditKeepsEveryByte_data()
    {
        // Each row is a complete 212-byte record, written straight into the data file, so the
        // bytes under test never pass through any string conversion on the way in.
        QTest::addColumn<QByteArray>("record");
        QByteArray high;
        // These are the 32 byte values 0x80 to 0x9F.
        for (int b = 0x80; b <= 0x9F; ++b)
            high.append(static_cast<char>(b));
        QTest::newRow("no-break spaces") << rawRecord("a\xa0"
                                                      "b",
                                                      "x\xa0=\xa0y", "v\xa0=\xa0speed\r\n\xa0t",
                                                      "d\xa0"
                                                      "e");
        // The field slices are 20, 22, 37 and 28 bytes of that range, which puts every one of the
        // 32 values in at least one field, including within the multi-line variables field.
        QTest::newRow("0x80 to 0x9F")
            << rawRecord("N" + high.left(20), high.mid(10), "v " + high + "\r\nw", high.left(28));
        // Several of these byte values appear in every field, both alone and next to a CR LF, to
        // show that they come back unchanged.
        QTest::newRow("undefined bytes")
            << rawRecord("u\x81\x8d\x8f\x90\x9d", "\x81=\x8d", "\x8f\r\n\x90\x9d", "\x9d\x81");
        // There are 96 bytes here: 0xA0 to 0xFF. The name takes the first 50, the equation the
        // remaining 46, the variables the first 80, and the description the last 30.
        QByteArray latin;
        for (int b = 0xA0; b <= 0xFF; ++b)
            latin.append(static_cast<char>(b));
        QTest::newRow("0xA0 to 0xFF")
            << rawRecord(latin.left(50), latin.mid(50, 46), latin.left(80), latin.right(30));
    }
    // The record is loaded from raw bytes, opened in the editor through Label3 and continued
    // without touching a box. The data file must then be identical to what was written.
    void unchangedEditKeepsEveryByte()
    {
        QFETCH(QByteArray, record);
        sandbox->writeDataBytes(record);
        Form1 *w = main();
        click(w, "lbl1");
        click(w, "Label3");
        // The data file must then be identical to what was written: no byte may be lost through
        // decoding and encoding again.
        QVERIFY(editor() && editor()->inEditMode());
        click(editor(), "cont2");
        settle();
        QVERIFY(!editor());
        QCOMPARE(sandbox->dataBytes(), record);
        // No question may be asked, because nothing in an unchanged record may be reported as a
        // character the file cannot hold.
        QVERIFY(sandbox->questions.isEmpty());
    }

    // Line breaks in a one-line box become a single space: CR LF counts as one break, so
    // "first\r\nsecond" keeps exactly one space. Every other control character is dropped without
    // replacement. Tab, bell, NUL, DEL and escape all disappear.
    void oneLineBoxesTakeNoControlCharacters_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        QTest::newRow("NUL in the equation") << "Text2" << QStringLiteral("a=b") + QChar(0) + "c"
                                             << "a=bc";
        QTest::newRow("two lines in the name") << "Text1"
                                               << "first\nsecond"
                                               << "first second";
        QTest::newRow("CR LF in the name") << "Text1"
                                           << "first\r\nsecond"
                                           << "first second";
        QTest::newRow("tab and bell in the description") << "Text6"
                                                         << "a\tb\ac"
                                                         << "abc";
        QTest::newRow("DEL and escape") << "Text2"
                                        << "x\x7f=\x1by"
                                        << "x=y";
    }
    // A name is filled in first. Then only the box under test is cleared and pasted into, so its
    // text is exactly what the paste handling kept.
    void oneLineBoxesTakeNoControlCharacters()
    {
        QFETCH(QString, box);
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        Form2 *e = openEditor();
        fill(e, {"n", "", "", ""});
        auto *line = child<QLineEdit>(e, box);
        line->clear();
        paste(line, pasted);
        QCOMPARE(line->text(), kept);
    }

    // The variables box keeps tab and CR LF but drops NUL and 0x01. The pasted text "a\tb\r\nc",
    // NUL, "d", 0x01, "e" is therefore stored as "a\tb\r\ncde" in the 80-byte field.
    void variablesKeepLineBreaksAndTabsOnly()
    {
        Form2 *e = openEditor();
        fill(e, {"n", "e", "", "d"});
        paste(child<QPlainTextEdit>(e, "Text3"), QStringLiteral("a\tb\r\nc") + QChar(0) +
                                                     "d\x01"
                                                     "e");
        click(e, "cont1");
        settle();
        QCOMPARE(sandbox->dataBytes(), rawRecord("n", "e", "a\tb\r\ncde", "d"));
    }

    // A paste cut at the 80 stored characters is one step that Undo takes back whole.
    void undoTakesBackACutPaste()
    {
        // The cursor is placed at the end of "kept" (4 characters) before pasting 100 x's. Only 76
        // of them fit in the 80 stored characters.
        Form2 *e = openEditor();
        auto *box = child<QPlainTextEdit>(e, "Text3");
        box->setPlainText(QStringLiteral("kept"));
        box->moveCursor(QTextCursor::End);
        paste(box, QString(100, u'x'));
        // The length is counted with LimitedTextEdit::storedLength, the same rule the box uses to
        // cut, not with QString::size.
        QCOMPARE(plainTextLength(box), 80);
        // One Ctrl+Z must restore "kept". If the cut were a second undo step, the 76 x's would
        // remain.
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box->toPlainText(), QStringLiteral("kept"));
    }

    void charactersTheFileCannotHold_data()
    {
        QTest::addColumn<QString>("equation");
        QTest::addColumn<QString>("note");      // what the editor says before Continue
        QTest::addColumn<bool>("answer");       // the user's answer to the question
        QTest::addColumn<QByteArray>("stored"); // the equation field; empty: nothing stored
        // A plain "e" followed by U+0301 is composed into one character before saving. It is
        // stored as the single byte 0xE9, with no note and no question.
        QTest::newRow("decomposed e acute is composed")
            << QStringLiteral("caf") + "e" + QChar(0x0301) << QString() << false
            << QByteArray("caf\xe9");
        // Refusing the question leaves the editor open and the data file empty.
        QTest::newRow("pi refused")
            << QStringLiteral("A = %1 r²").arg(QChar(0x03C0))
            << QStringLiteral("Saved as \"?\": %1").arg(QChar(0x03C0)) << false << QByteArray();
        QTest::newRow("pi and omega accepted")
            << QStringLiteral("%1 = %2%1").arg(QChar(0x03A9), QChar(0x03C1))
            << QStringLiteral("Saved as \"?\": %1 %2").arg(QChar(0x03A9), QChar(0x03C1)) << true
            << QByteArray("? = ??");
        // The emoji is two UTF-16 code units in the QString, yet it is stored as a single "?".
        QTest::newRow("emoji") << QStringLiteral("x = ") + QString::fromUtf8("\xf0\x9f\x98\x80")
                               << QStringLiteral("Saved as \"?\": ") +
                                      QString::fromUtf8("\xf0\x9f\x98\x80")
                               << true << QByteArray("x = ?");
        // A "?" typed by the user can be held by the file, so no note is shown and no question is
        // asked.
        QTest::newRow("a typed ? asks nothing")
            << "x = ?" << QString() << false << QByteArray("x = ?");
    }
    void charactersTheFileCannotHold()
    {
        QFETCH(QString, equation);
        QFETCH(QString, note);
        QFETCH(bool, answer);
        QFETCH(QByteArray, stored);
        Form2 *e = openEditor();
        fill(e, {"n", equation, "", ""});
        QCOMPARE(child<QLabel>(e, "charNote")->text(), note);
        // The sandbox answers the question with this preset value instead of waiting for a user.
        sandbox->answers = {answer};
        click(e, "cont1");
        // An equation Solve cannot read is named first; Continue again goes on.
        if (editor() && child<QLabel>(e, "charNote")->accessibleName().startsWith("Solve "))
            click(e, "cont1");
        settle();
        // Exactly one question is asked when the row has a note, and none otherwise.
        QCOMPARE(sandbox->questions.size(), note.isEmpty() ? 0 : 1);
        // An empty stored column means the save was refused. The editor stays open and the data
        // file stays empty.
        if (stored.isEmpty()) {
            QVERIFY(editor());
            QCOMPARE(sandbox->dataBytes(), QByteArray());
        } else {
            QVERIFY(!editor());
            QCOMPARE(sandbox->dataBytes(), rawRecord("n", stored, "", ""));
        }
    }

    void anEntryNeedsAName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << QString();
        QTest::newRow("spaces") << QStringLiteral("    ");
    }
    void anEntryNeedsAName()
    {
        QFETCH(QString, name);
        // One entry already exists, so a saved nameless entry would have taken slot 2.
        sandbox->writeCatalogue(numberedRows(1));
        Form2 *e = openEditor();
        fill(e, {name, "x = 1", "x = length", "nameless"});
        click(e, "cont1");
        settle();
        QVERIFY(editor());
        // A name of only spaces counts as no name. The message text is compared exactly.
        QCOMPARE(sandbox->messages, QStringList{"Name your equation before you continue."});
        QCOMPARE(sandbox->dataBytes(), catalogueBytes(numberedRows(1)));
        // The next free slot is still 2, so the refused entry took no slot.
        QCOMPARE(main()->nextFreeSlotBox()->text(), QStringLiteral("2"));
    }

private:
    // This measures the length by the box's own stored-length rule, so the expected 80 matches
    // what would be saved.
    static int plainTextLength(QPlainTextEdit *box)
    {
        return shell::LimitedTextEdit::storedLength(box->toPlainText());
    }
};

// QTEST_MAIN creates the QApplication that the windows and clipboard need, then runs every private
// slot in turn.
QTEST_MAIN(TestUserText)
#include "test_user_text.moc"
