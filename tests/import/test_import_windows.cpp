// The import windows on their real widgets: the file lists of Form4 and Form4w, the presence test
// and open-file dialog of Form4zr, the answers they show, and the hand-over of a clicked answer to
// the editor and from there, byte for byte, into the data file.
#include "base/error.h"
#include "catalogue/editor.h"
#include "catalogue/main_window.h"
#include "import/dialog_import_window.h"
#include "import/folder_import_window.h"
#include "shell/windows.h"
#include "support/test_support.h"

#include "answer_fixtures.h"

#include <QElapsedTimer>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <sys/stat.h>

using namespace testsupport;
using namespace answerfixtures;
using imports::AnswerWindow;
using imports::Form4;
using imports::Form4zr;

namespace {

// Chooses the folder layout by window name. Only the exact name "Form4w" gets VennelEdition; every
// other name, "Form4zr" included, gets BaseEdition, so listedFolder("Form4zr") and
// resourceFolder("Form4zr") point into the base edition's folders.
const imports::FolderEdition &edition(const QString &window)
{
    return window == "Form4w" ? imports::VennelEdition : imports::BaseEdition;
}

// Opens a window through the shell. A base::Error thrown while opening comes back as nullptr, so
// tests can check the result with QVERIFY or compare it with bool(w) instead of catching the
// error.
AnswerWindow *openImport(const QString &name)
{
    try {
        return shell::openWindow<AnswerWindow>(name);
    } catch (const base::Error &) {
        return nullptr;
    }
}

// Returns the window only while it is open. Tests call this after settle() to check that a click
// or a failed open left no window behind.
AnswerWindow *findImport(const QString &name) { return shell::findWindow<AnswerWindow>(name); }

// Reads the answer boxes 1 to AnswerCount in that order, because answerBox() is indexed from one.
// The result lines up with answersOf() and kEmptyBoxes.
QStringList boxTexts(AnswerWindow *w)
{
    QStringList texts;
    for (int k = 1; k <= imports::AnswerCount; ++k)
        texts << w->answerBox(k)->text();
    return texts;
}

// The twelve boxes after a read of a file built by answerFile() with `tag` and `records`.
QStringList answersOf(const char *tag, int records = 34)
{
    // Box k expects an answer only when the file holds record RecordsBeforeAnswers + k, and an
    // empty string otherwise. With records = 0 no box qualifies, and that is how kEmptyBoxes is
    // built.
    QStringList texts;
    for (int k = 1; k <= imports::AnswerCount; ++k)
        texts << (imports::RecordsBeforeAnswers + k <= records ? answerOf(tag, k) : QString());
    return texts;
}

// Zero records gives AnswerCount empty strings, so the empty tag is never used.
const QStringList kEmptyBoxes = answersOf("", 0);

QListWidget *fileList(QWidget *w) { return child<QListWidget>(w, "File1"); }

// Keeps the list's display order, so a comparison against a literal list also checks the order.
QStringList listed(QWidget *w)
{
    QStringList names;
    for (int i = 0; i < fileList(w)->count(); ++i)
        names << fileList(w)->item(i)->text();
    return names;
}

void chooseFile(QWidget *w, const QString &name)
{
    // Picks the item by exact, case-sensitive text, so "two.Qzd" and "two.qzd" are different
    // items. The QCOMPARE requires exactly one match before anything is clicked.
    QListWidget *list = fileList(w);
    const QList<QListWidgetItem *> items = list->findItems(name, Qt::MatchExactly);
    QCOMPARE(items.size(), 1);
    // Clicks the centre of the item inside the viewport instead of setting the current row, so the
    // window reacts through the same mouse path a user takes.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(items.first()).center());
}

// Opens an import window the way the user does: the editor's Retrieve menu.
void retrieve(catalogue::Form2 *editor, const QString &choice)
{
    // Hovers over the Retrieve menu before clicking the named choice, in the same order a user
    // would.
    moveOver(child(editor, "retrieve"));
    click(editor, choice);
}

// The editor's equation line edit is the child named "Text2".
QString equationBox(QWidget *editor) { return child<QLineEdit>(editor, "Text2")->text(); }

} // namespace

// Each test starts from init() with a new Sandbox and an open-file seam that stands in for the
// dialog. cleanup() removes both, so no test sees files or dialog answers from another.
class TestImportWindows : public QObject
{
    Q_OBJECT
    std::unique_ptr<Sandbox> sandbox;
    int dialogs = 0;                // how often the open-file dialog was shown
    imports::OpenFileRequest asked; // what the last one was asked for
    QString dialogAnswer;           // what the dialog returns ("" = cancelled)

    // Callers append "/" and a file name to this folder.
    QString listedFolder(const QString &window) const
    {
        return sandbox->localAppData() + QString::fromLatin1(edition(window).folders.listed);
    }
    // Callers append the file name directly, with no separator in between, and add "2" to get an
    // answer file's path.
    QString resourceFolder(const QString &window) const
    {
        return sandbox->localAppData() + QString::fromLatin1(edition(window).folders.answers);
    }
    // A listed file and, unless `records` is negative, its answer file.
    void addListedFile(const QString &window, const QString &name, int records, const char *tag)
    {
        // The listed file's content is fixed text, so choosingAFileShowsItsAnswers can check later
        // that the window never wrote to it.
        writeFile(listedFolder(window) + "/" + name, "listed file, never read");
        // A negative count writes no answer file, so the window finds the listed name with no
        // answer file beside it.
        if (records >= 0)
            writeFile(resourceFolder(window) + name + "2", answerFile(records, tag));
    }
    QString zrFolder() const { return sandbox->roamingAppData() + "/Elvane"; }
    // An ordinary, visible file in the folder is what Form4zr's presence test accepts, as
    // zrNeedsAnOrdinaryFileInItsFolder shows case by case.
    void makeZrPresent() const { writeFile(zrFolder() + "/settings.txt", "any file"); }

    // Returns null whenever no editor window is open. Tests use this to check whether a window
    // opened or closed the editor.
    catalogue::Form2 *editor() { return shell::findWindow<catalogue::Form2>("Form2"); }
    catalogue::Form2 *openEditorFromMain()
    {
        // Clicks "newer" on the main window, which is how the editor is reached here. The result
        // is whatever Form2 is open afterwards.
        click(shell::openWindow("Form1"), "newer");
        return editor();
    }

private slots:
    void init()
    {
        // A fresh sandbox for each test, so every test starts with the folders empty.
        sandbox = std::make_unique<Sandbox>();
        dialogs = 0;
        asked = {};
        dialogAnswer.clear();
        // Replaces the open-file dialog. Each call is counted and its request is kept, and the
        // call returns dialogAnswer, which tests set before Form4zr opens. An empty dialogAnswer
        // stands for a cancelled dialog.
        imports::setOpenFileSeam([this](const imports::OpenFileRequest &request) {
            ++dialogs;
            asked = request;
            return dialogAnswer;
        });
    }
    void cleanup()
    {
        // zrRealDialog also clears the seam itself to reach Qt's dialog. Clearing it again here
        // hands the next test a clean state either way.
        sandbox.reset();
        imports::setOpenFileSeam({});
    }

    // --- Form4 and Form4w ---------------------------------------------------------------------

    void missingListedFolderShowsTheMessage_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<bool>("fileInItsPlace");
        QTest::addColumn<QString>("message");
        // Columns: the Retrieve choice, the window, whether a plain file sits at the listed
        // folder's path, and the one message expected.
        QTest::newRow("Form4") << "Form4"
                               << "get1" << false << "Elvane files not found";
        QTest::newRow("Form4w") << "Form4w"
                                << "get3" << false << "Elvane(w) files not found";
        QTest::newRow("Form4, a file named Elvane") << "Form4"
                                                    << "get1" << true << "Elvane files not found";
    }

    void missingListedFolderShowsTheMessage()
    {
        QFETCH(QString, window);
        QFETCH(QString, choice);
        QFETCH(bool, fileInItsPlace);
        QFETCH(QString, message);
        // A plain file at the folder's path must count as a missing folder, not as a folder to
        // list.
        if (fileInItsPlace)
            writeFile(listedFolder(window), "not a folder");
        catalogue::Form2 *e = openEditorFromMain();
        retrieve(e, choice);
        settle();
        QCOMPARE(sandbox->messages, QStringList{message});
        // The window does not open and the editor stays open.
        QVERIFY(!findImport(window));
        QVERIFY(editor());
        // Besides the planted file, "Vontrel" is the only entry expected in local app data. A
        // failed open must therefore not create the listed folder.
        const QStringList created =
            fileInItsPlace ? QStringList{QFileInfo(listedFolder(window)).fileName(), "Vontrel"}
                           : QStringList{"Vontrel"};
        QCOMPARE(QDir(sandbox->localAppData()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 created);
    }

    void listsQzdFilesInAnyCaseByName()
    {
        const QString folder = listedFolder("Form4w");
        // These names mix capitals, include one that is not .qzd, one ending in ".qzd2", and a
        // hidden file. Only the three visible names ending in .qzd in some case may be listed.
        for (const char *name : {"b.qzd", "A.QZD", "c.Qzd", "notes.txt", "d.qzd2", ".hidden.qzd"})
            writeFile(folder + "/" + name, "x");
        // A folder and a named pipe also carry the .qzd ending. Neither may appear, so the list
        // takes ordinary files only. mkfifo returns 0 on success.
        QDir(folder).mkpath("sub.qzd");
        QCOMPARE(::mkfifo(QFile::encodeName(folder + "/pipe.qzd").constData(), 0644), 0);

        AnswerWindow *w = openImport("Form4w");
        QVERIFY(w);
        QCOMPARE(listed(w), QStringList({"A.QZD", "b.qzd", "c.Qzd"}));
        // The list taking the focus as the window opens chooses nothing.
        w->activateWindow();
        // Waits for real activation, so the focus check that follows sees the focus the window
        // gives itself on opening.
        QVERIFY(QTest::qWaitForWindowActive(w));
        QCOMPARE(QApplication::focusWidget(), fileList(w));
        QVERIFY(child(w, "Label3")->isHidden());
        QCOMPARE(boxTexts(w), kEmptyBoxes);
        writeFile(folder + "/late.qzd", "x"); // the list is filled once, when the window opens
        // Gives any folder watcher time to react before the count is checked again.
        QTest::qWait(50);
        QCOMPARE(fileList(w)->count(), 3);
        QVERIFY(sandbox->messages.isEmpty());
    }

    void folderWithoutQzdFilesOpensWithAnEmptyList()
    {
        // The folder exists but holds no .qzd file. Unlike a missing folder, this opens the window
        // without a message.
        writeFile(listedFolder("Form4") + "/readme.txt", "x");
        AnswerWindow *w = openImport("Form4");
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QCOMPARE(fileList(w)->count(), 0);
        QVERIFY(child(w, "Label3")->isHidden());
        QCOMPARE(boxTexts(w), kEmptyBoxes);
        QVERIFY(sandbox->messages.isEmpty());
    }

    // A first file with twelve answers is chosen, then a second one: the boxes show what the second
    // read gives, or keep the first file's answers when the read fails.
    void choosingAFileShowsItsAnswers_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("records"); // of the second answer file; -1: it does not exist
        QTest::addColumn<bool>("succeeds");

        // Form4 accepts up to 87 records and fails at 88. Form4w accepts 88 and 110 and fails at
        // 111, so the limit differs by edition.
        QTest::newRow("Form4, 34 records") << "Form4" << 34 << true;
        QTest::newRow("Form4, 30 records: the rest cleared") << "Form4" << 30 << true;
        QTest::newRow("Form4, 22 records") << "Form4" << 22 << true;
        QTest::newRow("Form4, 0 bytes") << "Form4" << 0 << true;
        // With no answer file, the read creates an empty one (checked below) and counts as a
        // success that empties the boxes.
        QTest::newRow("Form4, no answer file: made empty") << "Form4" << -1 << true;
        QTest::newRow("Form4, 87 records") << "Form4" << 87 << true;
        QTest::newRow("Form4, 88 records") << "Form4" << 88 << false;
        QTest::newRow("Form4w, 88 records") << "Form4w" << 88 << true;
        QTest::newRow("Form4w, 110 records") << "Form4w" << 110 << true;
        QTest::newRow("Form4w, 111 records") << "Form4w" << 111 << false;
    }

    void choosingAFileShowsItsAnswers()
    {
        QFETCH(QString, window);
        QFETCH(int, records);
        QFETCH(bool, succeeds);
        addListedFile(window, "one.qzd", 34, "one");
        // The answer file is the listed name exactly as shown with "2" appended; a file of the
        // same name in other capitals is not it.
        addListedFile(window, "two.Qzd", records, "two");
        // The decoy holds a full set of answers under the lower-case name. If the window read it,
        // the boxes would show "decoy" answers.
        writeFile(resourceFolder(window) + "two.qzd2", answerFile(34, "decoy"));

        AnswerWindow *w = openImport(window);
        QVERIFY(w);
        // Label3 stays hidden until a file has been chosen.
        QVERIFY(child(w, "Label3")->isHidden());
        chooseFile(w, "one.qzd");
        QVERIFY(!child(w, "Label3")->isHidden());
        QCOMPARE(boxTexts(w), answersOf("one"));

        chooseFile(w, "two.Qzd");
        // On success the boxes match the second file. std::max turns -1 into 0, so a missing file
        // expects all boxes empty. For example, with 30 records the boxes past record 30 are
        // cleared. On failure the first file's answers stay.
        QCOMPARE(boxTexts(w), succeeds ? answersOf("two", std::max(records, 0)) : answersOf("one"));
        QVERIFY(!child(w, "Label3")->isHidden());
        QVERIFY(findImport(window));
        QVERIFY(sandbox->messages.isEmpty());
        if (records < 0)
            QCOMPARE(QFileInfo(resourceFolder(window) + "two.Qzd2").size(), 0);
        QCOMPARE(readFile(listedFolder(window) + "/two.Qzd"),
                 QByteArray("listed file, never read"));
    }

    void missingResourceFolderChangesNothing()
    {
        // Neither the answer file nor the resource folder exists here.
        addListedFile("Form4", "a.qzd", -1, "");
        AnswerWindow *w = openImport("Form4");
        QVERIFY(w);
        chooseFile(w, "a.qzd");
        QVERIFY(!child(w, "Label3")->isHidden());
        QCOMPARE(boxTexts(w), kEmptyBoxes);
        // Unlike a missing answer file inside an existing folder, nothing is created: no folder,
        // and no new file in the listed folder.
        QVERIFY(!QFileInfo::exists(resourceFolder("Form4")));
        QCOMPARE(QDir(listedFolder("Form4")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{"a.qzd"});
        QVERIFY(sandbox->messages.isEmpty());
    }

    void keyboardMovesTheChoice()
    {
        addListedFile("Form4", "a.qzd", 34, "a");
        addListedFile("Form4", "b.qzd", 34, "b");
        AnswerWindow *w = openImport("Form4");
        QVERIFY(w);
        chooseFile(w, "a.qzd");
        QCOMPARE(boxTexts(w), answersOf("a"));
        // Moving the current item with the keyboard reads the new file, just as a click does.
        QTest::keyClick(fileList(w), Qt::Key_Down);
        QCOMPARE(boxTexts(w), answersOf("b"));
        QTest::keyClick(fileList(w), Qt::Key_Up);
        QCOMPARE(boxTexts(w), answersOf("a"));

        // A click on the file already chosen reads it again.
        w->answerBox(1)->setText("typed");
        // a.qzd is already current, yet the click reads it again and overwrites the typed text in
        // box 1.
        chooseFile(w, "a.qzd");
        QCOMPARE(boxTexts(w), answersOf("a"));
    }

    void bothFolderWindowsAtOnceKeepTheirOwnAnswers()
    {
        // Both editions hold a file with the same name but different tags, so each window must
        // read from its own edition's folder.
        addListedFile("Form4", "a.qzd", 34, "base");
        addListedFile("Form4w", "a.qzd", 34, "vennel");
        AnswerWindow *base = openImport("Form4");
        AnswerWindow *vennel = openImport("Form4w");
        // Two distinct windows must be open at the same time.
        QVERIFY(base && vennel && base != vennel);
        chooseFile(base, "a.qzd");
        chooseFile(vennel, "a.qzd");
        QCOMPARE(boxTexts(base), answersOf("base"));
        QCOMPARE(boxTexts(vennel), answersOf("vennel"));
    }

    void tabReachesTheListThenTheBoxesInOrderThenCancel()
    {
        // One listed file, so the list has an item and can take the focus.
        writeFile(listedFolder("Form4") + "/a.qzd", "x");
        AnswerWindow *w = openImport("Form4");
        QVERIFY(w);
        QStringList chain;
        QWidget *at = fileList(w);
        // Walks the focus chain from the list and skips every widget without Tab focus, for 14
        // stops: the list, the twelve boxes, then "cancelout". Since "cancelout" is a QLabel (see
        // windowFramesAndCancel), it must have been given Tab focus.
        for (int i = 0; i < 14; ++i, at = at->nextInFocusChain()) {
            while (!(at->focusPolicy() & Qt::TabFocus))
                at = at->nextInFocusChain();
            chain << at->objectName();
        }
        QCOMPARE(chain, QStringList({"File1", "Text1", "Text2", "Text3", "Text4", "Text5", "Text6",
                                     "Text7", "Text8", "Text9", "Text10", "Text11", "Text12",
                                     "cancelout"}));
    }

    // --- the hand-over to the editor ----------------------------------------------------------

    // The whole road, as the user takes it: New, a name, Retrieve, a file, an answer, Continue.
    // The answer has leading spaces and bytes beyond ASCII in the answer file; the data file
    // gets it without the spaces, byte for byte.
    void clickedAnswerEndsUpInTheSavedRecord_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("k");
        // Each window puts the equation in a different box, including the first and the last.
        QTest::newRow("Elvane") << "get1"
                                << "Form4" << 3;
        QTest::newRow("Elvane ZR") << "get2"
                                   << "Form4zr" << 12;
        QTest::newRow("Elvane (w)") << "get3"
                                    << "Form4w" << 1;
    }

    void clickedAnswerEndsUpInTheSavedRecord()
    {
        QFETCH(QString, choice);
        QFETCH(QString, window);
        QFETCH(int, k);
        // The equation holds bytes above 0x7F. The box must show it as the expected text, and the
        // data file must get these same bytes back.
        const QByteArray equation("E=mc\xb2 \x80/\xe9");
        // A 34-record answer file in which record 22 + k carries the equation after three spaces,
        // and every other record carries "eq n". Box k must show the equation with the spaces
        // gone.
        const QByteArray bytes = answerFile(34, {}, [&](int n) {
            return n == 22 + k ? "   " + equation : "eq " + QByteArray::number(n);
        });
        // Form4zr is reached through its presence file and a dialog answer with an upper-case
        // extension. The folder windows get a listed file whose answer file is written separately,
        // with the chosen bytes.
        if (window == "Form4zr") {
            makeZrPresent();
            dialogAnswer = sandbox->localAppData() + "/picked.QZD2";
            writeFile(dialogAnswer, bytes);
        } else {
            addListedFile(window, "eq.qzd", -1, "");
            writeFile(resourceFolder(window) + "eq.qzd2", bytes);
        }
        // Two catalogue entries already exist, so the saved record is the third one in the data
        // file. The comparison below skips the first two (2 * 212 bytes).
        sandbox->writeCatalogue({{"one", "1", "", ""}, {"two", "2", "", ""}});

        catalogue::Form2 *e = openEditorFromMain();
        QVERIFY(e);
        // The name is typed before Retrieve. The check after the hand-over shows that the answer
        // replaces only the equation box.
        child<QLineEdit>(e, "Text1")->setText("Imported");
        retrieve(e, choice);
        AnswerWindow *w = findImport(window);
        QVERIFY(w);
        // Form4zr opens with its answers already read from the dialog's file, so only the folder
        // windows need a file chosen.
        if (window != "Form4zr")
            chooseFile(w, "eq.qzd");
        QCOMPARE(w->answerBox(k)->text(), QStringLiteral("E=mc² €/é"));
        // Clicking an answer box hands its text to the editor and closes the import window.
        click(w, QStringLiteral("Text%1").arg(k));
        settle();
        QVERIFY(!findImport(window));
        QCOMPARE(editor(), e);
        QCOMPARE(equationBox(e), QStringLiteral("E=mc² €/é"));
        QCOMPARE(child<QLineEdit>(e, "Text1")->text(), QStringLiteral("Imported"));

        // Solve cannot read the answer's equation: the editor says so, and a second Continue
        // stores it as it is.
        click(e, "cont1");
        // The first Continue keeps the editor open.
        QCOMPARE(editor(), e);
        click(e, "cont1");
        settle();
        QVERIFY(!editor());
        // Expected record: the padded name, the padded equation bytes without their leading
        // spaces, 80 and then 30 spaces, and two zero bytes.
        const QByteArray record = padded("Imported") + padded(equation) + QByteArray(80, ' ') +
                                  QByteArray(30, ' ') + QByteArray(2, '\0');
        QCOMPARE(sandbox->dataBytes().mid(2 * 212), record);
        // The editor's notice about Solve is not among the recorded messages.
        QVERIFY(sandbox->messages.isEmpty());
    }

    void answerClickWithTheEditorClosedOpensAFreshOne()
    {
        addListedFile("Form4", "a.qzd", 34, "a");
        // The import window is opened directly, with no editor behind it.
        AnswerWindow *w = openImport("Form4");
        QVERIFY(w);
        QVERIFY(!editor());
        chooseFile(w, "a.qzd");
        click(w, "Text5");
        settle();
        catalogue::Form2 *e = editor();
        QVERIFY(e);
        // The editor opened by the hand-over is not in edit mode and has an empty name; only the
        // equation comes from box 5.
        QVERIFY(!e->inEditMode());
        QCOMPARE(equationBox(e), answerOf("a", 5));
        QCOMPARE(child<QLineEdit>(e, "Text1")->text(), QString());
        QVERIFY(!findImport("Form4"));
    }

    void typedTextIsWhatTheEditorGets()
    {
        // The editor is already open when the window is opened directly, so the click must reach
        // that same editor.
        addListedFile("Form4w", "a.qzd", 34, "a");
        catalogue::Form2 *e = openEditorFromMain();
        AnswerWindow *w = openImport("Form4w");
        chooseFile(w, "a.qzd");
        QLineEdit *box = w->answerBox(4);
        box->setFocus();
        box->selectAll();
        // The typed text replaces the file's answer. The editor gets the box's current text, not
        // the record that was read.
        QTest::keyClicks(box, "v = u + a*t");
        click(w, "Text4");
        settle();
        QCOMPARE(equationBox(e), QStringLiteral("v = u + a*t"));
        QVERIFY(!findImport("Form4w"));
    }

    void emptyAnswerEmptiesTheEquationBox()
    {
        // No file is chosen, so box 7 is still empty when it is clicked.
        writeFile(listedFolder("Form4") + "/a.qzd", "x");
        catalogue::Form2 *e = openEditorFromMain();
        child<QLineEdit>(e, "Text2")->setText("before");
        AnswerWindow *w = openImport("Form4");
        click(w, "Text7");
        settle();
        // An empty answer is still handed over, and it clears the "before" text.
        QCOMPARE(equationBox(e), QString());
        QVERIFY(!findImport("Form4"));
    }

    void cancelAndCloseLeaveTheEditorAlone_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("byCancel");
        QTest::addColumn<bool>("editorOpen");
        // Both windows are tried with Cancel and with the close button while an editor is open,
        // and with Cancel alone while none is open.
        for (const char *window : {"Form4", "Form4zr"}) {
            QTest::addRow("%s, Cancel, editor open", window) << window << true << true;
            QTest::addRow("%s, close button, editor open", window) << window << false << true;
            QTest::addRow("%s, Cancel, editor closed", window) << window << true << false;
        }
    }

    void cancelAndCloseLeaveTheEditorAlone()
    {
        QFETCH(QString, window);
        QFETCH(bool, byCancel);
        QFETCH(bool, editorOpen);
        // Every row prepares both windows, so either can open: Form4 lists a.qzd, and Form4zr's
        // dialog returns the same answer file.
        addListedFile("Form4", "a.qzd", 34, "a");
        makeZrPresent();
        dialogAnswer = resourceFolder("Form4") + "a.qzd2";
        if (editorOpen)
            child<QLineEdit>(openEditorFromMain(), "Text2")->setText("keep");
        AnswerWindow *w = openImport(window);
        QVERIFY(w);
        if (window == "Form4")
            chooseFile(w, "a.qzd");
        // Cancel is the "cancelout" label. close() stands in for the title-bar button.
        if (byCancel)
            click(w, "cancelout");
        else
            w->close();
        settle();
        QVERIFY(!findImport(window));
        // Leaving the window must neither open nor close the editor.
        QCOMPARE(bool(editor()), editorOpen);
        if (editorOpen)
            QCOMPARE(equationBox(editor()), QStringLiteral("keep"));
    }

    void windowFramesAndCancel_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QSize>("client");
        QTest::newRow("Form4") << "Form4"
                               << "Retrieve from Elvane" << QSize(606, 336);
        QTest::newRow("Form4w") << "Form4w"
                                << "Retrieve from Elvane for Vennel" << QSize(606, 336);
        QTest::newRow("Form4zr") << "Form4zr"
                                 << "Retrieve from Elvane ZR" << QSize(543, 338);
    }

    void windowFramesAndCancel()
    {
        QFETCH(QString, window);
        QFETCH(QString, caption);
        QFETCH(QSize, client);
        // The listed file lets the folder windows open. For Form4zr the dialog returns the same
        // file, in the base edition's folder.
        writeFile(listedFolder(window) + "/a.qzd", "x");
        makeZrPresent();
        dialogAnswer = listedFolder(window) + "/a.qzd";
        AnswerWindow *w = openImport(window);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), caption);
        // Equal minimum and maximum sizes fix the window at the client size.
        QCOMPARE(w->minimumSize(), client);
        QCOMPARE(w->maximumSize(), client);
        const Qt::WindowFlags flags = w->windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        // Qt::Tool includes the Window bit, so the mask tests only the tool-window bit, which
        // would take away the window's own taskbar button.
        QVERIFY(!(flags & (Qt::Tool & ~Qt::Window))); // a taskbar button of its own
        QCOMPARE(child(w, "cancelout")->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(child<QLabel>(w, "cancelout")->toolTip(), QStringLiteral("Cancel action"));
        QCOMPARE(w->answerBox(1)->cursor().shape(), Qt::IBeamCursor);
        // Each of the AnswerCount labels carries the name "Label1".
        QCOMPARE(w->findChildren<QLabel *>("Label1").size(), imports::AnswerCount);
    }

    // --- Form4zr ------------------------------------------------------------------------------

    void zrNeedsAnOrdinaryFileInItsFolder_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("dialogShown");
        QTest::newRow("no folder") << "" << false;
        QTest::newRow("only a subfolder") << "subfolder" << false;
        QTest::newRow("only hidden files") << "hidden" << false;
        QTest::newRow("a file named Elvane") << "file in its place" << false;
        QTest::newRow("a .txt file") << "txt" << true;
    }

    void zrNeedsAnOrdinaryFileInItsFolder()
    {
        QFETCH(QString, content);
        QFETCH(bool, dialogShown);
        // An empty content writes nothing, so the folder does not exist at all.
        if (content == "subfolder")
            QDir().mkpath(zrFolder() + "/answers.qzd2");
        else if (content == "hidden")
            writeFile(zrFolder() + "/.state", "x");
        else if (content == "file in its place")
            writeFile(zrFolder(), "x");
        else if (content == "txt")
            writeFile(zrFolder() + "/notes.txt", "x");
        // The dialog answer is always a valid file, so whenever the dialog is shown, the window
        // opens.
        writeFile(sandbox->localAppData() + "/a.qzd2", answerFile(34, "zr"));
        dialogAnswer = sandbox->localAppData() + "/a.qzd2";

        catalogue::Form2 *e = openEditorFromMain();
        retrieve(e, "get2");
        settle();
        // The dialog appears only after the presence test passes. Otherwise the message is shown
        // and no dialog appears.
        QCOMPARE(dialogs, dialogShown ? 1 : 0);
        AnswerWindow *w = findImport("Form4zr");
        QCOMPARE(bool(w), dialogShown);
        QCOMPARE(sandbox->messages,
                 dialogShown ? QStringList() : QStringList{"ElvaneZR files not found"});
        if (w) {
            QVERIFY(w->isVisible());
            QVERIFY(!child(w, "Label3")->isHidden());
            QCOMPARE(boxTexts(w), answersOf("zr"));
        }
        QVERIFY(editor());
    }

    void zrDialogStartsInTheCurrentFolder()
    {
        makeZrPresent();
        // dialogAnswer is still empty, so this dialog counts as cancelled and leaves no window
        // open. That is why the second open below shows the dialog again.
        openImport("Form4zr");
        QCOMPARE(dialogs, 1);
        QCOMPARE(asked.title, QStringLiteral("Retrieve from Elvane ZR"));
        QCOMPARE(asked.filter, QStringLiteral("(*.qzd2)"));
        // The dialog starts in the process's current folder, not in the folder the presence test
        // looks at.
        QCOMPARE(asked.startFolder, QDir::currentPath());
        QVERIFY(asked.startFolder != zrFolder());

        const QString elsewhere = sandbox->localAppData();
        // Changing the current folder moves the next dialog's start with it.
        QDir::setCurrent(elsewhere);
        openImport("Form4zr");
        QCOMPARE(dialogs, 2);
        QCOMPARE(asked.startFolder, elsewhere);
    }

    void zrWindowOnlyAfterASuccessfulRead_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QStringList>("boxes");
        // The 87/88 limit is the same as Form4's base edition.
        QTest::newRow("87 records") << "87" << true << answersOf("zr");
        QTest::newRow("88 records") << "88" << false << QStringList();
        QTest::newRow("30 records") << "30" << true << answersOf("zr", 30);
        QTest::newRow("0 bytes") << "0" << true << kEmptyBoxes;
        QTest::newRow("cancelled") << "" << false << QStringList();
        // A folder or a named pipe returned by the dialog fails just as a cancel does: no window,
        // and one message.
        QTest::newRow("a folder") << "folder" << false << QStringList();
        QTest::newRow("a named pipe") << "pipe" << false << QStringList();
    }

    void zrWindowOnlyAfterASuccessfulRead()
    {
        QFETCH(QString, chosen);
        QFETCH(bool, opens);
        QFETCH(QStringList, boxes);
        makeZrPresent();
        const QString path = sandbox->localAppData() + "/chosen.qzd2";
        if (chosen == "folder")
            QDir().mkpath(path);
        else if (chosen == "pipe")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        else if (!chosen.isEmpty())
            writeFile(path, answerFile(chosen.toInt(), "zr"));
        // An empty chosen value makes the seam return nothing, which stands for the user
        // cancelling.
        dialogAnswer = chosen.isEmpty() ? QString() : path;

        AnswerWindow *w = openImport("Form4zr");
        settle();
        QCOMPARE(bool(w), opens);
        // The returned pointer and the shell's registry must agree.
        QCOMPARE(bool(findImport("Form4zr")), opens);
        QCOMPARE(sandbox->messages,
                 opens ? QStringList() : QStringList{"ElvaneZR files not found"});
        if (w)
            QCOMPARE(boxTexts(w), boxes);
    }

    void zrReopeningWhileOpenShowsNoDialog()
    {
        makeZrPresent();
        dialogAnswer = sandbox->localAppData() + "/a.qzd2";
        writeFile(dialogAnswer, answerFile(34, "zr"));
        AnswerWindow *w = openImport("Form4zr");
        QVERIFY(w);
        // Typed text, and a changed file on disk, show whether the second open reads the file
        // again.
        w->answerBox(2)->setText("typed");
        writeFile(dialogAnswer, answerFile(34, "changed"));
        // Opening again returns the window already up, without a dialog and without a new read:
        // the typed text and the old "zr" answer both stay.
        QCOMPARE(openImport("Form4zr"), w);
        QCOMPARE(dialogs, 1);
        QCOMPARE(w->answerBox(2)->text(), QStringLiteral("typed"));
        QCOMPARE(w->answerBox(3)->text(), answerOf("zr", 3));
    }

    // Without the seam the user gets Qt's open-file dialog: its title, filter and start folder,
    // files listed whatever the case of .qzd2, and only existing files.
    void zrRealDialog_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("a file chosen") << true;
        QTest::newRow("cancelled") << false;
    }

    void zrRealDialog()
    {
        QFETCH(bool, accept);
        // Clears the seam so openImport() shows Qt's own dialog.
        imports::setOpenFileSeam({});
        makeZrPresent();
        const QString start = QDir::currentPath();
        // Two answer files whose extensions differ only in capitals, and a .txt file, all in the
        // folder where the dialog starts. A.QZD2 alone carries the "upper" tag, so the final box
        // check proves which file was read.
        for (const char *name : {"b.qzd2", "A.QZD2", "c.txt"})
            writeFile(start + "/" + name, answerFile(34, name[0] == 'A' ? "upper" : "lower"));

        // These are filled from inside the timer callback while the dialog's exec() blocks, and
        // they are checked only after openImport() returns.
        QString title, folder;
        QStringList filters, shown;
        QList<int> cutColumns;
        QFileDialog::FileMode mode = QFileDialog::AnyFile;
        // Acts on the dialog once it is up, or after five seconds whatever it lists. The dialog
        // lives until its exec() returns, so one that is still there was answered before its
        // event loop ran: it is answered again until it is gone.
        QTimer poll;
        QElapsedTimer waited;
        waited.start();
        // QPointer turns null once the dialog is destroyed, so the callback stops answering it.
        QPointer<QFileDialog> answered;
        poll.callOnTimeout([&] {
            if (answered) {
                static_cast<QDialog *>(answered.data())
                    ->done(accept ? QDialog::Accepted : QDialog::Rejected);
                return;
            }
            QFileDialog *dialog = nullptr;
            // Finds the visible QFileDialog among the top-level widgets. The later lookups of
            // "listView", "treeView" and "fileNameEdit" depend on Qt's widget-based file dialog.
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<QFileDialog *>(top); d && d->isVisible())
                    dialog = d;
            auto *view = dialog ? dialog->findChild<QListView *>("listView") : nullptr;
            // At least two rows means both .qzd2 files are listed; the filter keeps c.txt out.
            const bool listedAll = view && view->model()->rowCount(view->rootIndex()) >= 2;
            if (!dialog || (!listedAll && waited.elapsed() < 5000))
                return;
            title = dialog->windowTitle();
            // Every column of the details shows its contents whole.
            if (auto *details = dialog->findChild<QTreeView *>("treeView"); details && listedAll)
                for (int c = 0; c < details->header()->count(); ++c)
                    for (int r = 0; r < details->model()->rowCount(details->rootIndex()); ++r) {
                        const QModelIndex cell =
                            details->model()->index(r, c, details->rootIndex());
                        // Records every column that is narrower than one of its cells' size hints.
                        // Each column is added at most once.
                        if (details->header()->sectionSize(c) <
                                details->sizeHintForIndex(cell).width() &&
                            !cutColumns.contains(c))
                            cutColumns << c;
                    }
            folder = dialog->directory().absolutePath();
            filters = dialog->nameFilters();
            mode = dialog->fileMode();
            // Names are collected only when listedAll holds, so a dialog taken after the
            // five-second limit leaves shown empty.
            for (int i = 0; listedAll && i < view->model()->rowCount(view->rootIndex()); ++i)
                shown << view->model()->index(i, 0, view->rootIndex()).data().toString();
            answered = dialog;
            if (accept) {
                // Typed as the user would: selectFile() leaves the box alone while it has focus.
                dialog->findChild<QLineEdit *>("fileNameEdit")->setText("A.QZD2");
                static_cast<QDialog *>(dialog)->accept();
            } else {
                dialog->reject();
            }
        });
        // The poll starts before openImport(), because exec() runs its own event loop and the
        // timer fires inside it.
        poll.start(20);
        AnswerWindow *w = openImport("Form4zr");

        QCOMPARE(title, QStringLiteral("Retrieve from Elvane ZR"));
        QCOMPARE(folder, start);
        QCOMPARE(filters, QStringList{"(*.qzd2)"});
        // ExistingFile mode lets only files that already exist be picked.
        QCOMPARE(mode, QFileDialog::ExistingFile);
        QCOMPARE(cutColumns, QList<int>());
        // Sorted before comparing, so the dialog's own ordering does not matter.
        shown.sort();
        QCOMPARE(shown, QStringList({"A.QZD2", "b.qzd2"}));
        QCOMPARE(bool(w), accept);
        if (w)
            QCOMPARE(boxTexts(w), answersOf("upper"));
        else
            QCOMPARE(sandbox->messages, QStringList{"ElvaneZR files not found"});
    }
};

// QTEST_MAIN provides main() and the application object. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestImportWindows)
#include "test_import_windows.moc"
