// The main window: its load from crafted data files, title clicks, New and Edit, the hand pointer
// over titles, Close, and the program's end with its last window.
#include "catalogue/editor.h"
#include "catalogue/main_window.h"
#include "shell/controls.h"
#include "shell/handlers.h"
#include "shell/windows.h"
#include "support/test_support.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using namespace testsupport;
using catalogue::Form1;

// Every test slot gets a Sandbox of its own, made in init and dropped in cleanup. The data folder,
// data file, collected messages, end code and last-window count that the checks read therefore
// start fresh for each test.
class TestMainWindow : public QObject
{
    Q_OBJECT
    std::unique_ptr<Sandbox> sandbox;

    // Opens the window registered as "Form1" through shell::openWindow. Tests call it again after
    // a close to get a window that loads the data file anew.
    Form1 *openMain() { return shell::openWindow<Form1>(QStringLiteral("Form1")); }

private slots:
    // QtTest calls init before each test function and cleanup after it. Resetting the unique_ptr
    // destroys the test's Sandbox before the next init makes another.
    void init() { sandbox = std::make_unique<Sandbox>(); }
    void cleanup() { sandbox.reset(); }

    // No data file is written first, so opening Form1 must take the first-use path. That path
    // leaves two files in the data folder and an empty data file. It also leaves fifteen blank
    // titles, next free slot 1, selection 0 and blank shown fields.
    void firstStartSetsUpDataFolder()
    {
        Form1 *w = openMain();
        QVERIFY(w->ranFirstUseSetUp());
        // QDir sorts by name ignoring case by default, so "evate.txt" is listed before "Mox.txt".
        QCOMPARE(QDir(sandbox->dataFolder()).entryList(QDir::Files),
                 QStringList({"evate.txt", "Mox.txt"}));
        // First-use setup creates the data file but writes no record into it.
        QCOMPARE(QFileInfo(sandbox->dataFile()).size(), 0);
        QCOMPARE(titles(w), QStringList(15, QString()));
        QCOMPARE(w->nextFreeSlotBox()->text(), QStringLiteral("1"));
        QCOMPARE(w->selectedRecordBox()->text(), QStringLiteral("0"));
        QCOMPARE(w->shownName(), QString());
        QCOMPARE(w->shownEquation(), QString());
    }

    // Each row gives raw data-file bytes, the fifteen titles the window should show, and the next
    // free slot text. With three records, slots 1 to 3 are taken and the next free is 4. With
    // fifteen or more, it is 16, since no slot among the fifteen is free.
    void loadShowsTitlesAndNextFreeSlot_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("expectedTitles");
        QTest::addColumn<QString>("nextFree");

        QStringList three = {"Name 1", "Name 2", "Name 3"};
        // The window always shows fifteen titles, so the expected list is padded with twelve
        // blanks.
        three += QStringList(12, QString());
        QTest::newRow("empty") << QByteArray() << QStringList(15, QString()) << "1";
        QTest::newRow("three records") << catalogueBytes(numberedRows(3)) << three << "4";

        QStringList fifteen;
        for (int i = 1; i <= 15; ++i)
            fifteen << QStringLiteral("Name %1").arg(i);
        QTest::newRow("full") << catalogueBytes(numberedRows(15)) << fifteen << "16";
        // Records 16 and 17 are neither shown nor counted: the titles and next free slot match the
        // full fifteen.
        QTest::newRow("more than fifteen") << catalogueBytes(numberedRows(17)) << fifteen << "16";

        std::vector<Row> gap = numberedRows(15);
        // Index 8 is slot 9. Its name becomes spaces only while its equation, variables and
        // description stay.
        gap[8].name = QStringLiteral("     ");
        QStringList gapTitles = fifteen;
        gapTitles[8] = QString();
        // A record without a name that holds other text is no free slot: an add never takes it.
        QTest::newRow("spaces-only name in the middle") << catalogueBytes(gap) << gapTitles << "16";

        QStringList two = {"Name 1", "Name 2"};
        two += QStringList(13, QString());
        // The first 500 bytes keep two whole records and not the third. So two titles show and the
        // next free slot is 3.
        QTest::newRow("500 bytes") << catalogueBytes(numberedRows(3)).left(500) << two << "3";

        QByteArray zeroName = catalogueBytes(numberedRows(2));
        // Overwrites the first 50 bytes with zero bytes; the expected titles show that this blanks
        // only the first record's name. The next free slot is still 3, so slot 1 counts as taken,
        // as with the spaces-only name.
        zeroName.replace(0, 50, QByteArray(50, '\0'));
        QStringList zeroTitles = {QString(), "Name 2"};
        zeroTitles += QStringList(13, QString());
        QTest::newRow("zero-byte name") << zeroName << zeroTitles << "3";

        // The leading spaces of "   lead" are not shown in the title. A record holding only a name
        // still takes slot 1, so the next free slot is 2.
        std::vector<Row> padded = {{"   lead", "", "", ""}};
        QStringList paddedTitles = {"lead"};
        paddedTitles += QStringList(14, QString());
        QTest::newRow("leading spaces") << catalogueBytes(padded) << paddedTitles << "2";
    }
    // Writes the row's bytes, opens the window and checks three things. The load path ran instead
    // of first-use setup, titles and next free slot match, and nothing was selected.
    void loadShowsTitlesAndNextFreeSlot()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, expectedTitles);
        QFETCH(QString, nextFree);
        sandbox->writeDataBytes(file);
        Form1 *w = openMain();
        // Any data file already present skips first-use setup, the empty one in the "empty" row
        // included.
        QVERIFY(!w->ranFirstUseSetUp());
        QCOMPARE(titles(w), expectedTitles);
        QCOMPARE(w->nextFreeSlotBox()->text(), nextFree);
        QCOMPARE(w->selectedRecordBox()->text(), QStringLiteral("0"));
        QCOMPARE(sandbox->dataBytes(), file); // the load never writes
    }

    // A title click reads its record from the data file at that moment, not from what the load
    // kept.
    void titleClickShowsTheRecordAsOnDisk()
    {
        sandbox->writeCatalogue({{"Ohm", "V=IR", "V = volts\nI = amps", "Ohm's law"},
                                 {"Area", "A=pi r^2", "r = radius", "circle"}});
        Form1 *w = openMain();
        // Clicking lbl2 selects record 2. The selected-record box shows "2", and the record's
        // name, equation ("bormula") and description ("desc") fill the shown fields.
        click(w, "lbl2");
        QCOMPARE(w->selectedRecordBox()->text(), QStringLiteral("2"));
        QCOMPARE(w->shownName(), QStringLiteral("Area"));
        QCOMPARE(child<QLineEdit>(w, "bormula")->text(), QStringLiteral("A=pi r^2"));
        QCOMPARE(child<QLabel>(w, "desc")->text(), QStringLiteral("circle"));

        // The file changed on disk since the load: a click shows the new content.
        sandbox->writeCatalogue(
            {{"Ohm", "V=IR", "V = volts\nI = amps", "Ohm's law"}, {"Changed", "x", "y", "z"}});
        click(w, "lbl1");
        QCOMPARE(child<QPlainTextEdit>(w, "ident1")->toPlainText(),
                 QStringLiteral("V = volts\nI = amps"));
        click(w, "lbl2");
        // The click also refreshes the clicked title's caption from the file, not only the shown
        // fields.
        QCOMPARE(w->titleLabel(2)->caption(), QStringLiteral("Changed"));
        QCOMPARE(w->shownName(), QStringLiteral("Changed"));
    }

    // A second click soon after the first reaches a title as a double click: it selects all the
    // same, on the title it lands on, and Edit then opens that entry.
    void quickSecondClickSelectsAsAClickDoes()
    {
        sandbox->writeCatalogue(numberedRows(3));
        Form1 *w = openMain();
        auto *first = w->titleLabel(1);
        auto *second = w->titleLabel(2);
        QTest::mouseClick(first, Qt::LeftButton);
        QTest::mouseDClick(second, Qt::LeftButton);
        QTest::mouseRelease(second, Qt::LeftButton);
        // The double click lands on the second title, so the selection moves to 2 instead of
        // staying on 1.
        QCOMPARE(w->selectedRecordBox()->text(), QStringLiteral("2"));
        QTest::mouseDClick(first, Qt::LeftButton);
        QTest::mouseRelease(first, Qt::LeftButton);
        QCOMPARE(w->selectedRecordBox()->text(), QStringLiteral("1"));
        QCOMPARE(w->shownName(), numberedRows(3)[0].name);
        // Neither double click raised a message.
        QVERIFY(sandbox->messages.isEmpty());
    }

    // Slot 4 is empty after three records. Clicking it after slot 1 selects it and blanks all four
    // shown fields instead of keeping slot 1's, and writes nothing to the file.
    void clickOnEmptySlotSelectsIt()
    {
        sandbox->writeCatalogue(numberedRows(3));
        Form1 *w = openMain();
        click(w, "lbl1");
        click(w, "lbl4");
        QCOMPARE(w->selectedRecordBox()->text(), QStringLiteral("4"));
        QCOMPARE(w->titleLabel(4)->caption(), QString());
        QCOMPARE(w->shownName(), QString());
        QCOMPARE(w->shownEquation(), QString());
        QCOMPARE(w->shownVariables(), QString());
        QCOMPARE(w->shownDescription(), QString());
        QCOMPARE(sandbox->dataBytes(), catalogueBytes(numberedRows(3)));
    }

    // The data folder is removed after the load, so the click's read of record 1 fails. The
    // selection box already shows "1", so the selection is set before the read. One message
    // starting with the expected error text is raised, and the program ends with code 1.
    void titleClickFailureIsReportedAndEnds()
    {
        sandbox->writeCatalogue(numberedRows(1));
        Form1 *w = openMain();
        QDir(sandbox->dataFolder()).removeRecursively();
        click(w, "lbl1");
        QCOMPARE(w->selectedRecordBox()->text(), QStringLiteral("1"));
        QCOMPARE(sandbox->ended, std::optional<int>(1));
        QCOMPARE(sandbox->messages.size(), 1);
        QVERIFY(sandbox->messages.first().startsWith(QStringLiteral("Error 76: Path not found")));
    }

    // qputenv sets XDG_DATA_HOME for this process to a relative path, so the window's data folder
    // cannot be worked out. orReportAndEnd turns the failed open into exactly one message and end
    // code 1, and no Form1 stays registered.
    void loadFailureIsReportedAndNoWindowOpens()
    {
        qputenv("XDG_DATA_HOME", "relative/path");
        shell::orReportAndEnd([this] { openMain(); });
        QCOMPARE(sandbox->messages,
                 QStringList{"Error 513: The folder path could not be detected"});
        QCOMPARE(sandbox->ended, std::optional<int>(1));
        QVERIFY(!shell::findWindow(QStringLiteral("Form1")));
        // The window that never showed is no last window closing: the message came first.
        QCOMPARE(sandbox->lastWindowClosed, 0);
    }

    // The data file's path is made a folder, with an empty Mox.txt beside it in the data folder.
    // Opening then fails through orReportAndEnd with end code 1, and no Form1 is left registered.
    void dataFileThatIsAFolderIsReported()
    {
        QDir().mkpath(sandbox->dataFile());
        QFile marker(sandbox->dataFolder() + "/Mox.txt");
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.close();
        shell::orReportAndEnd([this] { openMain(); });
        QCOMPARE(sandbox->ended, std::optional<int>(1));
        QVERIFY(!shell::findWindow(QStringLiteral("Form1")));
    }

    // emptySlot 0 clears no slot. Otherwise that 1-based slot is cleared. When nameOnly is set,
    // the slot keeps an equation, variables and description with a blank name. refused tells
    // whether New must show the full message instead of opening Form2.
    void newRefusesWhenTitle15IsTakenOrNoSlotIsFree_data()
    {
        QTest::addColumn<int>("emptySlot");
        QTest::addColumn<bool>("nameOnly"); // only the name of that slot is empty
        QTest::addColumn<bool>("refused");
        QTest::newRow("full") << 0 << false << true;
        // New looks at title 15 alone, as the program always has.
        QTest::newRow("slot 9 free, 15 taken") << 9 << false << true;
        QTest::newRow("slot 15 free") << 15 << false << false;
        // A record without a name but with an equation is no free slot: an add would not go
        // there, so New says so at once.
        QTest::newRow("slot 15 nameless, not free") << 15 << true << true;
    }
    void newRefusesWhenTitle15IsTakenOrNoSlotIsFree()
    {
        QFETCH(int, emptySlot);
        QFETCH(bool, nameOnly);
        QFETCH(bool, refused);
        std::vector<Row> catalogue = numberedRows(15);
        // emptySlot is 1-based, so slot 15 is catalogue[14].
        if (emptySlot)
            catalogue[static_cast<std::size_t>(emptySlot - 1)] =
                nameOnly ? Row{"", "E", "v", "d"} : Row{};
        sandbox->writeCatalogue(catalogue);
        Form1 *w = openMain();
        click(w, "newer");
        // A refusal shows that exact message and opens no Form2; an accepted New opens Form2 and
        // shows no such message.
        QCOMPARE(sandbox->messages.contains("Database is full. Delete a record to add new."),
                 refused);
        QCOMPARE(shell::findWindow(QStringLiteral("Form2")) != nullptr, !refused);
    }

    // With no data file the catalogue is empty, so the hint label shows. Its text must fit the
    // label's width in its font. It is also the side-bar's accessible description. After a close
    // and a reopen on a one-record file, the hint is hidden.
    void emptyCatalogueShowsWhereToStart()
    {
        Form1 *w = openMain();
        auto *hint = child<QLabel>(w, "hint");
        QVERIFY(hint->isVisible());
        QCOMPARE(hint->text(),
                 QStringLiteral("Add an equation with New (Ctrl+N) or from the Library (Ctrl+L)."));
        // horizontalAdvance gives the text's width in pixels. Keeping it within the label's width
        // means the one line is not clipped.
        QVERIFY(hint->fontMetrics().horizontalAdvance(hint->text()) <= hint->width());
        QCOMPARE(child(w, "Picture1")->accessibleDescription(), hint->text());
        w->close();
        // settle runs between the close and the next openMain so that the close has been processed
        // before the new window opens.
        settle();
        sandbox->writeCatalogue(numberedRows(1));
        w = openMain();
        QVERIFY(!child<QLabel>(w, "hint")->isVisible());
    }

    // A name with spaces must be cut after a whole word, "Distance". A single 50-letter word has
    // no space, so it is cut inside the word and still starts "WWW".
    void longTitlesAreCutAtAWordWithAnEllipsis_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shownStart"); // the start the title shows before the "…"
        QTest::newRow("words") << "Distance under constant acceleration from rest"
                               << "Distance";
        QTest::newRow("one long word") << QString(50, u'W') << "WWW";
    }
    void longTitlesAreCutAtAWordWithAnEllipsis()
    {
        QFETCH(QString, name);
        QFETCH(QString, shownStart);
        sandbox->writeCatalogue({{name, "e", "", ""}});
        Form1 *w = openMain();
        // text() is the shortened text on screen. The full name stays in caption() and in the
        // tooltip, as the last two checks require.
        const QString shown = w->titleLabel(1)->text();
        // QChar(0x2026) is the single-character ellipsis "…".
        QVERIFY2(shown.startsWith(shownStart) && shown.endsWith(QChar(0x2026)), qPrintable(shown));
        QVERIFY(!shown.chopped(1).endsWith(u' '));
        // Cut where a word ends, when the first word fits.
        if (name.contains(u' '))
            QCOMPARE(name.at(shown.size() - 1), QChar(u' '));
        QVERIFY(w->titleLabel(1)->fontMetrics().horizontalAdvance(shown) <=
                w->titleLabel(1)->contentsRect().width());
        QCOMPARE(w->titleLabel(1)->caption(), name);
        QVERIFY(w->titleLabel(1)->toolTip().contains(name));
    }

    // "Label3" is the Edit command. With nothing selected and an empty equation box, it shows one
    // message and opens no Form2.
    void editNeedsAnEquation()
    {
        sandbox->writeCatalogue(numberedRows(2));
        Form1 *w = openMain();
        click(w, "Label3");
        QCOMPARE(sandbox->messages, QStringList{"Choose an equation to edit"});
        QVERIFY(!shell::findWindow(QStringLiteral("Form2")));

        // Text typed into the empty equation box is enough for Edit, with nothing selected.
        child<QLineEdit>(w, "bormula")->setText(QStringLiteral("typed"));
        click(w, "Label3");
        auto *editor = shell::findWindow<catalogue::Form2>(QStringLiteral("Form2"));
        QVERIFY(editor);
        QVERIFY(editor->inEditMode());
        QCOMPARE(child<QLineEdit>(editor, "Text2")->text(), QStringLiteral("typed"));
        QCOMPARE(sandbox->messages.size(), 1);
    }

    // Titles with a caption get the pointing hand. lbl3 is blank and has no cursor set at all.
    // Setting a caption, even spaces only, gives it the hand. The six commands always show the
    // hand.
    void handPointerOverTitlesWithText()
    {
        sandbox->writeCatalogue(numberedRows(2));
        Form1 *w = openMain();
        QCOMPARE(w->titleLabel(1)->cursor().shape(), Qt::PointingHandCursor);
        // WA_SetCursor stays false while no cursor was set on the widget itself, so the blank
        // title uses whatever its parent shows.
        QVERIFY(!w->titleLabel(3)->testAttribute(Qt::WA_SetCursor));
        w->titleLabel(3)->setCaption(QStringLiteral("   "));
        QCOMPARE(w->titleLabel(3)->cursor().shape(), Qt::PointingHandCursor);
        for (const char *command : {"newer", "Label3", "deleteme", "helpme", "aboutme", "closeme"})
            QCOMPARE(child(w, command)->cursor().shape(), Qt::PointingHandCursor);
    }

    // Form2 is opened from New and stays open while Form1 closes. Closing Form1 alone must not
    // count as the last window closing. Closing Form2 afterwards counts once.
    void closeEndsTheProgramOnlyWithTheLastWindow()
    {
        Form1 *w = openMain();
        click(w, "newer");
        QVERIFY(shell::findWindow(QStringLiteral("Form2")));
        click(w, "closeme");
        settle();
        QVERIFY(!shell::findWindow(QStringLiteral("Form1")));
        QCOMPARE(sandbox->lastWindowClosed, 0);
        click(shell::findWindow(QStringLiteral("Form2")), "closeme");
        settle();
        QCOMPARE(sandbox->lastWindowClosed, 1);
    }

    // The previous window had record 2 selected. The reopened window starts with no selection and
    // with titles and next free slot read from the new one-record file.
    void reopeningStartsFromTheDataFile()
    {
        sandbox->writeCatalogue(numberedRows(2));
        Form1 *w = openMain();
        click(w, "lbl2");
        w->close();
        settle();
        sandbox->writeCatalogue(numberedRows(1));
        w = openMain();
        QCOMPARE(w->selectedRecordBox()->text(), QStringLiteral("0"));
        QCOMPARE(w->titleLabel(2)->caption(), QString());
        QCOMPARE(w->nextFreeSlotBox()->text(), QStringLiteral("2"));
        QCOMPARE(w->shownName(), QString());
    }

    // Checks the fixed size, the frameless flag, the title, two control rectangles, the equation
    // box's tooltip and the initial focus on the side bar "Picture1".
    void designAndFocus()
    {
        Form1 *w = openMain();
        QCOMPARE(w->size(), QSize(545, 361));
        QVERIFY(w->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(w->windowTitle(), QStringLiteral("Form1"));
        QCOMPARE(child(w, "lbl7")->geometry(), QRect(16, 140, 112, 17));
        QCOMPARE(child(w, "bormula")->geometry(), QRect(173, 80, 313, 30));
        QCOMPARE(child(w, "bormula")->toolTip(), QStringLiteral("Copy and Paste"));
        QCOMPARE(w->focusWidget(), child(w, "Picture1"));
        // Tab goes side-bar, the nine commands, equation, variables.
        QCOMPARE(tabChain(child(w, "Picture1")),
                 QStringList({"Picture1", "newer", "Label3", "deleteme", "helpme", "aboutme",
                              "solveme", "libraryme", "closeme", "fileme", "bormula", "ident1"}));
    }

    // Several titles chosen together, by mouse and by keyboard. Steps: "click 1" a plain click,
    // "ctrl 4" / "shift 4" a click with the key held, "Down", "shift+Down", "ctrl+Space" and
    // the like the side-bar's keys. Slot 3 is empty: it is never chosen with others.
    void titlesAreChosenTogether_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<int>>("chosen");
        QTest::addColumn<int>("shown");
        // Shortens each QTest::newRow call to the name, steps, chosen slots and shown slot. In
        // "Shift+Down", Down picks slot 1 and two Shift+Down steps extend to 2 and then to 4,
        // skipping the empty slot 3.
        const auto row = [](const char *name, const QStringList &steps, const QList<int> &chosen,
                            int shown) { QTest::newRow(name) << steps << chosen << shown; };
        row("Ctrl+click adds", {"click 1", "ctrl 4"}, {1, 4}, 4);
        row("Ctrl+click takes out", {"click 1", "ctrl 2", "ctrl 4", "ctrl 2"}, {1, 4}, 4);
        row("taking out the shown one shows the next chosen",
            {"click 2", "ctrl 4", "ctrl 1", "ctrl 1"}, {2, 4}, 2);
        row("Ctrl+click down to one is one selected", {"click 1", "ctrl 2", "ctrl 2"}, {1}, 1);
        row("Shift+click passes the empty slot", {"click 1", "shift 4"}, {1, 2, 4}, 4);
        row("Shift+click from the last Ctrl+click", {"click 1", "ctrl 4", "shift 5"}, {4, 5}, 5);
        row("Shift+Down", {"Down", "shift+Down", "shift+Down"}, {1, 2, 4}, 4);
        row("Shift+Up back to one", {"Down", "shift+Down", "shift+Up"}, {1}, 1);
        row("Ctrl+Down moves the frame, Ctrl+Space chooses",
            {"Down", "ctrl+Down", "ctrl+Down", "ctrl+Space"}, {1, 4}, 4);
        row("Ctrl+Space takes the framed one out",
            {"Down", "shift+Down", "shift+Down", "ctrl+Up", "ctrl+Space"}, {1, 4}, 4);
        row("a plain click: one again", {"click 1", "ctrl 4", "click 2"}, {2}, 2);
        row("plain Down: one again", {"click 1", "shift 4", "Down"}, {5}, 5);
        row("Ctrl+click on an empty title is a click", {"click 1", "ctrl 3"}, {3}, 3);
    }
    void titlesAreChosenTogether()
    {
        QFETCH(QStringList, steps);
        QFETCH(QList<int>, chosen);
        QFETCH(int, shown);
        std::vector<Row> rows = numberedRows(5);
        // Empties slot 3, so steps that pass over it show it is skipped.
        rows[2] = {};
        sandbox->writeCatalogue(rows);
        const QByteArray before = sandbox->dataBytes();
        Form1 *w = openMain();
        QWidget *sideBar = child(w, "Picture1");
        for (const QString &step : steps) {
            // The first word of a step: "ctrl" from "ctrl 4", or "click" for a plain click. A step
            // without a space is a key sequence instead.
            const QString what = step.section(u' ', 0, 0);
            if (step.contains(u' ')) {
                // Anything other than "ctrl" or "shift", such as "click", is a click with no key
                // held.
                const Qt::KeyboardModifiers held = what == "ctrl"    ? Qt::ControlModifier
                                                   : what == "shift" ? Qt::ShiftModifier
                                                                     : Qt::NoModifier;
                QTest::mouseClick(w->titleLabel(step.section(u' ', 1).toInt()), Qt::LeftButton,
                                  held);
                continue;
            }
            // QKeySequence parses a step such as "shift+Down" into one key combination. Its key
            // and modifiers are sent to the side bar as a single key press.
            const QKeySequence keys(step);
            QTest::keyClick(sideBar, keys[0].key(), keys[0].keyboardModifiers());
        }
        QCOMPARE(w->chosenSlots(), chosen);
        QCOMPARE(w->selectedSlot(), shown);
        // Slot 3 is empty, so when it is the shown slot the name is blank.
        QCOMPARE(w->shownName(), shown == 3 ? QString() : QStringLiteral("Name %1").arg(shown));
        // isChosen marks titles only when more than one is chosen. The accessible selected state
        // marks every chosen title, even a single one. The empty slot 3 is left out of the
        // accessible check.
        const bool together = chosen.size() > 1;
        for (int n = 1; n <= 15; ++n) {
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w->titleLabel(n));
            QCOMPARE(w->titleLabel(n)->isChosen(), together && chosen.contains(n));
            if (n != 3)
                QCOMPARE(a->state().selected != 0, chosen.contains(n));
        }
        // The side bar's description counts the chosen titles only when there are several. For {1,
        // 4} it reads "2 equations chosen; …", and for one title it is empty.
        QCOMPARE(sideBar->accessibleDescription(),
                 together ? QStringLiteral("%1 equations chosen; Solve (F9) solves them together")
                                .arg(chosen.size())
                          : QString());
        // Choosing titles by mouse or keys writes nothing to the data file.
        QCOMPARE(sandbox->dataBytes(), before);
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
