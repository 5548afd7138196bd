// The window that solves a set of equations, on the real widgets: the Library's projectile pair
// solved for launch angle and flight time within a right angle, the chosen solution taken into
// its rows with every digit, the message for too many unknowns, a conflict shown on opening,
// and Escape closing it. It never writes the data file.
#include "catalogue/set_window.h"
#include "solve/equation_sets.h"
#include "support/test_support.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <cmath>

using catalogue::SetWindow;

namespace {

QLineEdit *box(SetWindow *w, const QString &name) { return w->findChild<QLineEdit *>(name); }

void type(SetWindow *w, const QString &name, const QString &text)
{
    QLineEdit *b = box(w, name);
    QVERIFY2(b, qPrintable(name));
    b->setFocus();
    QTest::keyClicks(b, text);
}

} // namespace

class TestSetWindow : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_sandbox = std::make_unique<testsupport::Sandbox>(); }
    void cleanup()
    {
        if (SetWindow *w = SetWindow::current())
            w->close();
        QVERIFY(!QFile::exists(m_sandbox->dataFile()));
        m_sandbox.reset();
    }

    void solvesAndTakesASetOfValues()
    {
        SetWindow *w =
            SetWindow::openWith(nullptr, solve::EquationSets::shared().sets().front().entries());
        QVERIFY(w->findChild<QLabel *>(QStringLiteral("equations"))
                    ->text()
                    .contains(QStringLiteral("R = v cos(theta) t")));
        QCOMPARE(w->rows().size(), 5);
        type(w, QStringLiteral("value_v"), QStringLiteral("20 m/s"));
        type(w, QStringLiteral("value_g"), QStringLiteral("9.81"));
        type(w, QStringLiteral("value_R"), QStringLiteral("38.00362"));
        type(w, QStringLiteral("low_theta"), QStringLiteral("0"));
        type(w, QStringLiteral("high_theta"), QStringLiteral("1.5707963"));
        QTest::keyClick(box(w, QStringLiteral("high_theta")), Qt::Key_Return);
        QListWidget *list = w->solutions();
        QCOMPARE(list->count(), 2);
        QVERIFY2(list->item(0)->text().startsWith(QStringLiteral("t = 2.302")),
                 qPrintable(list->item(0)->text()));
        QVERIFY(list->item(1)->text().contains(QStringLiteral("theta = 0.97")));
        QCOMPARE(w->message()->text(), QStringLiteral("2 solutions."));

        list->setCurrentRow(1);
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("takeButton")),
                          Qt::LeftButton);
        const QString taken = box(w, QStringLiteral("value_theta"))->text();
        QVERIFY2(taken.endsWith(QStringLiteral(" rad")), qPrintable(taken));
        QVERIFY(std::abs(taken.section(u' ', 0, 0).toDouble() - 0.9707963) < 1e-4);
        QVERIFY(taken.section(u' ', 0, 0).size() > 12); // every digit
        QVERIFY(!box(w, QStringLiteral("value_t"))->text().isEmpty());
    }

    void saysWhatIsMissing()
    {
        SetWindow *w =
            SetWindow::openWith(nullptr, solve::EquationSets::shared().sets().front().entries());
        type(w, QStringLiteral("value_g"), QStringLiteral("9.81"));
        type(w, QStringLiteral("value_theta"), QStringLiteral("0.6"));
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("solveButton")),
                          Qt::LeftButton);
        QCOMPARE(w->message()->text(),
                 QStringLiteral("3 unknowns for 2 equations: give one of t, v, R."));
        QCOMPARE(w->solutions()->count(), 0);
        // A marked row is an unknown even with a value in it.
        type(w, QStringLiteral("value_v"), QStringLiteral("20"));
        w->findChild<QCheckBox *>(QStringLiteral("mark_v"))->setChecked(true);
        w->solveNow();
        QVERIFY(w->message()->text().startsWith(QStringLiteral("3 unknowns")));
    }

    void showsAConflictOnOpening()
    {
        SetWindow *w =
            SetWindow::openWith(nullptr, {{QStringLiteral("Flight"), QStringLiteral("t = 2 v/g"),
                                           QStringLiteral("t = flight time: s")},
                                          {QStringLiteral("Heat"), QStringLiteral("Q = m c t"),
                                           QStringLiteral("t = temperature rise: K")}});
        QVERIFY2(w->message()->text().contains(QStringLiteral("give them different names")),
                 qPrintable(w->message()->text()));
    }

    void escapeCloses()
    {
        SetWindow *w =
            SetWindow::openWith(nullptr, solve::EquationSets::shared().sets().front().entries());
        QVERIFY(w->isVisible());
        QTest::keyClick(box(w, QStringLiteral("value_v")), Qt::Key_Escape);
        QTRY_VERIFY(!SetWindow::current());
    }

    // Opened from a window, it is a tool window of that window, and goes with it.
    void belongsToItsOpener()
    {
        auto opener = std::make_unique<QWidget>();
        opener->show();
        SetWindow *w = SetWindow::openWith(opener.get(),
                                           solve::EquationSets::shared().sets().front().entries());
        QCOMPARE(w->parentWidget(), opener.get());
        QVERIFY(w->isWindow());
        QCOMPARE(w->windowType(), Qt::Tool);
        opener.reset();
        QVERIFY(!SetWindow::current());
    }

private:
    std::unique_ptr<testsupport::Sandbox> m_sandbox;
};

QTEST_MAIN(TestSetWindow)
#include "test_set_window.moc"
