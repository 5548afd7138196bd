// Solve together on the real widgets: the Library's projectile pair solved for launch angle and
// flight time within a right angle, the chosen solution taken into its rows with every digit, the
// message for too many unknowns, a conflict shown on opening, titles chosen together in the main
// window opening it beside the main window, its keyboard and what it tells a screen reader, and
// every key the README names for it. It never writes the data file.
#include "catalogue/main_window.h"
#include "catalogue/set_window.h"
#include "shell/controls.h"
#include "shell/windows.h"
#include "solve/equation_sets.h"
#include "support/test_support.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <cmath>
#include <functional>

using catalogue::Form1;
using catalogue::SetWindow;
using namespace testsupport;

namespace {

QLineEdit *box(SetWindow *w, const QString &name) { return w->findChild<QLineEdit *>(name); }

void type(SetWindow *w, const QString &name, const QString &text)
{
    QLineEdit *b = box(w, name);
    QVERIFY2(b, qPrintable(name));
    b->setFocus();
    QTest::keyClicks(b, text);
}

QList<solve::EntryText> projectile()
{
    return solve::EquationSets::shared().sets().front().entries();
}

// The projectile pair as the catalogue holds it, with another entry between.
std::vector<Row> projectileRows()
{
    std::vector<Row> rows;
    for (const solve::LibraryEntry &e : solve::EquationSets::shared().sets().front().equations)
        rows.push_back({e.name, e.equation,
                        QString(e.variables).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                        e.description});
    rows.insert(rows.begin() + 1, {QStringLiteral("Ohm"), QStringLiteral("V = I R"),
                                   QStringLiteral("V = voltage: V"), QStringLiteral("law")});
    return rows;
}

QStringList rowNames(const SetWindow *w)
{
    QStringList names;
    for (const SetWindow::Row &r : w->rows())
        names << r.name;
    return names;
}

// Keys go where the user's keys go: to the focused control of the active window.
void key(QWidget *w, int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key(k), modifiers);
    settle();
}

} // namespace

class TestSetWindow : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_sandbox = std::make_unique<Sandbox>(); }
    void cleanup() { m_sandbox.reset(); }

    void solvesAndTakesASetOfValues()
    {
        // The window is opened with no parent and the Library's first set, whose five rows the
        // later checks take to be t, v, theta, g and R.
        SetWindow *w = SetWindow::openWith(nullptr, projectile());
        QVERIFY(w->findChild<QLabel *>(QStringLiteral("equations"))
                    ->text()
                    .contains(QStringLiteral("R = v cos(theta) t")));
        QCOMPARE(w->rows().size(), 5);
        // Only t and theta stay empty, two unknowns for the two equations; 38.00362 is the range
        // for theta 0.6 (t 2.30231, as the main-window test below works out).
        type(w, QStringLiteral("value_v"), QStringLiteral("20 m/s"));
        type(w, QStringLiteral("value_g"), QStringLiteral("9.81"));
        type(w, QStringLiteral("value_R"), QStringLiteral("38.00362"));
        // The bounds hold theta within a right angle, 0 to about pi/2, so both 0.6 and its
        // complement 1.5707963 - 0.6 = 0.9707963 lie inside, and both solve for the same range.
        type(w, QStringLiteral("low_theta"), QStringLiteral("0"));
        type(w, QStringLiteral("high_theta"), QStringLiteral("1.5707963"));
        // Return in a box solves at once; no Solve click is needed.
        QTest::keyClick(box(w, QStringLiteral("high_theta")), Qt::Key_Return);
        QListWidget *list = w->solutions();
        QCOMPARE(list->count(), 2);
        QVERIFY2(list->item(0)->text().startsWith(QStringLiteral("t = 2.302")),
                 qPrintable(list->item(0)->text()));
        QVERIFY(list->item(1)->text().contains(QStringLiteral("theta = 0.97")));
        QCOMPARE(w->message()->text(), QStringLiteral("2 solutions."));

        // Row 1 is the complementary solution near theta 0.97; taking it must write the
        // full-precision number with its unit, not the shortened list text.
        list->setCurrentRow(1);
        click(w, QStringLiteral("takeButton"));
        const QString taken = box(w, QStringLiteral("value_theta"))->text();
        QVERIFY2(taken.endsWith(QStringLiteral(" rad")), qPrintable(taken));
        QVERIFY(std::abs(taken.section(u' ', 0, 0).toDouble() - 0.9707963) < 1e-4);
        QVERIFY(taken.section(u' ', 0, 0).size() > 12); // every digit
        QVERIFY(!box(w, QStringLiteral("value_t"))->text().isEmpty());
        // Solving and taking only touch the window, so the sandbox still has no data file.
        QVERIFY(!QFile::exists(m_sandbox->dataFile()));
    }

    void saysWhatIsMissing()
    {
        SetWindow *w = SetWindow::openWith(nullptr, projectile());
        // With only g and theta known, the unknowns are t, v and R, named in row order with the
        // known rows skipped.
        type(w, QStringLiteral("value_g"), QStringLiteral("9.81"));
        type(w, QStringLiteral("value_theta"), QStringLiteral("0.6"));
        click(w, QStringLiteral("solveButton"));
        QCOMPARE(w->message()->text(),
                 QStringLiteral("3 unknowns for 2 equations: give one of t, v, R."));
        QCOMPARE(w->solutions()->count(), 0);
        // A marked row is an unknown even with a value in it.
        type(w, QStringLiteral("value_v"), QStringLiteral("20"));
        // Marking v turns it back into an unknown despite the typed 20, and solveNow solves
        // without a button press, so the count is again 3.
        w->findChild<QCheckBox *>(QStringLiteral("mark_v"))->setChecked(true);
        w->solveNow();
        QVERIFY(w->message()->text().startsWith(QStringLiteral("3 unknowns")));
    }

    void showsAConflictOnOpening()
    {
        // Both equations use t but with different meanings and units (seconds and kelvin); the
        // window must report this as soon as it opens, before any solve.
        SetWindow *w =
            SetWindow::openWith(nullptr, {{QStringLiteral("Flight"), QStringLiteral("t = 2 v/g"),
                                           QStringLiteral("t = flight time: s")},
                                          {QStringLiteral("Heat"), QStringLiteral("Q = m c t"),
                                           QStringLiteral("t = temperature rise: K")}});
        QVERIFY2(w->message()->text().contains(QStringLiteral("give them different names")),
                 qPrintable(w->message()->text()));
    }

    // Tab goes row by row, then the commands; every stop tells a screen reader what it is.
    void keyboardAndScreenReader()
    {
        SetWindow *w = SetWindow::openWith(nullptr, projectile());
        // Each row gives five stops in this order; with five rows that is 25 stops, then the four
        // commands, 29 in all.
        QStringList expected;
        for (const QString &name : rowNames(w))
            for (const char *part : {"value_", "mark_", "low_", "high_", "guess_"})
                expected << QString::fromLatin1(part) + name;
        expected << "solveButton"
                 << "solutions"
                 << "takeButton"
                 << "closeButton";
        QCOMPARE(tabChain(box(w, QStringLiteral("value_t"))), expected);
        // Every stop in the chain, not just the buttons, must give a screen reader a non-empty
        // name.
        for (const QString &name : expected) {
            QAccessibleInterface *a =
                QAccessible::queryAccessibleInterface(w->findChild<QWidget *>(name));
            QVERIFY2(a && !a->text(QAccessible::Name).isEmpty(), qPrintable(name));
        }
        QAccessibleInterface *solve =
            QAccessible::queryAccessibleInterface(w->findChild<QWidget *>("solveButton"));
        QCOMPARE(solve->role(), QAccessible::Button);
        QVERIFY(!solve->text(QAccessible::Description).isEmpty());
        // The window's accessible name carries the number of equations it holds.
        QCOMPARE(QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name),
                 QStringLiteral("Solve together: 2 equations"));
    }

    // Titles chosen together in the main window: Solve opens them beside it, clear of the
    // side-bar and above it, and solves them; Escape gives the keyboard back to the main window.
    void titlesChosenTogetherSolveTogether_data()
    {
        // The same test runs twice, once through the Solve command and once through F9, so both
        // routes must open the set window.
        QTest::addColumn<bool>("byKey");
        QTest::newRow("Solve command") << false;
        QTest::newRow("F9") << true;
    }
    void titlesChosenTogetherSolveTogether()
    {
        QFETCH(bool, byKey);
        m_sandbox->writeCatalogue(projectileRows());
        // The bytes are kept so that the end of the test can show the catalogue file was left
        // unchanged.
        const QByteArray before = m_sandbox->dataBytes();
        auto *main = shell::openWindow<Form1>(QStringLiteral("Form1"));
        // A plain click picks the first title and a Control-click adds the third, skipping the Ohm
        // row placed second, so the chosen slots are 1 and 3.
        click(main, QStringLiteral("lbl1"));
        QTest::mouseClick(main->titleLabel(3), Qt::LeftButton, Qt::ControlModifier);
        QCOMPARE(main->chosenSlots(), QList<int>({1, 3}));
        if (byKey)
            key(main, Qt::Key_F9);
        else
            click(main, QStringLiteral("solveme"));
        SetWindow *w = SetWindow::current();
        QVERIFY(w);
        QCOMPARE(rowNames(w), QStringList({"t", "v", "theta", "g", "R"}));
        // With two titles chosen, only the set window opens and the one-equation Solve window does
        // not.
        QVERIFY(!shell::findWindow(QStringLiteral("Solve")));

        const QWidget *sideBar = child(main, QStringLiteral("Picture1"));
        // The side-bar's rectangle is taken in global coordinates to match frameGeometry; the
        // failure text prints the window's place and the screen's free area.
        const QRect bar(sideBar->mapToGlobal(QPoint(0, 0)), sideBar->size());
        QVERIFY2(!w->frameGeometry().intersects(bar),
                 qPrintable(QStringLiteral("%1,%2 %3x%4 on %5x%6")
                                .arg(w->x())
                                .arg(w->y())
                                .arg(w->width())
                                .arg(w->height())
                                .arg(w->screen()->availableGeometry().width())
                                .arg(w->screen()->availableGeometry().height())));
        // The main window as transient parent keeps the set window above it.
        QCOMPARE(w->windowHandle()->transientParent(), main->windowHandle());

        // v 20, theta 0.6 and g 9.81 leave t and R unknown, giving a single solution: t 2.30231 s
        // and R 38.0036 m, the values the first test used in reverse.
        type(w, QStringLiteral("value_v"), QStringLiteral("20"));
        type(w, QStringLiteral("value_theta"), QStringLiteral("0.6"));
        type(w, QStringLiteral("value_g"), QStringLiteral("9.81"));
        QTest::keyClick(box(w, QStringLiteral("value_g")), Qt::Key_Return);
        QCOMPARE(w->solutions()->count(), 1);
        const QString line = w->solutions()->item(0)->text();
        QVERIFY2(line.contains(QStringLiteral("t = 2.30231 s")) &&
                     line.contains(QStringLiteral("R = 38.0036 m")),
                 qPrintable(line));

        // Escape closes the window; activation comes back to the main window asynchronously, hence
        // the QTRY_COMPARE that waits for it.
        key(w, Qt::Key_Escape);
        QVERIFY(!SetWindow::current());
        QTRY_COMPARE(QApplication::activeWindow(), main);
        QCOMPARE(m_sandbox->dataBytes(), before);
    }

    // One title alone still opens the one-equation Solve window.
    void oneTitleSolvesAlone()
    {
        // A fresh catalogue is written for this test, since the sandbox is replaced before each
        // one.
        m_sandbox->writeCatalogue(projectileRows());
        auto *main = shell::openWindow<Form1>(QStringLiteral("Form1"));
        click(main, QStringLiteral("lbl2"));
        click(main, QStringLiteral("solveme"));
        // Choosing only lbl2 opens the one-equation Solve window, and no set window is left
        // current.
        QVERIFY(shell::findWindow(QStringLiteral("Solve")));
        QVERIFY(!SetWindow::current());
    }

    // Every key the README names for Solve together does what it says.
    void everyKeyInTheReadmeWorks()
    {
        const QHash<QString, std::function<void()>> checks = keyChecks();
        QStringList said;
        // Each README row for this window holds "key: meaning" parts split by "; "; Tab parts are
        // skipped because keyboardAndScreenReader already covers Tab.
        for (const QString &row : readmeKeyRows(QStringLiteral("Solve together")))
            for (const QString &part : row.split(QStringLiteral("; ")))
                if (!part.startsWith(QStringLiteral("Tab:")))
                    said << part.section(u':', 0, 0);
        QStringList known = checks.keys();
        said.sort();
        known.sort();
        // Sorting both lists and comparing them fails when the README names a key with no check
        // here, or a check names a key the README lacks.
        QCOMPARE(said, known);
        for (const QString &k : said) {
            // A failed QCOMPARE or QVERIFY inside a lambda only returns from that lambda, so the
            // failure is checked here and reported under the key's name.
            checks.value(k)();
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(k));
            // Closing every window between checks lets each check start with no set window
            // current.
            shell::closeAllWindows();
            settle();
        }
    }

private:
    // Opens the projectile set and solves it for v 20, theta 0.6, g 9.81, giving one solution with
    // R 38.0036.
    static SetWindow *solvedProjectile()
    {
        SetWindow *w = SetWindow::openWith(nullptr, projectile());
        for (const auto &[name, value] :
             {std::pair{"value_v", "20"}, std::pair{"value_theta", "0.6"},
              std::pair{"value_g", "9.81"}})
            box(w, QString::fromLatin1(name))->setText(QString::fromLatin1(value));
        key(w, Qt::Key_Return);
        return w;
    }

    // Maps each README key name to a check of what that key does; the names must match the README
    // text exactly.
    static QHash<QString, std::function<void()>> keyChecks()
    {
        QHash<QString, std::function<void()>> checks;
        checks.insert("Enter in a box",
                      [] { QCOMPARE(solvedProjectile()->solutions()->count(), 1); });
        checks.insert("Enter on a solution", [] {
            SetWindow *w = solvedProjectile();
            // With the solution list focused, Return takes the current solution into the rows, so
            // R gets its 38.00 value.
            w->solutions()->setFocus();
            key(w, Qt::Key_Return);
            QVERIFY(box(w, QStringLiteral("value_R"))->text().startsWith(QStringLiteral("38.00")));
        });
        checks.insert("Escape", [] {
            // Escape on an unsolved window still closes it.
            SetWindow *w = SetWindow::openWith(nullptr, projectile());
            key(w, Qt::Key_Escape);
            QVERIFY(!SetWindow::current());
        });
        return checks;
    }

    // A new sandbox is created before each test and dropped after it, so no data file or catalogue
    // carries over from one test to the next.
    std::unique_ptr<Sandbox> m_sandbox;
};

QTEST_MAIN(TestSetWindow)
#include "test_set_window.moc"
