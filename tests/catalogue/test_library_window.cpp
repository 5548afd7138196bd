// The Library window on the real widgets: opened from the main window's command and key, the
// search narrowing the list, Solve handing the equation to the Solve window, and Add to catalogue
// filling the editor so that Continue stores the entry's exact bytes, or refusing a full
// catalogue. Nothing here writes the data file except the editor's Continue.
#include "catalogue/editor.h"
#include "catalogue/library_window.h"
#include "catalogue/main_window.h"
#include "catalogue/set_window.h"
#include "catalogue/solve_window.h"
#include "shell/controls.h"
#include "shell/windows.h"
#include "solve/equation_sets.h"
#include "solve/library.h"
#include "storage/fixed_text.h"
#include "support/test_support.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidget>

using namespace testsupport;
using catalogue::Form1;
using catalogue::Form2;
using catalogue::LibraryWindow;
using catalogue::SolveWindow;

namespace {

// The exact message expected when Add to catalogue meets a catalogue with no free title.
const QString kFull = QStringLiteral("Database is full. Delete a record to add new.");

// Opens the Library window, or brings it forward, by its object name.
LibraryWindow *openLibrary() { return shell::openWindow<LibraryWindow>(QStringLiteral("Library")); }
LibraryWindow *libraryWindow()
{
    // Null when no Library window is open, which the Escape test relies on.
    return shell::findWindow<LibraryWindow>(QStringLiteral("Library"));
}
// The editor if it is open, else null; tests use it to prove that the editor did or did not open.
Form2 *editor() { return shell::findWindow<Form2>(QStringLiteral("Form2")); }

// Keys go where the user's keys go: to the focused control of the active window.
void key(QWidget *w, int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    // Keys go to the focused control of the active window, or to the window itself when nothing is
    // focused.
    QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key(k), modifiers);
    settle();
}

// Returns the first shared library entry with that name; every name passed in here must exist.
const solve::LibraryEntry &libraryEntry(const QString &name)
{
    const QList<solve::LibraryEntry> &entries = solve::Library::shared().entries();
    // Names are compared exactly, with case and punctuation intact.
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&](const solve::LibraryEntry &e) { return e.name == name; });
    Q_ASSERT(found != entries.end());
    return *found;
}

// The entry as the editor shows it, and so as the catalogue stores it.
Row asRow(const solve::LibraryEntry &e)
{
    // Only the variables field is converted, from its stored line breaks; name, equation and
    // description pass unchanged.
    return {e.name, e.equation, storage::fromStoredLineBreaks(e.variables), e.description};
}

// The number of equations in the shared library, which is the unfiltered count the window must
// show.
int total() { return int(solve::Library::shared().entries().size()); }

// The one set whose search, solving and adding are tested below.
const QString kProjectile = QStringLiteral("Projectile flight time and range");

// The equations of a Library set as the catalogue stores them.
std::vector<Row> setRows(const QString &name)
{
    // Collects the equations of every set with that name, in set order; an unknown name gives an
    // empty vector.
    std::vector<Row> rows;
    for (const solve::EquationSetEntry &set : solve::EquationSets::shared().sets())
        if (set.name == name)
            for (const solve::LibraryEntry &e : set.equations)
                rows.push_back(asRow(e));
    return rows;
}

} // namespace

// Each test runs over a fresh sandbox with no catalogue written, unless the test writes one.
class TestLibraryWindow : public QObject
{
    Q_OBJECT
    std::unique_ptr<Sandbox> sandbox;

private slots:
    void init() { sandbox = std::make_unique<Sandbox>(); }
    void cleanup() { sandbox.reset(); }

    void opensFromTheCommandAndTheKey_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("Library command") << false;
        QTest::newRow("Ctrl+L") << true;
    }

    void opensFromTheCommandAndTheKey()
    {
        QFETCH(bool, byKey);
        sandbox->writeCatalogue(numberedRows(2));
        // The data file is saved first, to prove that opening the Library writes nothing.
        const QByteArray before = sandbox->dataBytes();
        Form1 *main = mainWindow();
        if (byKey)
            key(main, Qt::Key_L, Qt::ControlModifier);
        else
            click(main, "libraryme");
        LibraryWindow *w = libraryWindow();
        QVERIFY(w);
        QVERIFY(w->isVisible());
        // With no search typed, every library equation is shown.
        QCOMPARE(w->shownCount(), total());
        QCOMPARE(child<QLabel>(w, "libFound")->text(),
                 QStringLiteral("%1 of %1 equations").arg(total()));
        // Subjects head the list, their equations under them, the sets last; the first equation
        // is shown.
        auto *list = child<QTreeWidget>(w, "libList");
        // Twelve subject headings come first, then the sets heading at index 12, thirteen
        // top-level items in all.
        QCOMPARE(list->topLevelItemCount(), 13);
        QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("Mechanics"));
        // The heading's count in brackets equals the number of sets the window reports.
        QCOMPARE(list->topLevelItem(12)->text(0), QStringLiteral("Sets of equations (27)"));
        QCOMPARE(w->shownSetCount(), 27);
        // The first equation under the first subject is the one shown when the window opens.
        QCOMPARE(child<QLabel>(w, "libName")->text(), list->topLevelItem(0)->child(0)->text(0));
        // Plain text keeps an equation from being read as rich text.
        QCOMPARE(child<QLabel>(w, "libEquation")->textFormat(), Qt::PlainText);

        // At most one: the command again brings the same window forward.
        click(main, "libraryme");
        QCOMPARE(libraryWindow(), w);
        QCOMPARE(sandbox->dataBytes(), before);
    }

    // Tab visits every control; each tells assistive technology what it is; Escape closes.
    void keyboardAndScreenReader()
    {
        LibraryWindow *w = openLibrary();
        // The Tab order is fixed, starting from the search box and ending on Close.
        QCOMPARE(tabChain(child<QWidget>(w, "libSearch")),
                 QStringList({"libSearch", "libList", "exportme", "solveme", "addme", "closeme"}));
        // The search box and the list must have non-empty accessible names.
        for (const char *name : {"libSearch", "libList"}) {
            QAccessibleInterface *a =
                QAccessible::queryAccessibleInterface(child<QWidget>(w, name));
            QVERIFY(!a->text(QAccessible::Name).isEmpty());
        }
        // Each command is reported to assistive technology as a button that can be pressed.
        for (const char *name : {"exportme", "solveme", "addme", "closeme"}) {
            QAccessibleInterface *a =
                QAccessible::queryAccessibleInterface(child<QWidget>(w, name));
            QCOMPARE(a->role(), QAccessible::Button);
            QVERIFY(a->actionInterface()->actionNames().contains(
                QAccessibleActionInterface::pressAction()));
        }
        key(w, Qt::Key_Escape);
        QVERIFY(!libraryWindow());
    }

    void searchNarrowsTheList_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("listed");   // an equation still listed
        QTest::addColumn<QString>("unlisted"); // one that is not
        // Each row matches the library on a different field: the name, the meaning, the unit,
        // folded case and accents, and separate words.
        QTest::newRow("name") << "momentum"
                              << "Momentum"
                              << "Weight";
        QTest::newRow("meaning") << "resistance"
                                 << "Ohm's law"
                                 << "Weight";
        QTest::newRow("unit") << "ohm"
                              << "Ohm's law"
                              << "Momentum";
        QTest::newRow("upper case, accent") << "FÖRCE"
                                            << "Newton's second law"
                                            << "Weight";
        // The two words need not be next to each other in the name; "speed constant" finds "Speed
        // under constant acceleration".
        QTest::newRow("two words") << "speed constant"
                                   << "Speed under constant acceleration"
                                   << "Momentum";
    }

    void searchNarrowsTheList()
    {
        QFETCH(QString, typed);
        QFETCH(QString, listed);
        QFETCH(QString, unlisted);
        LibraryWindow *w = openLibrary();
        auto *box = child<QLineEdit>(w, "libSearch");
        // The text is typed key by key, as a user types, rather than set at once.
        QTest::keyClicks(box, typed);
        const int shown = w->shownCount();
        // A real narrowing: some equations are shown, but fewer than all of them.
        QVERIFY(shown > 0 && shown < total());
        QCOMPARE(child<QLabel>(w, "libFound")->text(),
                 QStringLiteral("%1 of %2 equations").arg(shown).arg(total()));
        // chooseEntry refuses an equation the search hides, and accepts one it shows.
        QVERIFY(!w->chooseEntry(unlisted));
        QVERIFY(w->chooseEntry(listed));
        QCOMPARE(child<QLabel>(w, "libName")->text(), listed);

        // The same words in lower case without accents find the same equations.
        box->setText(solve::Library::folded(typed));
        QCOMPARE(w->shownCount(), shown);

        // Nothing found: nothing shown, nothing to solve or add.
        box->setText(QStringLiteral("no such equation"));
        // With nothing found, the name is cleared and both Solve and Add are disabled.
        QCOMPARE(w->shownCount(), 0);
        QCOMPARE(child<QLabel>(w, "libName")->text(), QString());
        QVERIFY(!child<QWidget>(w, "solveme")->isEnabled());
        QVERIFY(!child<QWidget>(w, "addme")->isEnabled());
        // Clearing the search box restores the full list.
        box->clear();
        QCOMPARE(w->shownCount(), total());
    }

    void solveOpensTheEquationInTheSolveWindow_data()
    {
        // 0 clicks Solve, 1 presses F9, and 2 presses Return in the list.
        QTest::addColumn<int>("how");
        QTest::newRow("Solve clicked") << 0;
        QTest::newRow("F9") << 1;
        QTest::newRow("Enter in the list") << 2;
    }

    void solveOpensTheEquationInTheSolveWindow()
    {
        QFETCH(int, how);
        // A catalogue of three entries is written, to prove that solving leaves the data file
        // untouched.
        sandbox->writeCatalogue(numberedRows(3));
        const QByteArray before = sandbox->dataBytes();
        LibraryWindow *w = openLibrary();
        QVERIFY(w->chooseEntry(QStringLiteral("Speed after a distance")));
        if (how == 0) {
            click(w, "solveme");
        } else if (how == 1) {
            key(w, Qt::Key_F9);
        } else {
            child<QWidget>(w, "libList")->setFocus();
            key(w, Qt::Key_Return);
        }
        SolveWindow *solve = solveWindow();
        QVERIFY(solve);
        // The Solve window receives the library's equation text unchanged.
        QCOMPARE(solve->equationText(),
                 libraryEntry(QStringLiteral("Speed after a distance")).equation);
        // Nothing is added to the catalogue.
        QVERIFY(!editor());
        QCOMPARE(sandbox->dataBytes(), before);
    }

    void addToCatalogueStoresTheEntryAsAnAdd_data()
    {
        QTest::addColumn<QString>("name");
        // Any other value is a one-based slot that is emptied before the add.
        QTest::addColumn<int>("emptySlot"); // 0: after the three entries
        QTest::newRow("after the entries") << "Speed after a distance" << 0;
        QTest::newRow("into the first empty slot") << "Ohm's law" << 2;
    }

    void addToCatalogueStoresTheEntryAsAnAdd()
    {
        QFETCH(QString, name);
        QFETCH(int, emptySlot);
        std::vector<Row> rows = numberedRows(3);
        // One-based slot 2 is vector index 1.
        if (emptySlot)
            rows[std::size_t(emptySlot - 1)] = Row{};
        sandbox->writeCatalogue(rows);
        Form1 *main = mainWindow();
        click(main, "libraryme");
        LibraryWindow *w = libraryWindow();
        QVERIFY(w->chooseEntry(name));
        click(w, "addme");

        // The editor, in add mode, holds the entry for review.
        Form2 *e = editor();
        QVERIFY(e);
        // A library entry opens the editor in add mode, never in edit mode.
        QVERIFY(!e->inEditMode());
        const Row entry = asRow(libraryEntry(name));
        QCOMPARE(child<QLineEdit>(e, "Text1")->text(), entry.name);
        QCOMPARE(child<QLineEdit>(e, "Text2")->text(), entry.equation);
        QCOMPARE(child<QPlainTextEdit>(e, "Text3")->toPlainText(), entry.variables);
        QCOMPARE(child<QLineEdit>(e, "Text6")->text(), entry.description);
        QCOMPARE(sandbox->dataBytes(), catalogueBytes(rows)); // nothing stored before Continue

        // Continue on the editor stores the entry and closes the editor.
        click(e, "cont1");
        settle();
        QVERIFY(!editor());
        // A successful add shows no message.
        QVERIFY(sandbox->messages.isEmpty());
        if (emptySlot)
            rows[std::size_t(emptySlot - 1)] = entry;
        else
            rows.push_back(entry);
        QCOMPARE(sandbox->dataBytes(), catalogueBytes(rows));
        // The record sits in the emptied slot, or as the fourth record after the three; slot 2,
        // for example, spans bytes 212 to 423.
        QCOMPARE(sandbox->dataBytes().mid(qsizetype(212) * (emptySlot ? emptySlot - 1 : 3), 212),
                 recordBytes(entry));
        // Title captions count from one, like the slots.
        QCOMPARE(main->titleLabel(emptySlot ? emptySlot : 4)->caption(), entry.name);
    }

    void fullCatalogueIsRefused()
    {
        // Fifteen entries fill the catalogue, which the free-title messages below also assume.
        sandbox->writeCatalogue(numberedRows(15));
        const QByteArray before = sandbox->dataBytes();
        LibraryWindow *w = openLibrary();
        // Add works on the equation shown when the window opens; the full catalogue refuses it
        // with one message.
        click(w, "addme");
        QCOMPARE(sandbox->messages, QStringList{kFull});
        QVERIFY(!editor());
        QCOMPARE(sandbox->dataBytes(), before);
    }

    // A set is found by the Library's search, and solved with one command.
    void aSetIsSolvedWithOneCommand_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("Solve clicked") << 0;
        QTest::newRow("F9") << 1;
        QTest::newRow("Enter in the list") << 2;
    }
    // A set is solved in its own set window rather than in the Solve window; 0, 1 and 2 are the
    // same three ways used for a single equation.
    void aSetIsSolvedWithOneCommand()
    {
        QFETCH(int, how);
        sandbox->writeCatalogue(numberedRows(3));
        const QByteArray before = sandbox->dataBytes();
        Form1 *main = mainWindow();
        click(main, "libraryme");
        LibraryWindow *w = libraryWindow();
        // A search that finds a set and no equation chooses the set.
        child<QLineEdit>(w, "libSearch")->setText(QStringLiteral("launch stays"));
        QCOMPARE(w->shownCount(), 0);
        QCOMPARE(w->shownSetCount(), 1);
        QVERIFY(w->chosenSet() && w->chosenSet()->name == kProjectile);
        child<QLineEdit>(w, "libSearch")->setText(QStringLiteral("projectile range"));
        QVERIFY(w->shownSetCount() >= 1);
        QVERIFY(w->chooseSet(kProjectile));
        // With a set chosen, the variables caption reads "Equations" and the box lists the set's
        // equations.
        QCOMPARE(child<QLabel>(w, "libVariablesCaption")->text(), QStringLiteral("Equations"));
        QVERIFY(child<QLabel>(w, "libVariables")
                    ->text()
                    .contains(QStringLiteral("R = v cos(theta) t")));
        if (how == 0) {
            click(w, "solveme");
        } else if (how == 1) {
            key(w, Qt::Key_F9);
        } else {
            child<QWidget>(w, "libList")->setFocus();
            key(w, Qt::Key_Return);
        }
        // SetWindow::current() is the open set window; solving a set must not open the Solve
        // window.
        catalogue::SetWindow *set = catalogue::SetWindow::current();
        QVERIFY(set);
        QVERIFY(!solveWindow());
        for (const auto &[name, value] :
             {std::pair{"value_v", "20 m/s"}, std::pair{"value_theta", "0.6 rad"},
              std::pair{"value_g", "9.81"}})
            child<QLineEdit>(set, QString::fromLatin1(name))->setText(QString::fromLatin1(value));
        // Solves at once with the values typed into the set window's boxes.
        set->solveNow();
        auto *solutions = child<QListWidget>(set, "solutions");
        QCOMPARE(solutions->count(), 1);
        // By the listed equation, R = 20 × cos 0.6 (about 0.8253) × 2.30231, which is about
        // 38.0036 m.
        QCOMPARE(solutions->item(0)->text(), QStringLiteral("t = 2.30231 s, R = 38.0036 m"));
        QVERIFY(!editor());
        QCOMPARE(sandbox->dataBytes(), before);
    }

    // Add to catalogue on a set: its equations go to the free titles, lowest first, as the
    // editor would store them; one the catalogue holds already (the same name and equation) is
    // not added again, and a second add adds nothing.
    void aSetIsAddedOnce_data()
    {
        QTest::addColumn<bool>("oneThere");
        QTest::newRow("none there") << false;
        QTest::newRow("one there already") << true;
    }
    void aSetIsAddedOnce()
    {
        QFETCH(bool, oneThere);
        const std::vector<Row> set = setRows(kProjectile);
        // The Projectile set holds exactly two equations, which the expected rows below depend on.
        QCOMPARE(set.size(), std::size_t(2));
        std::vector<Row> rows = numberedRows(3);
        // Title 2 is left free between entries 1 and 3.
        rows[1] = Row{}; // a free title between entries
        if (oneThere)
            rows.push_back(set[1]);
        sandbox->writeCatalogue(rows);
        Form1 *main = mainWindow();
        click(main, "libraryme");
        LibraryWindow *w = libraryWindow();
        QVERIFY(w->chooseSet(kProjectile));
        // Ctrl+N in the Library is the add command; with a set chosen it stores directly, without
        // the editor.
        key(w, Qt::Key_N, Qt::ControlModifier);
        QVERIFY(!editor());

        // The first equation takes the lowest free title, 2; the second is appended as title 4
        // only when it was not already there.
        rows[1] = set[0];
        if (!oneThere)
            rows.push_back(set[1]);
        QCOMPARE(sandbox->dataBytes(), catalogueBytes(rows));
        // Title 2 spans bytes 212 to 423 and must hold the editor's exact bytes for the first
        // equation.
        QCOMPARE(sandbox->dataBytes().mid(212, 212), recordBytes(set[0]));
        QCOMPARE(main->titleLabel(2)->caption(), set[0].name);
        QCOMPARE(main->titleLabel(4)->caption(), set[1].name);
        const QString added = oneThere
                                  ? QStringLiteral("Added to the catalogue: %1 (title 2). Already "
                                                   "in the catalogue: %2.")
                                        .arg(set[0].name, set[1].name)
                                  : QStringLiteral("Added to the catalogue: %1 (title 2), %2 "
                                                   "(title 4).")
                                        .arg(set[0].name, set[1].name);
        QCOMPARE(sandbox->messages, QStringList{added});

        // A second add stores nothing and names both equations as already held.
        click(w, "addme");
        QCOMPARE(sandbox->dataBytes(), catalogueBytes(rows));
        QCOMPARE(sandbox->messages.last(),
                 QStringLiteral("Already in the catalogue: %1, %2.").arg(set[0].name, set[1].name));
    }

    // With fewer free titles than new equations, nothing is added, and the message says why.
    void aSetThatDoesNotFitAddsNothing_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<QString>("free");
        // Two new equations need two free titles, so even one free title adds nothing; the set is
        // added whole or not at all.
        QTest::newRow("full") << 15 << "0 free titles";
        QTest::newRow("one free title") << 14 << "1 free title";
    }
    void aSetThatDoesNotFitAddsNothing()
    {
        QFETCH(int, entries);
        QFETCH(QString, free);
        sandbox->writeCatalogue(numberedRows(entries));
        const QByteArray before = sandbox->dataBytes();
        mainWindow();
        LibraryWindow *w = openLibrary();
        QVERIFY(w->chooseSet(kProjectile));
        click(w, "addme");
        QCOMPARE(sandbox->messages,
                 QStringList{QStringLiteral("The set has 2 equations the catalogue does not hold "
                                            "and the catalogue has %1: nothing was added. Delete "
                                            "entries to make room.")
                                 .arg(free)});
        QCOMPARE(sandbox->dataBytes(), before);
        QVERIFY(!editor());
    }

    // An edit under way is never replaced by a library entry.
    void anEditUnderWayIsKept()
    {
        sandbox->writeCatalogue(numberedRows(2));
        Form1 *main = mainWindow();
        // Selecting the first entry and then pressing Label3 opens that entry in the editor in
        // edit mode.
        click(main, "lbl1");
        click(main, "Label3");
        QVERIFY(editor() && editor()->inEditMode());
        click(openLibrary(), "addme");
        // The add is refused with a single message, and the edit keeps its entry and mode.
        QCOMPARE(sandbox->messages.size(), 1);
        QVERIFY(editor()->inEditMode());
        QCOMPARE(child<QLineEdit>(editor(), "Text1")->text(), numberedRows(2)[0].name);
        // The data file is unchanged, because the refusal stores nothing.
        QCOMPARE(sandbox->dataBytes(), catalogueBytes(numberedRows(2)));
    }

    void anEntryBegunInNewIsReplacedOnlyWhenTheUserSays()
    {
        Form1 *main = mainWindow();
        click(main, "newer");
        QLineEdit *name = child<QLineEdit>(editor(), "Text1");
        name->setFocus();
        // Typed keys mark the editor as holding the user's own begun entry.
        QTest::keyClicks(name, "My own");
        LibraryWindow *w = openLibrary();
        QVERIFY(w->chooseEntry("Weight"));
        // The queued answer declines the question, so the typed name stays.
        sandbox->answers = {false};
        click(w, "addme");
        QCOMPARE(sandbox->questions,
                 QStringList{"The Add dialog holds an entry you have begun. Put \"Weight\" in its "
                             "place?"});
        QCOMPARE(name->text(), QStringLiteral("My own"));
        // Accepting the question replaces the typed name with the library entry.
        sandbox->answers = {true};
        click(w, "addme");
        QCOMPARE(name->text(), QStringLiteral("Weight"));
        // What the Library put there is no typing of the user's: the next entry replaces it
        // without a question.
        QVERIFY(w->chooseEntry("Momentum"));
        click(w, "addme");
        // No third question is asked, because the text in the editor came from the Library.
        QCOMPARE(sandbox->questions.size(), 2);
        QCOMPARE(name->text(), QStringLiteral("Momentum"));
        // No catalogue was written, and replacing text in the editor stores nothing.
        QVERIFY(sandbox->dataBytes().isEmpty());
    }

    void searchesFindTheirBestEntryFirst_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("first");
        // Each row names the entry that must rank first: equations with or without spaces and
        // signs, names for Greek letters, possessives, and units as written.
        QTest::newRow("equation without spaces") << "V=IR"
                                                 << "Ohm's law";
        QTest::newRow("equation with spaces") << "V = I R"
                                              << "Ohm's law";
        QTest::newRow("power written out") << "E=mc^2"
                                           << "Mass-energy equivalence";
        QTest::newRow("lower case, no signs") << "pv=nrt"
                                              << "Ideal gas law";
        QTest::newRow("possessive without apostrophe") << "ohms law"
                                                       << "Ohm's law";
        QTest::newRow("plural of a possessive") << "newtons"
                                                << "Newton's second law";
        QTest::newRow("mu by name") << "mu"
                                    << "Sliding friction";
        QTest::newRow("micro sign") << "µ"
                                    << "Sliding friction";
        QTest::newRow("rho") << "rho"
                             << "Density";
        QTest::newRow("omega") << "omega"
                               << "Rotational kinetic energy";
        QTest::newRow("lambda") << "lambda"
                                << "Wave speed";
        QTest::newRow("theta") << "theta"
                               << "Torque";
        QTest::newRow("name before meaning") << "specific heat"
                                             << "Specific heat";
        QTest::newRow("unit as written") << "J/(mol K)"
                                         << "Ideal gas law";
        QTest::newRow("upper case, accent") << "FÖRCE"
                                            << "Centripetal force";
    }
    void searchesFindTheirBestEntryFirst()
    {
        QFETCH(QString, typed);
        QFETCH(QString, first);
        LibraryWindow *w = openLibrary();
        auto *list = child<QTreeWidget>(w, "libList");
        child<QLineEdit>(w, "libSearch")->setText(typed);
        QVERIFY(list->topLevelItemCount() > 0);
        // During a search the matching entries are top-level items, so item 0 is the best match,
        // and it is also the one shown.
        QCOMPARE(list->topLevelItem(0)->text(0), first);
        QCOMPARE(child<QLabel>(w, "libName")->text(), first);
    }

    void anEquationSearchFindsOnlyThatEquation()
    {
        LibraryWindow *w = openLibrary();
        auto *box = child<QLineEdit>(w, "libSearch");
        // An equation written out matches only that equation.
        box->setText("V = I R");
        QCOMPARE(w->shownCount(), 1);
        box->setText("µ");
        const int micro = w->shownCount();
        box->setText("mu");
        // "mu" finds at least every entry that the micro sign finds.
        QVERIFY(micro > 1);
        QVERIFY(w->shownCount() >= micro);
    }
};

// Builds one test program that runs every private slot, with init and cleanup around each.
QTEST_MAIN(TestLibraryWindow)
#include "test_library_window.moc"
