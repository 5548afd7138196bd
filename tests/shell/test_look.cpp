// The designs meeting real text and real screens: long captions cut at a word with the whole in a
// tooltip, every designed text fitting its control, and windows placed on small screens.
#include "catalogue/main_window.h"
#include "catalogue/solve_window.h"
#include "shell/chrome.h"
#include "shell/controls.h"
#include "shell/quick_start.h"
#include "shell/windows.h"
#include "support/test_support.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>

#include <cmath>

using namespace testsupport;

namespace {

// Returns an empty string when the label's text fits its contents rectangle, else a message with
// both sizes. A wrapping label is measured in a box as wide as the label and 10000 pixels high, so
// the height grows with each wrapped line and only the height can fail.
QString fitProblem(QLabel *label)
{
    const int flags = label->wordWrap() ? Qt::TextWordWrap : Qt::TextSingleLine;
    const QRect room = label->contentsRect();
    QRect needed =
        label->fontMetrics().boundingRect(QRect(0, 0, room.width(), 10000), flags, label->text());
    // For a single line the bounding rectangle is replaced by the advance and the font height,
    // which are what the line really takes.
    if (!label->wordWrap()) // one line: as wide as its advance, as high as its font
        needed.setSize(
            {label->fontMetrics().horizontalAdvance(label->text()), label->fontMetrics().height()});
    if (needed.width() <= room.width() && needed.height() <= room.height())
        return {};
    return QStringLiteral("%1 needs %2 x %3 of %4 x %5")
        .arg(label->objectName())
        .arg(needed.width())
        .arg(needed.height())
        .arg(room.width())
        .arg(room.height());
}

// Each non-empty line must fit the viewport's width, and then all of them stacked at the font's
// line spacing must fit its height; 5 lines at a spacing of 16 need 80 pixels. Blank lines are
// skipped, so they count toward neither test.
QString fitProblem(QPlainTextEdit *box)
{
    const QFontMetrics metrics(box->font());
    const QStringList lines = box->toPlainText().split(u'\n', Qt::SkipEmptyParts);
    const QRect room = box->viewport()->rect();
    for (const QString &line : lines)
        if (metrics.horizontalAdvance(line) > room.width())
            return QStringLiteral("%1: '%2' needs %3 of %4")
                .arg(box->objectName(), line)
                .arg(metrics.horizontalAdvance(line))
                .arg(room.width());
    if (lines.size() * metrics.lineSpacing() > room.height())
        return QStringLiteral("%1: %2 lines do not fit").arg(box->objectName()).arg(lines.size());
    return {};
}

// Each channel is scaled to 0..1, linearised (a straight division below 0.03928, a 2.4 power
// above) and weighted, green most; white gives 1.0 and black 0.
double luminance(QRgb c)
{
    const auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

// The ratio is the same whichever colour comes first and runs from 1 (equal) to 21: white on black
// gives 1.05 / 0.05.
double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The controls of a window that the toolkit draws with a frame and the keyboard reaches. (The
// main window's variables have no frame of their own: the design draws one round them.)
QList<QWidget *> toolkitControls(QWidget *window)
{
    QList<QWidget *> out;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        const bool drawnByToolkit =
            qobject_cast<QLineEdit *>(w) || qobject_cast<QPlainTextEdit *>(w) ||
            qobject_cast<QAbstractButton *>(w) || qobject_cast<QComboBox *>(w) ||
            qobject_cast<QAbstractItemView *>(w);
        const auto *frame = qobject_cast<QFrame *>(w);
        const auto *line = qobject_cast<QLineEdit *>(w);
        // Widgets that are not frames count as framed; a frame needs a shape, and a line edit must
        // also draw its frame.
        const bool framed =
            (!frame || frame->frameShape() != QFrame::NoFrame) && (!line || line->hasFrame());
        // Only visible, enabled controls that the Tab key can reach are kept, since only those can
        // show a focus frame.
        if (drawnByToolkit && framed && w->isVisibleTo(window) && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus))
            out << w;
    }
    return out;
}

// How the band round a control's edge (3 pixels either side of it) changes when the control takes
// the keyboard's focus: the number of its pixels whose colour changes at 3:1 or more.
int strongFocusPixels(QWidget *window, QWidget *control)
{
    // The band is the control's rectangle in window coordinates widened by 3 pixels on each side
    // and clipped to the window; inner is that band shrunk by 6, i.e. 3 pixels inside the edge.
    // For a 100 x 20 control at (10, 10) this gives outer (7, 7) 106 x 26 and inner (13, 13) 94 x
    // 14.
    const QRect outer = QRect(control->mapTo(window, QPoint(0, 0)), control->size())
                            .adjusted(-3, -3, 3, 3)
                            .intersected(window->rect());
    const QRect inner = outer.adjusted(6, 6, -6, -6);
    // The window itself takes focus first, so the before image shows no control's focus frame.
    window->setFocus(Qt::TabFocusReason); // no control has it
    // Lets the focus change repaint before the grab; without it both images could be the same.
    QApplication::processEvents();
    const QImage before = window->grab(outer).toImage().convertToFormat(QImage::Format_RGB32);
    control->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    const QImage after = window->grab(outer).toImage().convertToFormat(QImage::Format_RGB32);
    int strong = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x) {
            if (inner.contains(outer.topLeft() + QPoint(x, y)))
                continue; // the inside, where a text cursor may appear
            if (contrast(before.pixel(x, y), after.pixel(x, y)) >= 3.0)
                ++strong;
        }
    return strong;
}

} // namespace

class TestLook : public QObject
{
    Q_OBJECT
    std::unique_ptr<Sandbox> sandbox;

private slots:
    // Each test function gets a fresh sandbox, which cleanup destroys before the next one.
    void init() { sandbox = std::make_unique<Sandbox>(); }
    void cleanup() { sandbox.reset(); }

    void everyDesignedTextFits_data()
    {
        QTest::addColumn<QString>("window");
        for (const char *w : {"Form1", "Form2", "Form3", "Form4", "Form4w", "Help1", "frmAbout",
                              "Start", "Solve", "Library"})
            QTest::newRow(w) << w;
    }
    void everyDesignedTextFits()
    {
        QFETCH(QString, window);
        // One catalogue row, plus an empty .qzd file in each of the two folders under local app
        // data, so every window opens with data present.
        sandbox->writeCatalogue(numberedRows(1));
        for (const char *folder : {"/Elvane", "/ElvaneVennel"}) {
            QDir().mkpath(sandbox->localAppData() + QString::fromLatin1(folder));
            QFile f(sandbox->localAppData() + QString::fromLatin1(folder) + "/a.qzd");
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QWidget *w = nullptr;
        // Form3 is reached only from Form1, by clicking lbl1 and then deleteme; settle lets it
        // open before it is looked up.
        if (window == QLatin1String("Form3")) {
            click(shell::openWindow(QStringLiteral("Form1")), "lbl1");
            click(shell::findWindow(QStringLiteral("Form1")), "deleteme");
            settle();
            w = shell::findWindow(window);
        } else if (window == QLatin1String("Solve")) {
            QWidget *main = shell::openWindow(QStringLiteral("Form1"));
            // The Solve window opens from a main window with a formula and three variables, one
            // per line.
            w = catalogue::SolveWindow::openWith(
                main, QStringLiteral("Kinetic energy"), QStringLiteral("E = 0.5 m v^2"),
                QStringLiteral("E = energy: J\nm = mass: kg\nv = speed: m/s"));
        } else {
            w = shell::openWindow(window);
        }
        QVERIFY(w);
        QStringList problems;
        // Labels with no text are skipped; fitProblem runs again only to give the message.
        for (QLabel *label : w->findChildren<QLabel *>())
            if (!label->text().isEmpty() && !fitProblem(label).isEmpty())
                problems << fitProblem(label);
        for (QPlainTextEdit *box : w->findChildren<QPlainTextEdit *>())
            if (!box->isEnabled() && !fitProblem(box).isEmpty()) // the editor's examples
                problems << fitProblem(box);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }

    void longCaptionsAreCutAtAWord_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("fifty characters") << "Ideal gas law with the temperature in Kelvin (pV)";
        QTest::newRow("one long word") << QString(50, u'W');
        QTest::newRow("accented words") << "Énergie cinétique d'un corps en mouvement µ ± °";
    }
    void longCaptionsAreCutAtAWord()
    {
        QFETCH(QString, name);
        // The equation is longer than its field, so the last check can see whether the field shows
        // its start.
        const QString equation = QStringLiteral("p·V = n·R·T where each term is in SI units ok");
        sandbox->writeCatalogue({{name, equation, "p = pressure", "d"}});
        auto *w = shell::openWindow<catalogue::Form1>(QStringLiteral("Form1"));
        click(w, "lbl1");
        // The first title label and nLbl each show the same caption.
        for (QLabel *label : {static_cast<QLabel *>(w->titleLabel(1)), child<QLabel>(w, "nLbl")}) {
            QString shown = label->text();
            QVERIFY(fitProblem(label).isEmpty());
            // The ellipsis (U+2026) is dropped before the prefix check, so what is left must be
            // the start of the name.
            if (shown != name) {
                // A cut caption says so with an ellipsis.
                QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
                shown.chop(1);
            }
            QVERIFY2(name.startsWith(shown), qPrintable(shown));
            if (shown != name) {
                // Whole words unless one word alone is wider than the label.
                if (name.contains(u' '))
                    QCOMPARE(name.at(shown.size()), QChar(u' '));
                // A cut caption carries the whole name in its tooltip as rich text; an uncut one
                // has no tooltip.
                QCOMPARE(label->toolTip(), Qt::convertFromPlainText(name, Qt::WhiteSpaceNormal));
            } else {
                QCOMPARE(label->toolTip(), QString());
            }
        }
        // However it is shown, the caption keeps the full name.
        QCOMPARE(w->titleLabel(1)->caption(), name);
        QCOMPARE(child<QLineEdit>(w, "bormula")->cursorPosition(), 0); // its beginning shows
    }

    // The border the style draws round an edit box (the colour behind it, darkened by 140 %)
    // stands out from the light grey at 3:1 or more.
    void editBordersAreVisibleOnLightGrey()
    {
        // Only the Elvane folder is made; no files are written into it.
        QDir().mkpath(sandbox->localAppData() + "/Elvane");
        for (const char *name : {"Form2", "Form4"}) {
            QWidget *w = shell::openWindow(QString::fromLatin1(name));
            QVERIFY(w);
            for (QLineEdit *box : w->findChildren<QLineEdit *>()) {
                // The border colour is derived from the box's window colour, so a change to the
                // palette changes what is tested.
                const QColor border = box->palette().color(QPalette::Window).darker(140);
                const double ratio = contrast(shell::Palette::LightGrey.rgb(), border.rgb());
                QVERIFY2(ratio >= 3.0,
                         qPrintable(
                             QStringLiteral("%1 %2: %3").arg(name, box->objectName()).arg(ratio)));
            }
        }
    }

    // A control the toolkit draws shows the keyboard's focus by a frame that stands out at 3:1 or
    // more from what was there before, along its edge (a dotted frame: every other pixel of it).
    void focusFramesAreVisible_data()
    {
        QTest::addColumn<QString>("window");
        for (const char *name : {"Form1", "Form2", "Form4", "Form4w", "Solve", "Library"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void focusFramesAreVisible()
    {
        QFETCH(QString, window);
        for (const char *folder : {"/Elvane", "/ElvaneVennel"})
            QDir().mkpath(sandbox->localAppData() + QString::fromLatin1(folder));
        QWidget *w = nullptr;
        if (window == QLatin1String("Solve")) {
            QWidget *main = shell::openWindow(QStringLiteral("Form1"));
            w = catalogue::SolveWindow::openWith(main, QStringLiteral("Kinetic energy"),
                                                 QStringLiteral("E = 0.5 m v^2"),
                                                 QStringLiteral("E = energy: J\nm = mass: kg"));
        } else {
            w = shell::openWindow(window);
        }
        QVERIFY(w);
        // The window is shown and made active so controls paint their focus frames; an inactive
        // window may not draw them.
        w->show();
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        const QList<QWidget *> controls = toolkitControls(w);
        // An empty list would make the loop pass without testing anything.
        QVERIFY(!controls.isEmpty());
        QStringList faint;
        for (QWidget *control : controls) {
            // The edge is the control's perimeter, and at least a third of it must change
            // strongly: a 100 x 20 control has an edge of 240 and needs 80 pixels. The band is 6
            // pixels wide, so a dotted frame can still reach this.
            const int edge = 2 * (control->width() + control->height());
            const int strong = strongFocusPixels(w, control);
            if (strong < edge / 3)
                faint << QStringLiteral("%1 (%2 of %3)")
                             .arg(control->objectName().isEmpty()
                                      ? QString::fromLatin1(control->metaObject()->className())
                                      : control->objectName())
                             .arg(strong)
                             .arg(edge);
        }
        QVERIFY2(faint.isEmpty(), qPrintable(faint.join(QStringLiteral(", "))));
    }

    // The editor's examples are greyed, yet read at 4.5:1 or more on the light grey.
    void examplesAreReadable()
    {
        QWidget *editor = shell::openWindow(QStringLiteral("Form2"));
        QVERIFY(editor);
        int examples = 0;
        for (QPlainTextEdit *box : editor->findChildren<QPlainTextEdit *>()) {
            if (box->isEnabled())
                continue;
            ++examples;
            const QImage shown = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
            // Starts from white, so any darker pixel replaces it; the darkest pixel stands for the
            // greyed text.
            QRgb darkest = qRgb(255, 255, 255);
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x)
                    if (luminance(shown.pixel(x, y)) < luminance(darkest))
                        darkest = shown.pixel(x, y);
            const double ratio = contrast(darkest, shell::Palette::LightGrey.rgb());
            QVERIFY2(ratio >= 4.5,
                     qPrintable(QStringLiteral("%1: %2").arg(box->objectName()).arg(ratio)));
        }
        // Exactly two greyed boxes must be found, so the test cannot pass by finding none.
        QCOMPARE(examples, 2);
    }

    // The quick start never covers the main window's commands, on the common screens.
    void quickStartPlacement_data()
    {
        QTest::addColumn<QSize>("screen");
        for (const QSize s :
             {QSize(1024, 768), QSize(1280, 800), QSize(1366, 768), QSize(1920, 1080)})
            QTest::newRow(qPrintable(QStringLiteral("%1x%2").arg(s.width()).arg(s.height()))) << s;
    }
    void quickStartPlacement()
    {
        QFETCH(QSize, screen);
        // A 32-pixel panel is taken off the bottom: 1024 x 768 leaves 1024 x 736.
        const QRect area(QPoint(0, 0), screen - QSize(0, 32)); // a panel at the bottom
        const QSize mainSize(shell::px(8175), shell::px(5415));
        const QRect main(shell::centredPlace(area, mainSize), mainSize);
        const QSize size(shell::px(7215), shell::px(4455));
        const int strip = shell::px(495);
        const QRect start(shell::quickStartPlace(area, main, size, strip), size);
        QVERIFY(area.contains(start));
        // The commands are the top strip of the main window, as wide as it and strip pixels high.
        const QRect commands(main.topLeft(), QSize(main.width(), strip));
        QVERIFY(!start.intersects(commands));
        const int gap = shell::px(120);
        // QRect::right() is left + width - 1, hence the + 1 on both sides when testing the fit to
        // the right.
        const bool roomBeside = main.right() + 1 + gap + size.width() <= area.right() + 1 ||
                                main.left() - gap - size.width() >= area.left();
        // The quick start lies clear of the whole main window exactly when there is room on either
        // side of it.
        QCOMPARE(!start.intersects(main), roomBeside); // beside it whenever there is room
    }

    void aWindowLargerThanTheScreenOpensAtItsTopLeft_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("place");
        // A window that fits is centred with integer halves: (1024 - 545) / 2 = 239 and (768 -
        // 361) / 2 = 203.
        QTest::newRow("fits: centred")
            << QRect(0, 0, 1024, 768) << QSize(545, 361) << QPoint(239, 203);
        // Too wide for the area, the window goes to the area's left edge; its height of 722 still
        // fits 740.
        QTest::newRow("twice the scale on 1024x768")
            << QRect(0, 0, 1024, 740) << QSize(1090, 722) << QPoint(0, 8);
        // Too wide and too tall, it goes to the area's top-left corner, (0, 30) here, not the
        // screen's.
        QTest::newRow("wider and taller")
            << QRect(0, 30, 800, 600) << QSize(1090, 722) << QPoint(0, 30);
    }
    void aWindowLargerThanTheScreenOpensAtItsTopLeft()
    {
        QFETCH(QRect, area);
        QFETCH(QSize, size);
        QFETCH(QPoint, place);
        QCOMPARE(shell::centredPlace(area, size), place);
    }
};

// QTEST_MAIN supplies main, which creates the application and runs the TestLook slots.
QTEST_MAIN(TestLook)
#include "test_look.moc"
