// The Solve window on the real windows: opened from the command and its key for the entry shown,
// rows from the equation and its definitions, solutions listed and taken, clear messages, values
// kept per equation, and the data file never touched.
#include "catalogue/main_window.h"
#include "catalogue/opener_place.h"
#include "catalogue/solve_settings.h"
#include "catalogue/solve_window.h"
#include "shell/controls.h"
#include "shell/windows.h"
#include "solve/library.h"
#include "support/test_support.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

using namespace testsupport;
using catalogue::Form1;
using catalogue::SolveWindow;

namespace {

// Seven entries, opened by slot from 1 to 7. "Broken" (slot 3) has an equation that cannot be
// read, and "Mismatch" (slot 7) adds a length to a time.
const std::vector<Row> kCatalogue = {
    {"Kinetic energy", "E = 0.5 m v^2", "E = energy: J\nm = mass: kg\nv = speed: m/s", "motion"},
    {"Ohm's law", "V = I R", "V = voltage: V\nI = current: A\nR = resistance: ohm", "circuits"},
    {"Broken", "m * ", "m = mass: kg", "unreadable"},
    {"Gravitation", "F = G m1 m2 / r^2",
     "F = force: N\nG = gravitational constant\nm1 = mass: kg\nm2 = mass: kg\nr = distance: m",
     "gravity"},
    {"Falling", "v = g t", "v = speed: m/s\ng = gravity: m/s^2\nt = time: s", "free fall"},
    {"Charge", "Q = n q", "Q = charge: C\nn = count\nq = charge: C", "charges"},
    {"Mismatch", "s = d + t", "d = distance: m\nt = time: s", "units that do not fit"},
};

// The list's rows, top to bottom, so whole lists can be compared in one QCOMPARE.
QStringList items(QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

} // namespace

// Each test gets a fresh sandbox with kCatalogue written, checked byte for byte in cleanup.
class TestSolveWindow : public QObject
{
    Q_OBJECT
    std::unique_ptr<Sandbox> sandbox;

    // Short forms of the support helpers, so the tests below read as steps.
    static Form1 *main() { return mainWindow(); }
    static SolveWindow *solver() { return solveWindow(); }
    // Shows the entry in that slot and opens Solve for it.
    static SolveWindow *openFor(int slot) { return openSolveFor(slot); }

private slots:
    void init()
    {
        sandbox = std::make_unique<Sandbox>();
        sandbox->writeCatalogue(kCatalogue);
    }
    void cleanup()
    {
        // Nothing Solve does reaches the data file.
        QCOMPARE(sandbox->dataBytes(), catalogueBytes(kCatalogue));
        sandbox.reset();
    }

    void opensForTheShownEntry()
    {
        SolveWindow *s = openFor(1);
        // Opening shows a window rather than only creating one.
        QVERIFY(s && s->isVisible());
        QCOMPARE(s->equationText(), QStringLiteral("E = 0.5 m v^2"));
        // Each variable gets a label of name, description and unit, taken from the entry's
        // definitions.
        QCOMPARE(child<QLabel>(s, "name1")->text(), QStringLiteral("E, energy (J)"));
        QCOMPARE(child<QLabel>(s, "name3")->text(), QStringLiteral("v, speed (m/s)"));
        // Kinetic energy has three variables, so the fourth row is hidden.
        QVERIFY(child(s, "value4")->isHidden());
        // The accessible name leaves out the unit that the label shows.
        QCOMPARE(s->valueBox("m")->accessibleName(), QStringLiteral("m, mass"));
        // It follows the main window's selection.
        click(main(), "lbl2");
        // Clicking another entry in the main window changes the open Solve window's equation.
        QCOMPARE(s->equationText(), QStringLiteral("V = I R"));
        // The equation as typed, before it is saved.
        child<QLineEdit>(main(), "bormula")->setText(QStringLiteral("P = V I"));
        // Solve reads the formula box, so an unsaved edit is what it solves. The data file stays
        // as written, which cleanup checks.
        click(main(), "solveme");
        QCOMPARE(solver()->equationText(), QStringLiteral("P = V I"));
    }

    void theKeyOpensIt()
    {
        Form1 *w = main();
        click(w, "lbl2");
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // F9 goes to whatever control has focus in the main window.
        QTest::keyClick(w->focusWidget(), Qt::Key_F9);
        QVERIFY(solver());
        QCOMPARE(solver()->equationText(), QStringLiteral("V = I R"));
    }

    void nothingShownAsksForAnEquation()
    {
        // The solve button is pressed before any entry is chosen.
        click(main(), "solveme");
        // No window opens. One message is recorded instead.
        QVERIFY(!solver());
        QCOMPARE(sandbox->messages.size(), 1);
        // It points at the Library.
        QVERIFY(sandbox->messages.first().contains(QStringLiteral("Library (Ctrl+L)")));
    }

    void solvesTheEmptyValue_data()
    {
        // E, m and v are the three boxes' texts; the empty one is the unknown.
        QTest::addColumn<QString>("e");
        QTest::addColumn<QString>("m");
        QTest::addColumn<QString>("v");
        QTest::addColumn<QStringList>("solutions");
        QTest::newRow("energy from mass and speed") << ""
                                                    << "2 kg"
                                                    << "3 m/s" << QStringList{"E = 9 J"};
        // 9 = 0.5 × 2 × v² gives v² = 9, so both roots are listed, the positive one first.
        QTest::newRow("both speeds")
            << "9"
            << "2"
            << "" << QStringList{"v = 3 m/s", QStringLiteral("v = \u22123 m/s")};
        // 2000 g is 2 kg and 10.8 km/h is 3 m/s, so E = 0.5 × 2 × 3² = 9 J, the same as the first
        // row.
        QTest::newRow("grams and km/h") << ""
                                        << "2000 g"
                                        << "10.8 km/h" << QStringList{"E = 9 J"};
    }
    void solvesTheEmptyValue()
    {
        QFETCH(QString, e);
        QFETCH(QString, m);
        QFETCH(QString, v);
        QFETCH(QStringList, solutions);
        SolveWindow *s = openFor(1);
        s->valueBox("E")->setText(e);
        s->valueBox("m")->setText(m);
        s->valueBox("v")->setText(v);
        // Solving by clicking the button; the other tests use Return or solveNow.
        click(s, "solve");
        QCOMPARE(items(child<QListWidget>(s, "solutions")), solutions);
        // The message label holds the answer as text as well as the list.
        QVERIFY(!child<QLabel>(s, "message")->text().isEmpty()); // the answer, readable as text
    }

    void aSolutionIsTakenIntoItsRow()
    {
        SolveWindow *s = openFor(1);
        s->valueBox("E")->setText(QStringLiteral("9"));
        s->valueBox("m")->setText(QStringLiteral("2"));
        QTest::keyClick(s->valueBox("m"), Qt::Key_Return); // Enter solves
        auto *list = child<QListWidget>(s, "solutions");
        // E = 9, m = 2 leaves v with the two roots ±3.
        QCOMPARE(list->count(), 2);
        list->setCurrentRow(1);
        // Take writes the chosen row, −3, into v's box. Either minus sign is accepted.
        click(s, "take");
        QVERIFY(s->valueBox("v")->text().startsWith(QStringLiteral("\u22123")) ||
                s->valueBox("v")->text().startsWith(QStringLiteral("-3")));
        // A marked row is solved even with every box filled.
        child<QRadioButton>(s, "mark2")->setChecked(true);
        click(s, "solve");
        QCOMPARE(items(list), QStringList{"m = 2 kg"});
    }

    void messagesInsteadOfAnswers_data()
    {
        QTest::addColumn<int>("slot");
        // Values are given in box order for the slot opened.
        QTest::addColumn<QStringList>("values"); // E m v, or V I R
        // Only E is given, so both m and v are unknown.
        QTest::newRow("two values missing") << 1 << QStringList{"9", "", ""};
        // −9 J gives v² = −9, which has no real root.
        QTest::newRow("no real solution") << 1 << QStringList{"-9 J", "2 kg", ""};
        QTest::newRow("a unit not known") << 1 << QStringList{"", "2 blorps", "3"};
        // Slot 2 is Ohm's law; "1,5,0" goes into I's box and does not read as a number.
        QTest::newRow("not a number") << 2 << QStringList{"", "1,5,0", "2"};
        // Slot 3's equation cannot be read; the one value goes into its only row.
        QTest::newRow("an equation that cannot be read") << 3 << QStringList{"2"};
    }
    void messagesInsteadOfAnswers()
    {
        QFETCH(int, slot);
        QFETCH(QStringList, values);
        SolveWindow *s = openFor(slot);
        // Values only go into boxes that are shown, so extra values for a slot with fewer rows are
        // dropped.
        for (int i = 0; i < values.size(); ++i)
            if (auto *box = child<QLineEdit>(s, QStringLiteral("value%1").arg(i + 1));
                box && box->isVisibleTo(s))
                box->setText(values.at(i));
        click(s, "solve");
        // Each case ends in a message and an empty list.
        QCOMPARE(child<QListWidget>(s, "solutions")->count(), 0);
        QVERIFY(!child<QLabel>(s, "message")->text().isEmpty());
    }

    // Definitions whose units do not fit are said on opening, in one line; the answer from the
    // numbers as typed says its units were not checked, and a note stands beside an answer.
    void unitsThatDoNotFitAreSaid()
    {
        // The same sentence is shown on opening, before any value is typed.
        const QString mismatch = QStringLiteral("Units not checked: with the definitions' units, a "
                                                "length in m cannot be added to a time in s.");
        SolveWindow *s = openFor(7);
        auto *message = child<QLabel>(s, "message");
        QCOMPARE(message->text(), mismatch);
        s->valueBox("d")->setText(QStringLiteral("5"));
        s->valueBox("t")->setText(QStringLiteral("3"));
        click(s, "solve");
        // 5 + 3 = 8, with no unit, since the definitions' units do not combine.
        QCOMPARE(items(child<QListWidget>(s, "solutions")), QStringList{"s = 8"});
        // After a solve, the note follows the answer in lower case, after a semicolon and without
        // a final full stop.
        QCOMPARE(message->text(), QStringLiteral("s = 8; units not checked: with the definitions' "
                                                 "units, a length in m cannot be added to a time "
                                                 "in s"));

        s = openFor(1);
        s->valueBox("E")->setText(QStringLiteral("9"));
        s->valueBox("m")->setText(QStringLiteral("2"));
        // With every box filled and v marked, v's −1 is a starting guess. −3 is nearer to it than
        // 3, so −3 is listed first.
        s->valueBox("v")->setText(QStringLiteral("-1"));
        child<QRadioButton>(s, "mark3")->setChecked(true);
        click(s, "solve");
        // The line shows what fits; the whole of it is the line's description and tooltip.
        QCOMPARE(message->accessibleDescription(),
                 QStringLiteral("v = \u22123 m/s or v = 3 m/s; the value in v's box was used only "
                                "as a first guess: the nearest solution is listed first"));
    }

    // A message that starts with a variable's name keeps the name as written: "M" would be
    // another variable.
    void messagesKeepTheVariablesNames()
    {
        SolveWindow *s = openFor(1); // E = 0.5 m v^2
        s->valueBox("E")->setText(QStringLiteral("9"));
        // "abc" in m's box causes the message.
        s->valueBox("m")->setText(QStringLiteral("abc"));
        click(s, "solve");
        const QString message = child<QLabel>(s, "message")->accessibleDescription();
        QVERIFY2(message.startsWith(QStringLiteral("m")), qPrintable(message));
        // The message is a full sentence.
        QVERIFY2(message.endsWith(u'.'), qPrintable(message));
    }

    void valuesStayPerEquationWhileOpen()
    {
        SolveWindow *s = openFor(1);
        // Typed through key events, as a user would.
        QTest::keyClicks(s->valueBox("m"), QStringLiteral("2 kg"));
        click(main(), "lbl2");
        // Ohm's law has its own set of values, which starts empty.
        QCOMPARE(s->valueBox("I")->text(), QString());
        click(main(), "lbl1");
        // Back on the first entry, the value typed for m is there again.
        QCOMPARE(s->valueBox("m")->text(), QStringLiteral("2 kg"));
        s->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s));
        // Escape closes the window, and solver() then finds none.
        QTest::keyClick(s->focusWidget(), Qt::Key_Escape);
        settle();
        QVERIFY(!solver());
    }

    // Placement: beside the opener where there is room, never over what chooses the equation.
    void opensBesideItsOpener_data()
    {
        // The screen's available area, the opener's frame, the part of the opener that Solve must
        // not cover, and the top-left corner expected.
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("opener");
        QTest::addColumn<QRect>("clear");
        QTest::addColumn<QPoint>("expected");
        // Solve's size, also used directly in the test below.
        const QSize solve(497, 560);
        // The main window (545 × 361, side-bar 137 px) and the Library (600 × 416, its search
        // and list 300 px), centred on screens people use.
        QTest::newRow("right, on a wide screen")
            << QRect(0, 0, 1920, 1040) << QRect(687, 339, 545, 361) << QRect(687, 371, 137, 337)
            << QPoint(1240, 339);
        QTest::newRow("left where the right has no room")
            << QRect(0, 0, 1366, 740) << QRect(800, 100, 545, 361) << QRect(800, 132, 137, 337)
            << QPoint(295, 100);
        QTest::newRow("main window at 1366 × 768")
            << QRect(0, 0, 1366, 740) << QRect(410, 189, 545, 361) << QRect(410, 221, 137, 337)
            << QPoint(555, 180);
        QTest::newRow("Library at 1024 × 768")
            << QRect(0, 0, 1024, 740) << QRect(212, 162, 600, 416) << QRect(228, 199, 284, 360)
            << QPoint(520, 162);
        QTest::newRow("below a wide low window")
            << QRect(0, 0, 1366, 1040) << QRect(100, 0, 1200, 300) << QRect() << QPoint(100, 308);
        Q_UNUSED(solve);
    }
    void opensBesideItsOpener()
    {
        QFETCH(QRect, screen);
        QFETCH(QRect, opener);
        QFETCH(QRect, clear);
        QFETCH(QPoint, expected);
        const QSize size(497, 560);
        // Placement is a plain function of four rectangles, so it is tested without any window.
        const QPoint at = catalogue::placeBesideOpener(size, opener, clear, screen);
        QCOMPARE(at, expected);
        // Whatever the case, Solve lies wholly on the screen and off the part kept clear.
        QVERIFY(screen.contains(QRect(at, size)));
        QVERIFY(!QRect(at, size).intersects(clear));
    }

    void theRealWindowStandsBesideAndAboveItsOpener()
    {
        Form1 *w = main();
        SolveWindow *s = openFor(1);
        // The side-bar's rectangle in screen coordinates, to compare with Solve's frame.
        const QRect sideBar(child(w, "Picture1")->mapToGlobal(QPoint(0, 0)),
                            child(w, "Picture1")->size());
        QVERIFY(!s->frameGeometry().intersects(sideBar));
        QVERIFY(s->screen()->availableGeometry().contains(s->frameGeometry()));
        // Solve is a transient child of the main window, so it stays above it.
        QCOMPARE(s->windowHandle()->transientParent(), w->windowHandle());
        // Moved, closed and opened again: where it was.
        s->move(s->pos() + QPoint(20, -30));
        const QPoint moved = s->pos();
        s->close();
        settle();
        QCOMPARE(openFor(2)->pos(), moved);
    }

    void theWholeTitleStripDragsIt()
    {
        SolveWindow *s = openFor(1);
        QWidget *title = child(s, "title");
        // The middle of the title, in Solve's coordinates.
        const QPoint middle = title->mapTo(s, title->rect().center());
        QWidget *grabbed = s->childAt(middle);
        // The widget under the middle is the title strip itself, not a label that would take the
        // mouse.
        QVERIFY(qobject_cast<shell::TitleStrip *>(grabbed));
        const QPoint before = s->pos();
        const QPoint at = grabbed->mapFrom(s, middle);
        mouse(grabbed, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        mouse(grabbed, QEvent::MouseMove, at + QPoint(30, 20), Qt::NoButton, Qt::LeftButton);
        // A press, then a move of (30, 20) with the button held, moves the whole window by the
        // same amount.
        QCOMPARE(s->pos(), before + QPoint(30, 20));
    }

    void closingGivesTheKeyboardBackToItsOpener()
    {
        // The main window has to exist before the Library can open.
        main();
        QWidget *library = shell::openWindow(QStringLiteral("Library"));
        library->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(library));
        // Opened straight from the Library, which becomes the opener that keyboard focus returns
        // to.
        auto *s = SolveWindow::openWith(library, QStringLiteral("Kinetic energy"),
                                        QStringLiteral("E = 0.5 m v^2"), QStringLiteral("E = J"));
        s->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), s);
        QTest::keyClick(s->focusWidget(), Qt::Key_Escape);
        settle();
        QVERIFY(!solver());
        // After Escape, the Library becomes active again, not the main window.
        QVERIFY(QTest::qWaitForWindowActive(library));
        QCOMPARE(QApplication::activeWindow(), library);
    }

    void tabGoesRowByRowAsTheReadmeSays()
    {
        SolveWindow *s = openFor(1);
        // Key rows from the README's Solve section; the first is the Tab row.
        const QStringList rows = readmeKeyRows(QStringLiteral("Solve"));
        QVERIFY(!rows.isEmpty());
        const QString tab = rows.first();
        QVERIFY2(tab.startsWith(QStringLiteral("Tab: each row's value, then its mark, then ")),
                 qPrintable(tab));
        // README words mapped to the object names of the controls Tab reaches.
        const QHash<QString, QString> names{{"From", "low"},
                                            {"to", "high"},
                                            {"Guess", "guess"},
                                            {"Solve", "solve"},
                                            {"the formula", "formula"},
                                            {"the solutions", "solutions"},
                                            {"the unit", "unit"},
                                            {"Take", "take"},
                                            {"Digits", "digits"},
                                            {"History", "history"},
                                            {"Plot", "plot"},
                                            {"Close", "closeme"}};
        // Every row's value box, then its mark, in the order of Kinetic energy's three variables.
        QStringList expected{"value1", "mark1", "value2", "mark2", "value3", "mark3"};
        for (const QString &word :
             tab.section(QStringLiteral("then its mark, then "), 1).split(QStringLiteral(", "))) {
            QVERIFY2(names.contains(word), qPrintable(word));
            // The formula line is there once a solve has found one; Tab passes over it before.
            if (word == QStringLiteral("the formula")) {
                QVERIFY(child(s, "formula")->isHidden());
                continue;
            }
            expected << names.value(word);
        }
        // Tab pressed from the first box round to it again (the digits box's editor stands for it).
        s->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), s);
        s->valueBox("E")->setFocus();
        QStringList visited;
        for (int i = 0; i < expected.size(); ++i) {
            QWidget *focus = QApplication::focusWidget();
            // A spin box's focus lands on its inner editor, so the spin box's name is recorded
            // instead.
            visited << (qobject_cast<QSpinBox *>(focus->parentWidget()) ? focus->parentWidget()
                                                                        : focus)
                           ->objectName();
            // The key goes to whichever control has focus at that moment.
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        QCOMPARE(visited, expected);
        // After one press per control, focus is back on E's box, so the order is a full cycle.
        QCOMPARE(QApplication::focusWidget(), s->valueBox("E"));
        // Shift+Tab goes back the same way.
        s->valueBox("v")->setFocus();
        // From v's box, one Shift+Tab goes back to m's mark.
        QTest::keyClick(s->valueBox("v"), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), child(s, "mark2"));
    }

    // Every key the README names for Solve does what it says, and it names every key Solve has.
    void everyKeyInTheReadmeWorks()
    {
        QStringList said;
        // Each README row holds "key: what it does" parts separated by "; ". Only the key before
        // the colon is kept, and the Tab row is tested on its own.
        for (const QString &row : readmeKeyRows(QStringLiteral("Solve")))
            for (const QString &part : row.split(QStringLiteral("; ")))
                if (!part.startsWith(QStringLiteral("Tab:")))
                    said << part.section(u':', 0, 0);
        const QHash<QString, std::function<void()>> checks = keyChecks();
        QStringList known = checks.keys();
        said.sort();
        known.sort();
        // Sorted lists compared as a whole: a key the README names without a check fails, and so
        // does a check the README does not name.
        QCOMPARE(said, known);
        for (const QString &key : said) {
            checks.value(key)();
            // QFAIL names the key whose check failed, since the checks run in one test function.
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(key));
            // Each check opens its own window, so everything is closed and settled before the
            // next.
            shell::closeAllWindows();
            settle();
        }
    }

    void resultsReadWellWithTheDigitsChosen()
    {
        SolveWindow *s = openFor(2); // V = I R
        s->valueBox("V")->setText(QStringLiteral("12"));
        s->valueBox("R")->setText(QStringLiteral("4.7 kohm"));
        click(s, "solve");
        auto *list = child<QListWidget>(s, "solutions");
        // I = 12 / 4700 Ω = 2.55319 mA at the default six significant digits, shown in mA.
        QCOMPARE(items(list), QStringList{"I = 2.55319 mA"});
        QCOMPARE(child<QComboBox>(s, "unit")->currentText(), QStringLiteral("mA"));
        // Changing the digits reformats the listed solution without solving again.
        child<QSpinBox>(s, "digits")->setValue(3);
        QCOMPARE(items(list), QStringList{"I = 2.55 mA"});
        // Kept in the settings file, and nowhere near the data file.
        QSettings settings(catalogue::settingsFilePath(), QSettings::IniFormat);
        QCOMPARE(settings.value("Solve/significantDigits").toInt(), 3);
        QVERIFY(catalogue::settingsFilePath().startsWith(sandbox->roamingAppData()));
        // Take takes every digit, in the unit shown.
        click(s, "take");
        const QString taken = s->valueBox("I")->text();
        // Take writes the full value, 2.5531914893617…, to 21 characters including " mA", not the
        // three digits shown.
        QVERIFY2(taken.startsWith(QStringLiteral("2.55319148936170")) &&
                     taken.endsWith(QStringLiteral(" mA")) && taken.size() == 21,
                 qPrintable(taken));
        s->close();
        settle();
        // The digits setting is kept from the settings file when the window opens again.
        QCOMPARE(child<QSpinBox>(openFor(2), "digits")->value(), 3);
    }

    void eachUnitOnceAndTheChosenOneKeptForTheRun()
    {
        SolveWindow *s = openFor(2);
        s->valueBox("V")->setText(QStringLiteral("12"));
        s->valueBox("R")->setText(QStringLiteral("4.7 kohm"));
        click(s, "solve");
        auto *unit = child<QComboBox>(s, "unit");
        QStringList offered;
        for (int i = 0; i < unit->count(); ++i)
            offered << unit->itemText(i);
        // Each unit is offered only once.
        QCOMPARE(QSet<QString>(offered.cbegin(), offered.cend()).size(), offered.size());
        // Only current units are offered, not the volt.
        QVERIFY(offered.contains("A") && offered.contains("µA") && !offered.contains("V"));
        const int amperes = static_cast<int>(offered.indexOf("A"));
        unit->setCurrentIndex(amperes);
        // setCurrentIndex does not emit activated, which is only sent on user choice, so the
        // signal is sent by hand.
        emit unit->activated(amperes);
        // 12 / 4700 = 0.00255319 A at six digits.
        QCOMPARE(items(child<QListWidget>(s, "solutions")), QStringList{"I = 0.00255319 A"});
        s->close();
        settle();
        s = openFor(2);
        s->valueBox("V")->setText(QStringLiteral("24"));
        s->valueBox("R")->setText(QStringLiteral("4.7 kohm"));
        click(s, "solve");
        // After reopening, the ampere chosen earlier is used: 24 / 4700 = 0.00510638 A.
        QCOMPARE(items(child<QListWidget>(s, "solutions")), QStringList{"I = 0.00510638 A"});
    }

    void solutionsAreCopied()
    {
        SolveWindow *s = openFor(1);
        s->valueBox("E")->setText(QStringLiteral("9"));
        s->valueBox("m")->setText(QStringLiteral("2"));
        click(s, "solve");
        auto *list = child<QListWidget>(s, "solutions");
        // Row 1 is −3, the second root.
        list->setCurrentRow(1);
        s->copySolution(SolveWindow::Copy::Line);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("v = \u22123 m/s"));
        s->copySolution(SolveWindow::Copy::Number);
        // The number uses an ASCII minus, while the line uses the typographic one.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("-3"));
        s->copySolution(SolveWindow::Copy::All);
        // All solutions in list order, each ending with a newline.
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("v = 3 m/s\nv = \u22123 m/s\n"));
        // The answer line can be selected.
        QVERIFY(child<QLabel>(s, "message")->textInteractionFlags() & Qt::TextSelectableByMouse);
    }

    // For a report: the chosen solution in Markdown and in siunitx, with the digits and the unit
    // shown, and the whole solve as a Markdown block with the values as given and their units.
    void resultsAreCopiedForReports()
    {
        SolveWindow *s = openFor(2); // V = I R
        s->valueBox("V")->setText(QStringLiteral("12"));
        s->valueBox("R")->setText(QStringLiteral("4.7 kohm"));
        // Three digits are set before solving, so the copies show 2.55.
        child<QSpinBox>(s, "digits")->setValue(3);
        click(s, "solve");
        auto *unit = child<QComboBox>(s, "unit"); // the unit chosen is the unit copied
        const int milliamperes = unit->findText(QStringLiteral("mA"));
        unit->setCurrentIndex(milliamperes);
        emit unit->activated(milliamperes);
        s->copySolution(SolveWindow::Copy::Markdown);
        // The variable in italics, then the value with the digits and unit shown.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("*I* = 2.55 mA"));
        s->copySolution(SolveWindow::Copy::Latex);
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("\\qty{2.55}{\\milli\\ampere}"));
        s->copySolution(SolveWindow::Copy::Report);
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("**Ohm's law**\n\n`V = I R`\n\nGiven:\n\n- *V* = 12 V\n"
                                "- *R* = 4.7 kohm\n\nResult:\n\n- *I* = 2.55 mA\n"));
        // The values as the solve read them, not as the boxes hold them since.
        s->valueBox("V")->setText(QStringLiteral("24"));
        // The report copies the values read at solve time, so the 24 typed afterwards does not
        // appear.
        s->copySolution(SolveWindow::Copy::Report);
        QVERIFY(QGuiApplication::clipboard()->text().contains(QStringLiteral("*V* = 12 V")));
    }

    // Above the answer, the equation solved for the unknown, checked against the solutions; it
    // copies in three forms, the last of which Solve reads back to the same solutions. Where
    // there is no closed form, the line says so.
    void theFormulaIsShownAndCopied()
    {
        SolveWindow *s = openFor(1); // E = 0.5 m v^2
        s->valueBox("E")->setText(QStringLiteral("9"));
        s->valueBox("m")->setText(QStringLiteral("2"));
        click(s, "solve");
        auto *formula = child<QLabel>(s, "formula");
        QVERIFY(formula->isVisible());
        // Both signs of the root of 2E/m, each on its own side of "or".
        QCOMPARE(formula->text(), QStringLiteral("v = +\u221A(2E/m) or v = \u2212\u221A(2E/m)"));
        // The description spells the root out in words for a screen reader.
        QVERIFY(formula->accessibleDescription().contains(QStringLiteral("square root")));
        s->copyFormula(SolveWindow::FormulaForm::Latex);
        QVERIFY(QGuiApplication::clipboard()->text().contains(QStringLiteral("\\sqrt")));
        s->copyFormula(SolveWindow::FormulaForm::Syntax);
        const QString syntax = QGuiApplication::clipboard()->text();
        // One line with ± that the equation parser reads.
        QCOMPARE(syntax, QStringLiteral("v = \u00B1sqrt(2*E/m)"));
        // Loads the copied syntax as a new equation with no definitions, without saving it.
        s->showEquation(QStringLiteral("Back"), syntax, QString());
        s->valueBox("E")->setText(QStringLiteral("9"));
        s->valueBox("m")->setText(QStringLiteral("2"));
        click(s, "solve");
        // Read back, it gives the same ±3, without units since there are no definitions.
        QCOMPARE(items(child<QListWidget>(s, "solutions")), (QStringList{"v = 3", "v = \u22123"}));

        // x^x = 4 has no closed form here.
        s->showEquation(QStringLiteral("Power"), QStringLiteral("x^x = y"), QString());
        // A new equation hides the formula until it is solved.
        QVERIFY(formula->isHidden());
        s->valueBox("y")->setText(QStringLiteral("4"));
        click(s, "solve");
        // x^x = 4 is solved numerically only, so the line says so instead of giving a formula.
        QCOMPARE(formula->text(), QStringLiteral("x: numeric only"));
        // Checked here as well, since this test loads two equations that are not in the catalogue.
        QCOMPARE(sandbox->dataBytes(), catalogueBytes(kCatalogue));
    }

    void theHistoryPutsValuesBack()
    {
        SolveWindow *s = openFor(1);
        s->valueBox("m")->setText(QStringLiteral("2 kg"));
        s->valueBox("v")->setText(QStringLiteral("3"));
        click(s, "solve");
        s->valueBox("m")->setText(QStringLiteral("4 kg"));
        click(s, "solve");
        auto *history = child<QListWidget>(s, "history");
        // Newest first. Each line gives the entry's name, the given values as typed, an arrow and
        // the result.
        QCOMPARE(items(history), (QStringList{"Kinetic energy: m = 4 kg, v = 3 \u2192 E = 18 J",
                                              "Kinetic energy: m = 2 kg, v = 3 \u2192 E = 9 J"}));
        // Lines of another equation, put back from there.
        click(main(), "lbl2");
        // Row 1 is the older solve, which had m = 2 kg.
        history->setCurrentRow(1);
        QTest::keyClick(history, Qt::Key_Return);
        // Putting a line back switches Solve back to the line's own equation.
        QCOMPARE(s->equationText(), QStringLiteral("E = 0.5 m v^2"));
        QCOMPARE(s->valueBox("m")->text(), QStringLiteral("2 kg"));
        // E was the unknown then, so its box is left empty.
        QCOMPARE(s->valueBox("E")->text(), QString());
    }

    void constantsFillTheirRowsAndAnyBox()
    {
        SolveWindow *s = openFor(4); // F = G m1 m2 / r^2
        QCOMPARE(s->valueBox("G")->text(), QStringLiteral("G"));
        // A constant's row shows a marker next to it while its box holds the symbol.
        QVERIFY(child(s, "constant2")->isVisible());
        QVERIFY(s->valueBox("G")->accessibleDescription().contains(QStringLiteral("constant")));
        s->valueBox("m1")->setText(QStringLiteral("5.972e24 kg"));
        s->valueBox("m2")->setText(QStringLiteral("70"));
        s->valueBox("r")->setText(QStringLiteral("6371 km"));
        click(s, "solve");
        // 6.6743 × 10⁻¹¹ × 5.972 × 10²⁴ × 70 / (6.371 × 10⁶)² ≈ 687.398 N.
        QCOMPARE(items(child<QListWidget>(s, "solutions")), QStringList{"F = 687.398 N"});
        // Changeable: another value and the mark goes.
        s->valueBox("G")->setText(QStringLiteral("6.7e-11"));
        // A typed number replaces the constant and removes the marker.
        QVERIFY(!child(s, "constant2")->isVisible());

        s = openFor(5); // v = g t, "g = gravity"
        // A definition saying "gravity" fills in the standard acceleration's symbol.
        QCOMPARE(s->valueBox("g")->text(), QStringLiteral("g_n"));
        s->valueBox("t")->setText(QStringLiteral("2"));
        click(s, "solve");
        // 9.80665 × 2 = 19.6133 m/s.
        QCOMPARE(items(child<QListWidget>(s, "solutions")), QStringList{"v = 19.6133 m/s"});

        s = openFor(6); // Q = n q: a constant and arithmetic typed in a box
        s->valueBox("n")->setText(QStringLiteral("1/2 × 10^3"));
        s->valueBox("q")->setText(QStringLiteral("e"));
        click(s, "solve");
        // n = 500 and q = e, so Q = 500 × 1.602 × 10⁻¹⁹ ≈ 8.01088 × 10⁻¹⁷ C, shown in scientific
        // form.
        QCOMPARE(items(child<QListWidget>(s, "solutions")), QStringList{"Q = 8.01088 × 10⁻¹⁷ C"});
    }

    // The Library's entries that use a constant start with it filled.
    void libraryEntriesStartWithTheirConstants()
    {
        // Definition text, up to the colon, mapped to the symbol its box should start with.
        const QHash<QString, QString> expected{{"G = constant", "G"},
                                               {"g = gravity", "g_n"},
                                               {"R = gas const.", "R"},
                                               {"sigma = constant", "σ"},
                                               {"µ0 = constant", "µ0"},
                                               {"h = Planck", "h"},
                                               {"k = Boltzmann constant", "k_B"}};
        QWidget *w = main();
        int filled = 0;
        for (const solve::LibraryEntry &e : solve::Library::shared().entries()) {
            // Each Library entry is opened in turn in the one Solve window.
            SolveWindow *s = SolveWindow::openWith(w, e.name, e.equation, e.variables);
            for (const QString &line : e.variables.split(u'\n')) {
                const QString named = line.section(u':', 0, 0).trimmed();
                if (!expected.contains(named))
                    continue;
                // The variable is the first word of the definition.
                const QString variable = named.section(u' ', 0, 0);
                QVERIFY2(s->valueBox(variable), qPrintable(e.name));
                QCOMPARE(s->valueBox(variable)->text(), expected.value(named));
                ++filled;
            }
        }
        // Over the whole Library, at least 15 rows must have started filled.
        QVERIFY(filled >= 15);
    }

    void newControlsTellAScreenReaderWhatTheyAre_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");
        // Role and accessible name expected for each newer control.
        QTest::newRow("digits") << "digits" << int(QAccessible::SpinBox) << "Significant digits";
        QTest::newRow("history") << "history" << int(QAccessible::List) << "History";
        QTest::newRow("a mark") << "mark2" << int(QAccessible::RadioButton) << "Solve for m";
        QTest::newRow("From") << "low" << int(QAccessible::EditableText)
                              << "From, the lowest value to search";
    }
    void newControlsTellAScreenReaderWhatTheyAre()
    {
        QFETCH(QString, control);
        QFETCH(int, role);
        QFETCH(QString, name);
        // Looked up through Qt's accessibility layer, as a screen reader would.
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(child(openFor(1), control));
        QVERIFY(a);
        QCOMPARE(int(a->role()), role);
        QCOMPARE(a->text(QAccessible::Name), name);
        // A radio button only needs a name; every other control must have a description too.
        if (control != QStringLiteral("mark2"))
            QVERIFY(!a->text(QAccessible::Description).isEmpty());
    }

    void messagesSayWhatToDo()
    {
        SolveWindow *s = openFor(1);
        s->valueBox("E")->setText(QStringLiteral("9"));
        click(s, "solve");
        auto *message = child<QLabel>(s, "message");
        // With only E given, two values are missing, and the message says what to type.
        QCOMPARE(message->text(), QStringLiteral("Give a value for every variable but one, and "
                                                 "leave the one to find empty \u2014 or mark it."));
        QCOMPARE(message->accessibleDescription(), message->text());
        // The label is named "Message" while it gives advice.
        QCOMPARE(message->accessibleName(), QStringLiteral("Message"));
        s->valueBox("m")->setText(QStringLiteral("2"));
        click(s, "solve");
        // The answer's name and description change together.
        QCOMPARE(message->accessibleName(), QStringLiteral("Answer"));
        QCOMPARE(message->accessibleDescription(), message->text());
        QVERIFY(message->text().startsWith(QStringLiteral("v = 3 m/s")));
        // The search range and guess boxes use their tooltip as their description.
        for (const char *box : {"low", "high", "guess"}) {
            QVERIFY(!child(s, box)->toolTip().isEmpty());
            QCOMPARE(child(s, box)->accessibleDescription(), child(s, box)->toolTip());
        }
    }

    void anUnreadableEquationShowsWhere()
    {
        SolveWindow *s = openFor(1);
        s->showEquation(QStringLiteral("Bad"), QStringLiteral("E = m # v"),
                        QStringLiteral("E = energy: J"));
        auto *equation = child<QLabel>(s, "equation");
        // The bad character is wrapped in an underlined span, so the label turns to rich text.
        QCOMPARE(equation->textFormat(), Qt::RichText);
        QVERIFY2(equation->text().contains(QStringLiteral("underline;\">#</span>")),
                 qPrintable(equation->text()));
        QVERIFY(!equation->accessibleDescription().isEmpty());
        QVERIFY(!child<QLabel>(s, "message")->text().isEmpty());
        // Read again, the mark goes.
        s->showEquation(QStringLiteral("Good"), QStringLiteral("E = m v"), QString());
        // Once an equation reads, the label goes back to plain text.
        QCOMPARE(equation->textFormat(), Qt::PlainText);
    }

    // The part marked is the one the reader names, whatever stands beside it.
    void anUnreadableEquationMarksThePartTheReaderNames_data()
    {
        QTest::addColumn<QString>("equation");
        QTest::addColumn<QString>("marked");
        QTest::newRow("a stray character against a name") << "E = m#v"
                                                          << "underline;\">#</span>v";
        QTest::newRow("a number too large") << "y = 1e999 x"
                                            << "underline;\">1e999</span> x";
        QTest::newRow("a character beyond the first plane")
            << QStringLiteral("y = 2 \U0001F600")
            << QStringLiteral("underline;\">\U0001F600</span>");
        QTest::newRow("a bracket left open") << "y = (a + b"
                                             << "(a + b<span";
    }
    void anUnreadableEquationMarksThePartTheReaderNames()
    {
        QFETCH(QString, equation);
        QFETCH(QString, marked);
        SolveWindow *s = openFor(1);
        s->showEquation(QStringLiteral("Bad"), equation, QString());
        auto *label = child<QLabel>(s, "equation");
        QCOMPARE(label->textFormat(), Qt::RichText);
        QVERIFY2(label->text().contains(marked), qPrintable(label->text()));
    }

private:
    // Solves Kinetic energy for v with E = 9, m = 2, leaving ±3 listed. The window is made active
    // first, so key presses reach it.
    SolveWindow *solvedForSpeed()
    {
        SolveWindow *s = openFor(1);
        s->activateWindow();
        (void)QTest::qWaitFor([s] { return QApplication::activeWindow() == s; });
        s->valueBox("E")->setText(QStringLiteral("9"));
        s->valueBox("m")->setText(QStringLiteral("2"));
        QTest::keyClick(s->valueBox("m"), Qt::Key_Return);
        return s;
    }

    // Shift+F10 on a list: the commands of the menu it opens (closed again).
    static QStringList menuOn(QWidget *list)
    {
        // Unlike menuActions in the uncertainty tests, separators are left out and no action is
        // triggered.
        QStringList actions;
        // Runs once the popup is open, reads its texts and closes it, so keyClick can return.
        QTimer::singleShot(0, [&] {
            if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                for (QAction *a : menu->actions())
                    if (!a->isSeparator())
                        actions << a->text();
                menu->close();
            }
        });
        list->setFocus();
        QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
        return actions;
    }

    // One check for each key the README names for Solve, keyed by the README's text for it.
    QHash<QString, std::function<void()>> keyChecks()
    {
        QHash<QString, std::function<void()>> checks;
        checks.insert("Enter in a box", [this] {
            SolveWindow *s = solvedForSpeed();
            QCOMPARE(child<QListWidget>(s, "solutions")->count(), 2);
        });
        checks.insert("Enter on a solution", [this] {
            SolveWindow *s = solvedForSpeed();
            // Enter takes the current row, the first one, 3 m/s, into v's box.
            QTest::keyClick(child(s, "solutions"), Qt::Key_Return);
            QCOMPARE(s->valueBox("v")->text(), QStringLiteral("3 m/s"));
        });
        checks.insert("Ctrl+C on a solution", [this] {
            SolveWindow *s = solvedForSpeed();
            // Cleared first, so the comparison shows that this key press did the copying.
            QGuiApplication::clipboard()->clear();
            QTest::keyClick(child(s, "solutions"), Qt::Key_C, Qt::ControlModifier);
            QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("v = 3 m/s"));
        });
        checks.insert("Shift+F10 on a solution", [this] {
            // The six copy actions, in menu order.
            QCOMPARE(menuOn(child(solvedForSpeed(), "solutions")),
                     (QStringList{"Copy \u201cv = 3 m/s\u201d", "Copy the number",
                                  "Copy all solutions", "Copy as Markdown",
                                  "Copy as LaTeX (siunitx)", "Copy the whole solve as Markdown"}));
        });
        checks.insert("Ctrl+C on the formula", [this] {
            SolveWindow *s = solvedForSpeed();
            QGuiApplication::clipboard()->clear();
            s->activateWindow();
            QTRY_COMPARE(QApplication::activeWindow(), s);
            // The formula is only shown after a solve; solvedForSpeed has solved, so it can take
            // focus.
            child(s, "formula")->setFocus(); // Tab reaches it once a solve has found one
            QTest::keyClick(child(s, "formula"), Qt::Key_C, Qt::ControlModifier);
            QCOMPARE(QGuiApplication::clipboard()->text(),
                     QStringLiteral("v = +\u221A(2E/m) or v = \u2212\u221A(2E/m)"));
        });
        checks.insert("Shift+F10 on the formula", [this] {
            QCOMPARE(menuOn(child(solvedForSpeed(), "formula")),
                     (QStringList{"Copy the formula", "Copy as LaTeX",
                                  "Copy as an equation Vontrel reads"}));
        });
        checks.insert("Enter on a history line", [this] {
            SolveWindow *s = solvedForSpeed();
            s->valueBox("m")->setText(QStringLiteral("5"));
            QTest::keyClick(child(s, "history"), Qt::Key_Return);
            // Enter on the history line puts back m = 2 over the 5 typed.
            QCOMPARE(s->valueBox("m")->text(), QStringLiteral("2"));
        });
        checks.insert("Ctrl+C on a history line", [this] {
            SolveWindow *s = solvedForSpeed();
            QTest::keyClick(child(s, "history"), Qt::Key_C, Qt::ControlModifier);
            QVERIFY(
                QGuiApplication::clipboard()->text().startsWith("Kinetic energy: E = 9, m = 2"));
        });
        checks.insert("Shift+F10 on a history line", [this] {
            QCOMPARE(menuOn(child(solvedForSpeed(), "history")),
                     (QStringList{"Put the values back", "Copy"}));
        });
        checks.insert("Escape on an open list", [this] {
            SolveWindow *s = solvedForSpeed();
            auto *unit = child<QComboBox>(s, "unit");
            unit->showPopup();
            QWidget *popup = QApplication::activePopupWidget();
            QVERIFY(popup);
            // Escape on the unit list's popup closes only the popup.
            QTest::keyClick(popup, Qt::Key_Escape);
            settle();
            QVERIFY(!QApplication::activePopupWidget());
            // Solve stays open with its values.
            QCOMPARE(solver(), s);
            QCOMPARE(s->valueBox("E")->text(), QStringLiteral("9"));
        });
        checks.insert("Escape", [this] {
            SolveWindow *s = solvedForSpeed();
            // Escape in a value box closes the whole window.
            QTest::keyClick(s->valueBox("E"), Qt::Key_Escape);
            settle();
            QVERIFY(!solver());
        });
        checks.insert("Ctrl+G", [this] {
            SolveWindow *s = solvedForSpeed();
            QTest::keyClick(s->valueBox("E"), Qt::Key_G, Qt::ControlModifier);
            // Ctrl+G adds a plot panel to the window.
            QVERIFY(s->findChild<QWidget *>(QStringLiteral("plotPanel")));
        });
        return checks;
    }
};

// Builds the QApplication and runs each private slot, with init and cleanup around each one.
QTEST_MAIN(TestSolveWindow)
#include "test_solve_window.moc"
