// The Solve window on the real windows: opened from the command and its key for the entry shown,
// rows from the equation and its definitions, solutions listed and taken, clear messages, values
// kept per equation, and the data file never touched.
#include "catalogue/main_window.h"
#include "catalogue/solve_window.h"
#include "shell/windows.h"
#include "support/test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>

using namespace testsupport;
using catalogue::Form1;
using catalogue::SolveWindow;

namespace {

const std::vector<Row> kCatalogue = {
    {"Kinetic energy", "E = 0.5 m v^2", "E = energy: J\nm = mass: kg\nv = speed: m/s", "motion"},
    {"Ohm's law", "V = I R", "V = voltage: V\nI = current: A\nR = resistance: ohm", "circuits"},
    {"Broken", "m * ", "m = mass: kg", "unreadable"},
    {"Mismatch", "s = d + t", "d = distance: m\nt = time: s", "units that do not fit"},
};

QStringList items(QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

} // namespace

class TestSolveWindow : public QObject
{
    Q_OBJECT
    std::unique_ptr<Sandbox> sandbox;

    Form1 *main() { return shell::openWindow<Form1>(QStringLiteral("Form1")); }
    SolveWindow *solver() { return shell::findWindow<SolveWindow>(QStringLiteral("Solve")); }
    SolveWindow *openFor(int slot)
    {
        click(main(), QStringLiteral("lbl%1").arg(slot));
        click(main(), "solveme");
        return solver();
    }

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
        QVERIFY(s && s->isVisible());
        QCOMPARE(s->equationText(), QStringLiteral("E = 0.5 m v^2"));
        QCOMPARE(child<QLabel>(s, "name1")->text(), QStringLiteral("E, energy (J)"));
        QCOMPARE(child<QLabel>(s, "name3")->text(), QStringLiteral("v, speed (m/s)"));
        QVERIFY(child(s, "value4")->isHidden());
        QCOMPARE(s->valueBox("m")->accessibleName(), QStringLiteral("m, mass"));
        // It follows the main window's selection.
        click(main(), "lbl2");
        QCOMPARE(s->equationText(), QStringLiteral("V = I R"));
        // The equation as typed, before it is saved.
        child<QLineEdit>(main(), "bormula")->setText(QStringLiteral("P = V I"));
        click(main(), "solveme");
        QCOMPARE(solver()->equationText(), QStringLiteral("P = V I"));
    }

    void theKeyOpensIt()
    {
        Form1 *w = main();
        click(w, "lbl2");
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QTest::keyClick(w->focusWidget(), Qt::Key_F9);
        QVERIFY(solver());
        QCOMPARE(solver()->equationText(), QStringLiteral("V = I R"));
    }

    void nothingShownAsksForAnEquation()
    {
        click(main(), "solveme");
        QVERIFY(!solver());
        QCOMPARE(sandbox->messages, QStringList{"Choose an equation to solve"});
    }

    void solvesTheEmptyValue_data()
    {
        QTest::addColumn<QString>("e");
        QTest::addColumn<QString>("m");
        QTest::addColumn<QString>("v");
        QTest::addColumn<QStringList>("solutions");
        QTest::newRow("energy from mass and speed") << ""
                                                    << "2 kg"
                                                    << "3 m/s" << QStringList{"E = 9 J"};
        QTest::newRow("both speeds")
            << "9"
            << "2"
            << "" << QStringList{"v = 3 m/s", QStringLiteral("v = \u22123 m/s")};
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
        click(s, "solve");
        QCOMPARE(items(child<QListWidget>(s, "solutions")), solutions);
        QVERIFY(!child<QLabel>(s, "message")->text().isEmpty()); // the answer, readable as text
    }

    void aSolutionIsTakenIntoItsRow()
    {
        SolveWindow *s = openFor(1);
        s->valueBox("E")->setText(QStringLiteral("9"));
        s->valueBox("m")->setText(QStringLiteral("2"));
        QTest::keyClick(s->valueBox("m"), Qt::Key_Return); // Enter solves
        auto *list = child<QListWidget>(s, "solutions");
        QCOMPARE(list->count(), 2);
        list->setCurrentRow(1);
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
        QTest::addColumn<QStringList>("values"); // E m v, or V I R
        QTest::newRow("two values missing") << 1 << QStringList{"9", "", ""};
        QTest::newRow("no real solution") << 1 << QStringList{"-9 J", "2 kg", ""};
        QTest::newRow("a unit not known") << 1 << QStringList{"", "2 blorps", "3"};
        QTest::newRow("not a number") << 2 << QStringList{"", "1,5,0", "2"};
        QTest::newRow("an equation that cannot be read") << 3 << QStringList{"2"};
    }
    void messagesInsteadOfAnswers()
    {
        QFETCH(int, slot);
        QFETCH(QStringList, values);
        SolveWindow *s = openFor(slot);
        for (int i = 0; i < values.size(); ++i)
            if (auto *box = child<QLineEdit>(s, QStringLiteral("value%1").arg(i + 1));
                box && box->isVisibleTo(s))
                box->setText(values.at(i));
        click(s, "solve");
        QCOMPARE(child<QListWidget>(s, "solutions")->count(), 0);
        QVERIFY(!child<QLabel>(s, "message")->text().isEmpty());
    }

    // Definitions whose units do not fit are said on opening, in one line; the answer from the
    // numbers as typed says its units were not checked, and a note stands beside an answer.
    void unitsThatDoNotFitAreSaid()
    {
        const QString mismatch = QStringLiteral("units not checked: with the definitions' units, a "
                                                "length in m cannot be added to a time in s");
        SolveWindow *s = openFor(4);
        auto *message = child<QLabel>(s, "message");
        QCOMPARE(message->text(), mismatch);
        s->valueBox("d")->setText(QStringLiteral("5"));
        s->valueBox("t")->setText(QStringLiteral("3"));
        click(s, "solve");
        QCOMPARE(items(child<QListWidget>(s, "solutions")), QStringList{"s = 8"});
        QCOMPARE(message->text(), QStringLiteral("s = 8; ") + mismatch);

        s = openFor(1);
        s->valueBox("E")->setText(QStringLiteral("9"));
        s->valueBox("m")->setText(QStringLiteral("2"));
        s->valueBox("v")->setText(QStringLiteral("-1"));
        child<QRadioButton>(s, "mark3")->setChecked(true);
        click(s, "solve");
        QCOMPARE(message->text(),
                 QStringLiteral("v = \u22123 m/s or v = 3 m/s; the value in v's box was used only "
                                "as a first guess: the nearest solution is listed first"));
    }

    void valuesStayPerEquationWhileOpen()
    {
        SolveWindow *s = openFor(1);
        QTest::keyClicks(s->valueBox("m"), QStringLiteral("2 kg"));
        click(main(), "lbl2");
        QCOMPARE(s->valueBox("I")->text(), QString());
        click(main(), "lbl1");
        QCOMPARE(s->valueBox("m")->text(), QStringLiteral("2 kg"));
        s->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s));
        QTest::keyClick(s->focusWidget(), Qt::Key_Escape);
        settle();
        QVERIFY(!solver());
    }
};

QTEST_MAIN(TestSolveWindow)
#include "test_solve_window.moc"
