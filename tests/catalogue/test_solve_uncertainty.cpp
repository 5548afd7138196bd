// Measured values in the Solve window, on the real windows: uncertainties typed in the value
// boxes, the solutions with theirs, which input adds how much under them, the copy forms, and the
// data file never touched.
#include "catalogue/solve_window.h"
#include "shell/windows.h"
#include "support/test_support.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QTimer>

using namespace testsupport;
using catalogue::SolveWindow;

namespace {

// Three equations, opened by slot from 1 to 3: the ideal gas law with the gas constant R, a square
// whose root at x = 0 gives a range rather than a ± value, and gravitation with the constant G.
const std::vector<Row> kCatalogue = {
    {"Ideal gas", "p V = n R T",
     "p = pressure: Pa\nV = volume: m^3\nn = amount: mol\nR = gas constant: J/(mol K)\nT = "
     "temperature: K",
     "gases"},
    {"Square", "y^2 = x", "", "a double root"},
    {"Gravitation", "F = G m1 m2 / r^2",
     "F = force: N\nG = gravitational constant\nm1 = mass: kg\nm2 = mass: kg\nr = distance: m",
     "gravity"},
};

} // namespace

// Each test starts from a fresh sandbox holding kCatalogue. Cleanup compares the data file's bytes
// with it, so a test fails if any solve, copy or typed value writes to that file.
class TestSolveUncertainty : public QObject
{
    Q_OBJECT
    std::unique_ptr<Sandbox> sandbox;

    SolveWindow *openFor(int slot)
    {
        // openSolveFor gives the Solve window for the catalogue row in that slot.
        SolveWindow *s = openSolveFor(slot);
        // The solutions' menu key works in the active window.
        s->activateWindow();
        (void)QTest::qWaitFor([s] { return QApplication::activeWindow() == s; });
        return s;
    }
    static void type(SolveWindow *s, const QString &variable, const QString &text)
    {
        // Sets the box text without key events. Each test then solves explicitly, with Return,
        // solveNow or the solve button.
        s->valueBox(variable)->setText(text);
    }
    // The solutions' menu, its actions' texts; `choose` is triggered when given.
    static QStringList menuActions(QListWidget *list, const QString &choose = QString())
    {
        // Filled by the timer's lambda while the popup is open, then returned to the caller.
        QStringList actions;
        // The zero-delay timer runs after Shift+F10 has opened the popup, so the lambda finds it
        // as the active popup widget. Closing it lets keyClick return with the texts collected.
        QTimer::singleShot(0, [&] {
            if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                for (QAction *a : menu->actions()) {
                    actions << a->text();
                    // A prefix match, so "Copy as LaTeX" triggers the action whose text continues
                    // with more words. Every action is still read, including those after the one
                    // triggered.
                    if (!choose.isEmpty() && a->text().startsWith(choose))
                        a->trigger();
                }
                menu->close();
            }
        });
        list->setFocus();
        // Shift+F10 is the keyboard's context-menu key; focus is set first so the list receives
        // it.
        QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
        return actions;
    }

private slots:
    void init()
    {
        // Written before any window opens, so every slot reads these three rows.
        sandbox = std::make_unique<Sandbox>();
        sandbox->writeCatalogue(kCatalogue);
    }
    void cleanup()
    {
        // Compared before the sandbox goes, while its data file still exists.
        QCOMPARE(sandbox->dataBytes(), catalogueBytes(kCatalogue));
        sandbox.reset();
    }

    void showsTheSolutionWithItsUncertainty()
    {
        SolveWindow *s = openFor(1);
        QVERIFY(s);
        // R's box starts with the constant's symbol rather than a number, so only n, T and V need
        // typing and p is the one left empty.
        QCOMPARE(s->valueBox("R")->text(), QStringLiteral("R")); // the exact gas constant
        // Three notations for the same kind of input: a ± sign, "+-" and the bracketed last-digit
        // form, where 0.0500(5) means 0.0500 ± 0.0005.
        type(s, "n", QStringLiteral("2.00 ± 0.02 mol"));
        type(s, "T", QStringLiteral("300.0 +- 0.5 K"));
        type(s, "V", QStringLiteral("0.0500(5) m^3"));
        // Return in a value box solves.
        QTest::keyClick(s->valueBox("V"), Qt::Key_Return);
        auto *list = child<QListWidget>(s, "solutions");
        QCOMPARE(list->count(), 1);
        // p = nRT/V = 2 × 8.314 × 300 / 0.05 ≈ 99 774 Pa. The relative uncertainties are 1 % for
        // n, 0.17 % for T and 1 % for V. Added in quadrature they give √(1 + 0.028 + 1) % ≈ 1.42
        // %, which is 1.4 kPa.
        QCOMPARE(list->item(0)->text(), QStringLiteral("p = 99.8 ± 1.4 kPa"));
        QCOMPARE(child<QLabel>(s, "message")->accessibleDescription(),
                 QStringLiteral("p = 99.8 ± 1.4 kPa"));
        // Which input adds how much, under the solutions, for the eye and for a screen reader.
        auto *contributions = child<QLabel>(s, "contributions");
        QVERIFY(contributions->isVisible());
        QVERIFY2(contributions->text().startsWith(QStringLiteral("Of the variance: ")),
                 qPrintable(contributions->text()));
        const QStringList lines = contributions->accessibleDescription().split(u'\n');
        // A heading line, then one line for each input n, V and T.
        QCOMPARE(lines.size(), 4);
        // T's share of the variance is 0.17² / 1.42² ≈ 1.4 %, and 0.17 % of 99.8 kPa is 0.17 kPa.
        // T's line is expected last.
        QCOMPARE(lines.last(), QStringLiteral("T: 1.4 % (± 0.17 kPa)"));
        // The solution row carries the same description as the label, so a screen reader on the
        // list hears the breakdown too.
        QCOMPARE(list->item(0)->data(Qt::AccessibleDescriptionRole).toString(),
                 contributions->accessibleDescription());
        // Under the solutions, clear of every other control.
        QVERIFY(contributions->y() >= list->geometry().bottom());
        // Only direct children are checked for overlap. "Shape1" is excepted by name.
        for (QWidget *other : s->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if (other != contributions && other->isVisible() &&
                other->objectName() != QStringLiteral("Shape1"))
                QVERIFY2(!other->geometry().intersects(contributions->geometry()),
                         qPrintable(other->objectName()));
        // The three copy forms.
        const QStringList actions = menuActions(list, QStringLiteral("Copy as LaTeX"));
        // The plain form keeps the ± notation; the "as" form uses the bracketed one, where (14) is
        // 1.4 in the last two digits of 99.8.
        QVERIFY(actions.contains(QStringLiteral("Copy \u201c99.8 ± 1.4 kPa\u201d")));
        QVERIFY(actions.contains(QStringLiteral("Copy as \u201c99.8(14) kPa\u201d")));
        // The LaTeX action, chosen from the menu, writes the siunitx quantity in that bracketed
        // form.
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("\\qty{99.8(14)}{\\kilo\\pascal}"));
        // The copies for reports keep it too.
        s->copySolution(SolveWindow::Copy::Latex);
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("\\qty{99.8(14)}{\\kilo\\pascal}"));
        // The Markdown form sets the variable in italics and keeps the ±.
        s->copySolution(SolveWindow::Copy::Markdown);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("*p* = 99.8 ± 1.4 kPa"));
        // In another unit, the same uncertainty.
        s->valueBox("T")->setText(QStringLiteral("300.0 K ± 1%"));
        s->solveNow();
        // ± 1 % on T makes three equal 1 % terms: √3 % ≈ 1.73 % of 99.8 kPa, or 1.7 kPa.
        QCOMPARE(list->item(0)->text(), QStringLiteral("p = 99.8 ± 1.7 kPa"));
    }

    void exactValuesShowNone()
    {
        SolveWindow *s = openFor(1);
        type(s, "n", QStringLiteral("2 mol"));
        type(s, "T", QStringLiteral("300 K"));
        type(s, "V", QStringLiteral("0.05 m^3"));
        s->solveNow();
        auto *list = child<QListWidget>(s, "solutions");
        // The same inputs with no uncertainty give 2 × 8.314 × 300 / 0.05 = 99.7736 kPa, at the
        // six significant digits shown.
        QCOMPARE(list->item(0)->text(), QStringLiteral("p = 99.7736 kPa"));
        QVERIFY(child<QLabel>(s, "contributions")->isHidden());
        const QString actions = menuActions(list).join(u' ');
        // With exact values, neither the bracketed copy form nor a LaTeX form quoting an
        // uncertainty is offered.
        QVERIFY(!actions.contains(QStringLiteral("Copy as \u201c")));
        QVERIFY(!actions.contains(QStringLiteral("Copy as LaTeX \u201c")));
    }

    // A constant's own uncertainty joins a solve with measured values, and stays out of one
    // with exact values.
    void aConstantBringsItsOwnBesideMeasuredValues()
    {
        SolveWindow *s = openFor(3);
        // G's box starts with its symbol, as R's does in slot 1.
        QCOMPARE(s->valueBox("G")->text(), QStringLiteral("G"));
        type(s, "m1", QStringLiteral("1000 kg"));
        type(s, "m2", QStringLiteral("1000 kg"));
        type(s, "r", QStringLiteral("1 m"));
        s->solveNow();
        auto *list = child<QListWidget>(s, "solutions");
        // 6.6743 × 10⁻¹¹ × 1000 × 1000 / 1² = 66.743 µN. Every typed value is exact, so G's own
        // uncertainty is not applied.
        QCOMPARE(list->item(0)->text(), QStringLiteral("F = 66.743 µN"));
        type(s, "r", QStringLiteral("1.000 ± 0.001 m"));
        s->solveNow();
        // r's 0.1 % is doubled by r² to 0.2 %, and 0.2 % of 66.743 µN is 0.13 µN. Once a measured
        // value is present, G's uncertainty joins the sum.
        QCOMPARE(list->item(0)->text(), QStringLiteral("F = 66.74 ± 0.13 µN"));
        // r adds nearly all; G's 22 ppm a little.
        const QStringList lines =
            child<QLabel>(s, "contributions")->accessibleDescription().split(u'\n');
        // A heading, then r, then G.
        QCOMPARE(lines.size(), 3);
        QVERIFY2(lines.at(2).startsWith(QStringLiteral("G: 0.013 %")), qPrintable(lines.at(2)));
    }

    void aDoubleRootGivesTheRange()
    {
        SolveWindow *s = openFor(2);
        // The range is found by solving at x = 0 − 0.01 and x = 0 + 0.01. Only x = 0.01 has real
        // roots, y = ±0.1.
        type(s, "x", QStringLiteral("0 ± 0.01"));
        s->solveNow();
        auto *list = child<QListWidget>(s, "solutions");
        QCOMPARE(list->count(), 1);
        // One row giving the range −0.1 to 0.1, in place of two ± solutions.
        QCOMPARE(list->item(0)->text(), QStringLiteral("y = 0 (\u22120.1 to 0.1)"));
        auto *contributions = child<QLabel>(s, "contributions");
        QVERIFY(contributions->isVisible());
        QVERIFY2(contributions->accessibleDescription().startsWith(
                     QStringLiteral("Range from solving at the inputs' extremes: ")),
                 qPrintable(contributions->accessibleDescription()));
    }

    void anUnreadableUncertaintyIsAMessage()
    {
        SolveWindow *s = openFor(1);
        // "x" is no number, so n's uncertainty cannot be read.
        type(s, "n", QStringLiteral("2 ± x mol"));
        type(s, "T", QStringLiteral("300 K"));
        // V's uncertainty is in seconds while its value is in m³. That is only reported once n's
        // box reads.
        type(s, "V", QStringLiteral("0.05 m^3 ± 1 s"));
        s->solveNow();
        QCOMPARE(child<QListWidget>(s, "solutions")->count(), 0);
        // Only the first unreadable box is named, and no solutions are listed.
        QCOMPARE(child<QLabel>(s, "message")->accessibleDescription(),
                 QStringLiteral("The uncertainty in '2 ± x mol' cannot be read."));
        type(s, "n", QStringLiteral("2 mol"));
        s->solveNow();
        // With n fixed, the message moves on to V's box.
        QVERIFY2(child<QLabel>(s, "message")
                     ->accessibleDescription()
                     .startsWith(QStringLiteral("V is ")),
                 qPrintable(child<QLabel>(s, "message")->accessibleDescription()));
        // No solution, so no breakdown is shown.
        QVERIFY(child<QLabel>(s, "contributions")->isHidden());
    }
};

// Builds the QApplication the windows need and runs each private slot in turn, with init before
// and cleanup after each one.
QTEST_MAIN(TestSolveUncertainty)
#include "test_solve_uncertainty.moc"
