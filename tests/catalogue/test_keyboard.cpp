// Every task by keyboard: each key of the program's key list, on the real windows, checked by the
// data file or the window that results.
#include "../import/answer_fixtures.h"
#include "catalogue/editor.h"
#include "catalogue/main_window.h"
#include "shell/about_window.h"
#include "shell/windows.h"
#include "support/test_support.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>

using namespace testsupport;
using catalogue::Form1;
using catalogue::Form2;

namespace {

// Looks up an open window by its object name; the tests read a null result as "that window is
// closed".
QWidget *window(const char *name) { return shell::findWindow(QString::fromLatin1(name)); }

// Keys go where the user's keys go: to the focused control of the active window.
void key(QWidget *w, int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The window is made active and waited on first, since keys reach only the focused control of
    // the active window.
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    // With no control holding the focus, the window itself takes the key.
    QWidget *target = w->focusWidget() ? w->focusWidget() : w;
    QTest::keyClick(target, Qt::Key(k), modifiers);
    // settle() runs before the caller checks windows, controls or the data file.
    settle();
}

// The control that has the keyboard in the active window, or in `w` when it becomes active.
QString focusName(QWidget *w = nullptr)
{
    // Given `w`, its own focus widget is read, which Qt keeps even while `w` is inactive; without
    // it, the application's focus widget is used.
    QWidget *focus = w ? w->focusWidget() : QApplication::focusWidget();
    // No focused control gives an empty name, which fails any comparison with a real control name.
    return focus ? focus->objectName() : QString();
}

} // namespace

// Each test opens the real windows over a fresh sandbox whose catalogue holds five slots, the
// third one untitled.
class TestKeyboard : public QObject
{
    Q_OBJECT
    std::unique_ptr<Sandbox> sandbox;

    // Opens the main window by its object name, or brings the open one back, and returns it typed.
    Form1 *main() { return shell::openWindow<Form1>(QStringLiteral("Form1")); }

private slots:
    void init()
    {
        // A new sandbox per test, so no data file or window state carries over from the test
        // before.
        sandbox = std::make_unique<Sandbox>();
        // Numbered rows show as "Name n" with equation "En", which the side-bar test below checks.
        std::vector<Row> rows = numberedRows(5);
        // Index 2 is the third slot, because the vector counts from zero.
        rows[2] = {}; // slot 3 is empty: the arrows pass over it
        sandbox->writeCatalogue(rows);
    }
    void cleanup() { sandbox.reset(); }

    void sideBarArrowsWalkTheTitledSlots_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("selected");
        QTest::newRow("Down from nothing: the first") << QList<int>{Qt::Key_Down} << "1";
        QTest::newRow("Down passes the empty slot")
            << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down} << "4";
        // Six Downs walk 1, 2, 4, 5, then stay on 5 for the last two presses.
        QTest::newRow("Down stops at the last") << QList<int>(6, Qt::Key_Down) << "5";
        QTest::newRow("Up from nothing: the last") << QList<int>{Qt::Key_Up} << "5";
        // End goes to 5, the first Up to 4, and the second Up skips the empty slot 3 and lands on
        // 2.
        QTest::newRow("Up passes the empty slot")
            << QList<int>{Qt::Key_End, Qt::Key_Up, Qt::Key_Up} << "2";
        QTest::newRow("Home") << QList<int>{Qt::Key_End, Qt::Key_Home} << "1";
        QTest::newRow("End") << QList<int>{Qt::Key_End} << "5";
    }
    void sideBarArrowsWalkTheTitledSlots()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QString, selected);
        Form1 *w = main();
        // The side-bar has the keyboard when the window opens, so the arrows go to it without a
        // click.
        QCOMPARE(focusName(w), QStringLiteral("Picture1"));
        for (int k : keys)
            key(w, k);
        // The record box shows the selected slot's number, and the data rows give it as text.
        QCOMPARE(w->selectedRecordBox()->text(), selected);
        const int n = selected.toInt();
        QCOMPARE(w->shownName(), QStringLiteral("Name %1").arg(n)); // shown as a click shows it
        QCOMPARE(w->shownEquation(), QStringLiteral("E%1").arg(n));
    }

    void mainWindowCommandKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("opens"); // the window open afterwards; empty: none new
        QTest::newRow("Ctrl+N New") << int(Qt::Key_N) << int(Qt::ControlModifier) << "Form2";
        QTest::newRow("Ctrl+E Edit") << int(Qt::Key_E) << int(Qt::ControlModifier) << "Form2";
        QTest::newRow("Delete") << int(Qt::Key_Delete) << int(Qt::NoModifier) << "Form3";
        QTest::newRow("F1 Help") << int(Qt::Key_F1) << int(Qt::NoModifier) << "Help1";
        // Ctrl+W closes the main window itself, so the check is that Form1 is gone.
        QTest::newRow("Ctrl+W Close") << int(Qt::Key_W) << int(Qt::ControlModifier) << "";
    }
    void mainWindowCommandKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, opens);
        Form1 *w = main();
        ::key(w, Qt::Key_Down); // the first entry is selected
        ::key(w, key, Qt::KeyboardModifiers(modifiers));
        if (opens.isEmpty()) {
            QVERIFY(!window("Form1"));
            return;
        }
        QVERIFY(shell::findWindow(opens));
        // Ctrl+N and Ctrl+E open the same editor; only Ctrl+E opens it in edit mode.
        if (opens == QLatin1String("Form2"))
            QCOMPARE(shell::findWindow<Form2>(opens)->inEditMode(), key == Qt::Key_E);
    }

    void enterOnAFocusedCommandActs_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void enterOnAFocusedCommandActs()
    {
        QFETCH(int, key);
        Form1 *w = main();
        ::key(w, Qt::Key_Tab); // from the side-bar to New
        // One Tab moves from the side-bar to the New command, named "newer".
        QCOMPARE(focusName(), QStringLiteral("newer"));
        ::key(w, key);
        // Both Return and Space press the focused command, and New opens the editor.
        QVERIFY(window("Form2"));
    }

    void tabLeavesTheVariablesBox()
    {
        Form1 *w = main();
        child<QPlainTextEdit>(w, "ident1")->setFocus();
        // A plain-text box would usually take Tab as a character; here Tab must move on and leave
        // the box empty.
        key(w, Qt::Key_Tab);
        QCOMPARE(child<QPlainTextEdit>(w, "ident1")->toPlainText(), QString());
        QVERIFY(focusName() != QLatin1String("ident1"));
    }

    void enterInAOneLineBoxContinues()
    {
        Form1 *w = main();
        // Ctrl+N opens the editor in add mode.
        key(w, Qt::Key_N, Qt::ControlModifier);
        auto *editor = window("Form2");
        child<QLineEdit>(editor, "Text1")->setText(QStringLiteral("Typed"));
        child<QLineEdit>(editor, "Text2")->setFocus();
        // Return in a one-line box acts as Continue: the editor closes and stores the record.
        key(editor, Qt::Key_Return);
        QVERIFY(!window("Form2"));
        // The entry goes to the third slot, the empty one, at 2 × 212 bytes; the name comes first
        // in the record.
        QCOMPARE(sandbox->dataBytes().mid(2 * 212, 5), QByteArray("Typed"));
    }

    void retrieveOpensAKeyboardMenu()
    {
        key(main(), Qt::Key_N, Qt::ControlModifier);
        QWidget *editor = window("Form2");
        // Alt+R opens the Retrieve menu, and its first item takes the focus.
        key(editor, Qt::Key_R, Qt::AltModifier);
        QVERIFY(child(editor, "get1")->isVisible());
        QCOMPARE(focusName(), QStringLiteral("get1"));
        key(editor, Qt::Key_Down);
        QCOMPARE(focusName(), QStringLiteral("get2"));
        // Two Ups from get2 pass get1 and wrap to get3.
        key(editor, Qt::Key_Up);
        key(editor, Qt::Key_Up);
        QCOMPARE(focusName(), QStringLiteral("get3"));
        key(editor, Qt::Key_Escape); // closes the menu, not the editor
        QVERIFY(child(editor, "get1")->isHidden());
        QCOMPARE(focusName(), QStringLiteral("retrieve"));
        key(editor, Qt::Key_Space); // Space on Retrieve opens it again
        QVERIFY(child(editor, "get1")->isVisible());
        // The first Escape closes the menu, and the second closes the editor.
        key(editor, Qt::Key_Escape);
        key(editor, Qt::Key_Escape);
        QVERIFY(!window("Form2"));
    }

    void deletionQuestionByKeyboard_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("Enter on Delete") << QList<int>{Qt::Key_Return} << true;
        QTest::newRow("Space on Delete") << QList<int>{Qt::Key_Space} << true;
        QTest::newRow("Tab to Cancel, Enter") << QList<int>{Qt::Key_Tab, Qt::Key_Return} << false;
        QTest::newRow("Escape") << QList<int>{Qt::Key_Escape} << false;
    }
    // The first entry is selected, its deletion is asked, and the keys then answer the question.
    void deletionQuestionByKeyboard()
    {
        QFETCH(QList<int>, keys);
        QFETCH(bool, deleted);
        const QByteArray before = sandbox->dataBytes();
        Form1 *w = main();
        key(w, Qt::Key_Down);
        key(w, Qt::Key_Delete);
        QWidget *question = window("Form3");
        QVERIFY(question);
        // The question must be active, because focusName() without a window reads the
        // application's focus.
        question->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(question));
        // The question opens with the focus on Label1, which the rows treat as the Delete command;
        // Tab moves on to Cancel.
        QCOMPARE(focusName(), QStringLiteral("Label1"));
        for (int k : keys)
            key(question, k);
        QVERIFY(!window("Form3"));
        // Deleting the first record drops its 212 bytes, and the records after it move up.
        QCOMPARE(sandbox->dataBytes(), deleted ? before.mid(212) : before);
        // The main window is back with the focus in its side-bar.
        QVERIFY(window("Form1"));
        // The main window is activated again so the application focus can be read from it.
        window("Form1")->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window("Form1")));
        QCOMPARE(focusName(), QStringLiteral("Picture1"));
    }

    void enterTakesAnAnswer()
    {
        using namespace answerfixtures;
        // The two files give the Retrieve choice a listed file and a matching answers file built
        // from the answer fixtures.
        writeFile(sandbox->localAppData() + "/Elvane/a.qzd", "listed");
        writeFile(sandbox->localAppData() + "/Elvane/resource/a.qzd2", answerFile(40, "kb"));
        key(main(), Qt::Key_N, Qt::ControlModifier);
        QWidget *editor = window("Form2");
        key(editor, Qt::Key_R, Qt::AltModifier);
        key(editor, Qt::Key_Return); // the first choice: Elvane
        QWidget *import = window("Form4");
        QVERIFY(import);
        auto *files = child<QListWidget>(import, "File1");
        files->setFocus();
        // Return in the file list opens the current file and fills Text2 with its answer.
        key(import, Qt::Key_Return); // the keyboard chooses the file it stands on
        QCOMPARE(child<QLineEdit>(import, "Text2")->text(), answerOf("kb", 2));
        child(import, "Text2")->setFocus();
        // Return in the one-line answer box closes the import window and passes the answer to the
        // editor.
        key(import, Qt::Key_Return);
        QVERIFY(!window("Form4"));
        QCOMPARE(child<QLineEdit>(window("Form2"), "Text2")->text(), answerOf("kb", 2));
    }

    void informationWindowsCloseByKeyboard_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("control");
        QTest::newRow("Help") << "Help1"
                              << "closeme";
        QTest::newRow("quick start") << "Start"
                                     << "cont2";
        QTest::newRow("About") << "frmAbout"
                               << "Image2";
    }
    void informationWindowsCloseByKeyboard()
    {
        QFETCH(QString, name);
        QFETCH(QString, control);
        QWidget *w = shell::openWindow(name);
        child(w, control)->setFocus();
        // The named control holds the focus before the key, so Space is sure to press it.
        QCOMPARE(focusName(w), control);
        key(w, Qt::Key_Space);
        QVERIFY(!shell::findWindow(name));
    }

    void aboutLinkOpensWithEnter()
    {
        QList<QUrl> opened;
        // The link seam is replaced by a recorder that reports success, so no real browser opens
        // and each URL is counted.
        shell::setLinkSeam([&](const QUrl &url) {
            opened << url;
            return true;
        });
        QWidget *about = shell::openWindow(QStringLiteral("frmAbout"));
        child(about, "Label5")->setFocus();
        key(about, Qt::Key_Return);
        // The seam is reset before the check, so a failing check still leaves the default seam for
        // later tests.
        shell::setLinkSeam({});
        QCOMPARE(opened.size(), 1);
    }
};

// Builds one test program that runs every private slot, with init and cleanup around each.
QTEST_MAIN(TestKeyboard)
#include "test_keyboard.moc"
