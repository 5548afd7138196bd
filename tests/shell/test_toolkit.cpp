// The window layer: show-once windows with their load step, the end of the program with its
// last window, the handler policies, and the title-strip drag.
#include "base/error.h"
#include "catalogue/main_window.h"
#include "shell/chrome.h"
#include "shell/controls.h"
#include "shell/handlers.h"
#include "shell/windows.h"
#include "support/test_support.h"

#include <QMouseEvent>
#include <QTest>

using namespace testsupport;

namespace {

// Window whose load() counts every call and then, depending on its constructor flags, either calls
// failLoad or throws a DeviceIo base::Error, so the tests can see how openWindow copes with each
// way a load can go wrong.
class Probe : public shell::Window
{
public:
    explicit Probe(const QString &name, bool fail = false, bool raise = false)
        : Window(name, Qt::Window), m_fail(fail), m_raise(raise)
    {
        // Counting constructions lets a test tell whether openWindow built a new window or handed
        // back the one already open.
        ++built;
    }
    void load() override
    {
        // Counted before either failure path, so loads records every attempt, including the ones
        // that fail.
        ++loads;
        if (m_raise)
            throw base::Error(base::ErrorNumber::DeviceIo, QStringLiteral("Probe"),
                              QStringLiteral("Device I/O error"));
        if (m_fail)
            failLoad();
    }
    // Static counters outlive each test function, which is why init sets them back to zero.
    static inline int built = 0;
    static inline int loads = 0;

private:
    bool m_fail, m_raise;
};

} // namespace

class TestToolkit : public QObject
{
    Q_OBJECT
    std::unique_ptr<Sandbox> sandbox;

private slots:
    void init()
    {
        sandbox = std::make_unique<Sandbox>();
        Probe::built = Probe::loads = 0;
        // Each name is bound to a factory; the Failing and Raising entries build the same class
        // with different flags.
        shell::registerWindow("Probe", [] { return new Probe("Probe"); });
        shell::registerWindow("Failing", [] { return new Probe("Failing", true); });
        shell::registerWindow("Raising", [] { return new Probe("Raising", false, true); });
    }
    void cleanup() { sandbox.reset(); }

    // A second open of an open window returns the same object, builds and loads nothing more, and
    // keeps its moved position; only after it is closed does the same name build and load a fresh
    // one.
    void showingAnOpenWindowChangesNothing()
    {
        shell::Window *first = shell::openWindow("Probe");
        first->move(40, 50);
        shell::Window *again = shell::openWindow("Probe");
        QCOMPARE(again, first);
        QCOMPARE(Probe::built, 1);
        QCOMPARE(Probe::loads, 1);
        QCOMPARE(first->pos(), QPoint(40, 50));

        first->close();
        // settle runs before the lookup so the close has taken effect by the time findWindow is
        // asked.
        settle();
        QVERIFY(!shell::findWindow("Probe"));
        shell::openWindow("Probe");
        QCOMPARE(Probe::built, 2);
        QCOMPARE(Probe::loads, 2);
    }

    void failedLoadFailsTheShow()
    {
        shell::openWindow("Probe");
        try {
            shell::openWindow("Failing");
            QFAIL("the show did not fail");
        } catch (const base::Error &e) {
            // A load ended through failLoad reaches the caller as a base::Error numbered 364.
            QCOMPARE(e.number(), 364);
        }
        QVERIFY(!shell::findWindow("Failing"));
        QVERIFY_THROWS_EXCEPTION(base::Error, shell::openWindow("Raising"));
        QVERIFY(!shell::findWindow("Raising"));
        // Neither failed show leaves a window behind, so only the Probe window opened first is
        // counted.
        QCOMPARE(shell::openWindowCount(), 1);
    }

    // Closing the Probe window leaves the Form1 window open, so the end is signalled once and only
    // when the last window of either kind closes.
    void programEndsWithItsLastWindowOfAnyKind()
    {
        shell::Window *a = shell::openWindow("Probe");
        auto *tool = shell::openWindow<catalogue::Form1>("Form1");
        a->close();
        settle();
        QCOMPARE(sandbox->lastWindowClosed, 0);
        tool->close();
        settle();
        QCOMPARE(sandbox->lastWindowClosed, 1);
    }

    void handlerPolicies()
    {
        const auto failing = [] {
            throw base::Error(base::ErrorNumber::DiskFull, "x", "Disk full");
        };
        shell::silently(failing);
        QVERIFY(sandbox->messages.isEmpty());
        // The caller's fixed text is shown instead of the error's own text, and the program keeps
        // running.
        shell::orShowMessage("fixed text", failing);
        QCOMPARE(sandbox->messages, QStringList{"fixed text"});
        QVERIFY(!sandbox->ended);
        shell::orReportAndEnd(failing);
        // The message is built from the error's number and text, and the program ends with code 1.
        QCOMPARE(sandbox->messages.last(), QStringLiteral("Error 61: Disk full"));
        QCOMPARE(sandbox->ended, std::optional<int>(1));
    }

    void stripDrag_data()
    {
        QTest::addColumn<int>("pressButton");
        QTest::addColumn<int>("moveButtons");
        QTest::addColumn<QPoint>("moved");
        // Only a left press with the left button alone held while moving drags; a right press,
        // both buttons, or no button held leaves the window where it was.
        QTest::newRow("left") << int(Qt::LeftButton) << int(Qt::LeftButton) << QPoint(20, 10);
        QTest::newRow("right") << int(Qt::RightButton) << int(Qt::RightButton) << QPoint();
        QTest::newRow("left and right")
            << int(Qt::LeftButton) << int(Qt::LeftButton | Qt::RightButton) << QPoint();
        QTest::newRow("no button") << int(Qt::LeftButton) << int(Qt::NoButton) << QPoint();
    }
    void stripDrag()
    {
        QFETCH(int, pressButton);
        QFETCH(int, moveButtons);
        QFETCH(QPoint, moved);
        auto *w = shell::openWindow<catalogue::Form1>("Form1");
        w->move(100, 100);
        // Presses are sent to the strip widget itself, not to the window.
        QWidget *strip = child(w, "Picture2");
        const QPoint grab(200, 20);
        mouse(strip, QEvent::MouseButtonPress, grab, Qt::MouseButton(pressButton),
              Qt::MouseButtons(pressButton));
        // 300 twips right and 150 twips down.
        mouse(strip, QEvent::MouseMove, grab + QPoint(20, 10), Qt::NoButton,
              Qt::MouseButtons(moveButtons));
        QCOMPARE(w->pos(), QPoint(100, 100) + moved);
    }

    void pressOnACommandDoesNotDrag()
    {
        auto *w = shell::openWindow<catalogue::Form1>("Form1");
        w->move(100, 100);
        // The same left drag fails to move the window when it starts on this child rather than on
        // the strip.
        QWidget *label = child(w, "helpme");
        mouse(label, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
        mouse(label, QEvent::MouseMove, {45, 25}, Qt::NoButton, Qt::LeftButton);
        QCOMPARE(w->pos(), QPoint(100, 100));
    }

    void twips()
    {
        // These values fit 15 twips per pixel with rounding: 2000/15 = 133.3 gives 133, 400/15 =
        // 26.7 gives 27, 7.5/15 = 0.5 gives 0 and 22.5/15 = 1.5 gives 2.
        QCOMPARE(shell::px(2000), 133);
        QCOMPARE(shell::px(400), 27);
        QCOMPARE(shell::px(8175), 545);
        QCOMPARE(shell::px(7.5), 0); // half to even
        QCOMPARE(shell::px(22.5), 2);
    }
};

QTEST_MAIN(TestToolkit)
#include "test_toolkit.moc"
