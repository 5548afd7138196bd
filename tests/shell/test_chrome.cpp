// The looks and pointer behaviour every window shares, walked window by window: frame kinds,
// taskbar buttons and opening places, the hand pointer over the labels that act on a click, the
// title strips and their drag, the label styles and the palette.
#include "catalogue/main_window.h"
#include "import/dialog_import_window.h"
#include "import/folder_import_window.h"
#include "shell/about_window.h"
#include "shell/chrome.h"
#include "shell/controls.h"
#include "shell/windows.h"
#include "support/test_support.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>

#include <memory>
#include <vector>

using namespace testsupport;
namespace Palette = shell::Palette;

namespace {

// Checks, window by window, the frame and taskbar kind, caption buttons, sizing and opening place,
// the pointer shape over each control, the dragging of title strips, label fonts and colours, and
// single pixels of each window's painting. Every test opens its window through the private
// window() helper. The three import windows are constructed and shown there and owned by `built`;
// every other name comes from shell::openWindow. A fresh Sandbox is made before each test function
// and torn down after it, and the directly built windows are destroyed first. Data functions give
// one row per window and control, and the Place and Style values pick which branch of checks a row
// runs.
enum class Place { Centred, AboutPlace, SystemDefault };
enum class Style { Command, Button, Choice, Title };

// Renders the whole window off screen with grab() and reads one pixel, at coordinates relative to
// the window's own top-left corner, so a check depends on the window's painting alone and not on
// what covers it on the screen.
QColor pixel(QWidget *window, QPoint at) { return window->grab().toImage().pixelColor(at); }

} // namespace

// Registering both enums with the meta-type system is what lets addColumn<Place>, addColumn<Style>
// and QFETCH carry them through the data tables.
Q_DECLARE_METATYPE(Place)
Q_DECLARE_METATYPE(Style)

class TestChrome : public QObject
{
    Q_OBJECT
    std::unique_ptr<Sandbox> sandbox;
    // Import windows are built directly: their load steps need the sibling product's files.
    std::vector<std::unique_ptr<QWidget>> built;

    // Returns a shown window for the given name. The three import names are constructed here with
    // their edition argument and kept alive by `built`. Any other name goes to shell::openWindow,
    // and its result is returned as it comes, without being tracked here.
    QWidget *window(const QString &name)
    {
        QWidget *w = nullptr;
        if (name == QLatin1String("Form4"))
            w = new imports::Form4(imports::BaseEdition);
        else if (name == QLatin1String("Form4w"))
            w = new imports::Form4w(imports::VennelEdition);
        else if (name == QLatin1String("Form4zr"))
            w = new imports::Form4zr;
        else
            return shell::openWindow(name);
        // With delete-on-close off, closing a window during a test only hides it, so Qt never
        // deletes a widget that the unique_ptr in `built` still owns and will delete in cleanup.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        built.emplace_back(w);
        return w;
    }

private slots:
    // Each test function starts from a new Sandbox, so windows and data left by one test are not
    // seen by the next.
    void init() { sandbox = std::make_unique<Sandbox>(); }
    void cleanup()
    {
        // The directly built windows are destroyed before the sandbox is reset, so none of them
        // outlives it.
        built.clear();
        sandbox.reset();
    }

    // frameless and taskbar decide the window kind. caption and minMax are only checked on framed
    // rows, while sizable and place are checked on every row.
    void windowKinds_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("frameless");
        QTest::addColumn<bool>("taskbar");
        QTest::addColumn<QString>("caption"); // on the caption bar of a framed window
        QTest::addColumn<bool>("minMax");
        QTest::addColumn<bool>("sizable");
        QTest::addColumn<Place>("place");

        // Frameless rows carry an empty caption because windowKinds skips the caption and
        // caption-button checks for them.
        QTest::newRow("main window")
            << "Form1" << true << true << "" << false << false << Place::Centred;
        QTest::newRow("editor") << "Form2" << true << false << "" << false << false
                                << Place::Centred;
        QTest::newRow("delete confirmation")
            << "Form3" << true << false << "" << false << false << Place::Centred;
        QTest::newRow("quick start")
            << "Start" << true << false << "" << false << false << Place::SystemDefault;
        QTest::newRow("import") << "Form4" << false << true << "Retrieve from Elvane" << false
                                << false << Place::Centred;
        QTest::newRow("import Vennel")
            << "Form4w" << false << true << "Retrieve from Elvane for Vennel" << false << false
            << Place::Centred;
        QTest::newRow("import ZR") << "Form4zr" << false << true << "Retrieve from Elvane ZR"
                                   << false << false << Place::Centred;
        // About is the one row with AboutPlace, a fixed frame corner instead of the screen centre.
        QTest::newRow("about") << "frmAbout" << false << false << "Vontrel" << false << false
                               << Place::AboutPlace;
        // Help is the only row with minimize and maximize buttons and the only resizable one.
        QTest::newRow("help") << "Help1" << false << true << "Help" << true << true
                              << Place::Centred;
    }
    void windowKinds()
    {
        QFETCH(QString, name);
        QFETCH(bool, frameless);
        QFETCH(bool, taskbar);
        QFETCH(QString, caption);
        QFETCH(bool, minMax);
        QFETCH(bool, sizable);
        QFETCH(Place, place);

        QWidget *w = window(name);
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->objectName(), name);
        const Qt::WindowFlags flags = w->windowFlags();
        QCOMPARE(flags.testFlag(Qt::FramelessWindowHint), frameless);
        // A tool window has no taskbar button.
        QCOMPARE(w->windowType() == Qt::Window, taskbar);
        // The type is checked both ways, so a third type such as Qt::Dialog fails a no-taskbar row
        // instead of passing on the Qt::Window comparison alone.
        QCOMPARE(w->windowType() == Qt::Tool, !taskbar);
        // Caption text and caption-bar buttons exist only on framed windows, so they are checked
        // only there.
        if (!frameless) {
            QCOMPARE(w->windowTitle(), caption);
            QVERIFY(flags.testFlag(Qt::WindowTitleHint));
            QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
            QCOMPARE(flags.testFlag(Qt::WindowMinimizeButtonHint), minMax);
            QCOMPARE(flags.testFlag(Qt::WindowMaximizeButtonHint), minMax);
        }
        // A fixed-size window has equal minimum and maximum sizes, and any difference counts as
        // resizable.
        QCOMPARE(w->minimumSize() != w->maximumSize(), sizable);

        // Places are measured against the screen the window is on, not the primary screen.
        const QRect screen = w->screen()->geometry();
        const QRect frame = w->frameGeometry();
        switch (place) {
        case Place::Centred:
            // The frame is not known before a window is first shown: allow for its width.
            QVERIFY2((frame.center() - screen.center()).manhattanLength() <= 8,
                     qPrintable(QStringLiteral("frame at %1, %2").arg(frame.x()).arg(frame.y())));
            break;
        case Place::AboutPlace:
            // frameGeometry includes the caption bar, so this is the outer corner of the window
            // and not its client area.
            QCOMPARE(frame.topLeft(), QPoint(133, 27));
            break;
        case Place::SystemDefault:
            // WA_Moved stays unset while no code has positioned the window, which leaves its
            // placement to the window system.
            QVERIFY(!w->testAttribute(Qt::WA_Moved));
            break;
        }
    }

    // Pointer shapes are stored as int and compared with int(shape()), so one column holds every
    // Qt::CursorShape value.
    void handCursor_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("caption"); // a title slot's caption; unused elsewhere
        QTest::addColumn<int>("pointer");

        const int hand = Qt::PointingHandCursor;
        const int arrow = Qt::ArrowCursor;
        // Each of the main window's command labels shows the hand.
        for (const char *command : {"newer", "Label3", "deleteme", "helpme", "aboutme", "closeme"})
            QTest::addRow("Form1 %s", command) << "Form1" << command << "" << hand;
        // A title slot shows the hand only while it has a caption. An empty caption gives the
        // arrow, but a caption made only of spaces still counts as one.
        QTest::newRow("Form1 empty title") << "Form1"
                                           << "lbl1"
                                           << "" << arrow;
        QTest::newRow("Form1 title") << "Form1"
                                     << "lbl1"
                                     << "Ohm's law" << hand;
        QTest::newRow("Form1 title of spaces") << "Form1"
                                               << "lbl1"
                                               << "   " << hand;
        // lbl15 checks the last title slot as well as the first.
        QTest::newRow("Form1 last title") << "Form1"
                                          << "lbl15"
                                          << "Density" << hand;
        for (const char *label : {"cont1", "cont2", "closeme", "get1", "get2", "get3"})
            QTest::addRow("Form2 %s", label) << "Form2" << label << "" << hand;
        // retrieve keeps the arrow even though labelStyles gives it the button style, like the
        // Form2 labels that show the hand.
        QTest::newRow("Form2 retrieve") << "Form2"
                                        << "retrieve"
                                        << "" << arrow;
        QTest::newRow("Form3 Delete") << "Form3"
                                      << "Label1"
                                      << "" << hand;
        QTest::newRow("Form3 Cancel") << "Form3"
                                      << "Label2"
                                      << "" << hand;
        // In each import window the cancel label shows the hand and the answer box Text1 shows the
        // text I-beam.
        for (const char *w : {"Form4", "Form4w", "Form4zr"}) {
            QTest::addRow("%s cancelout", w) << w << "cancelout"
                                             << "" << hand;
            QTest::addRow("%s answer box", w) << w << "Text1"
                                              << "" << int(Qt::IBeamCursor);
        }
        QTest::newRow("Form4 file list") << "Form4"
                                         << "File1"
                                         << "" << arrow;
        QTest::newRow("About link") << "frmAbout"
                                    << "Label5"
                                    << "" << hand;
        QTest::newRow("About close picture") << "frmAbout"
                                             << "Image2"
                                             << "" << arrow;
        // Help's Close and the quick start's Continue are button-styled labels that keep the
        // arrow.
        QTest::newRow("Help Close") << "Help1"
                                    << "closeme"
                                    << "" << arrow;
        QTest::newRow("Start Continue") << "Start"
                                        << "cont2"
                                        << "" << arrow;
        QTest::newRow("Start heading") << "Start"
                                       << "Label1"
                                       << "" << arrow;
        // Picture2 is the title strip in these four windows, and its size-all pointer marks it as
        // the part titleStrips drags.
        for (const char *w : {"Form1", "Form2", "Form3", "Start"})
            QTest::addRow("%s strip", w) << w << "Picture2"
                                         << "" << int(Qt::SizeAllCursor);
    }
    void handCursor()
    {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(QString, caption);
        QFETCH(int, pointer);

        // this-> is needed because the fetched QString named window hides the member function.
        QWidget *w = this->window(window);
        // The caption is set before the pointer is read, because the pointer depends on it. For
        // example, "lbl15".mid(3) gives "15", so titleLabel(15) gets the row's caption. The cast
        // relies on the table giving lbl names only for Form1 rows.
        if (control.startsWith(QLatin1String("lbl")))
            static_cast<catalogue::Form1 *>(w)
                ->titleLabel(control.mid(3).toInt())
                ->setCaption(caption);
        QWidget *c = child(w, control);
        QVERIFY(c);
        QCOMPARE(int(c->cursor().shape()), pointer);
    }

    // This covers the reverse change: once a caption is set and then cleared, the slot goes back
    // to the arrow instead of keeping the hand.
    void titleStripCursorComesBackWhenATitleEmpties()
    {
        auto *w = shell::openWindow<catalogue::Form1>(QStringLiteral("Form1"));
        shell::TitleLabel *title = w->titleLabel(4);
        title->setCaption(QStringLiteral("Pythagoras"));
        title->setCaption(QString());
        QCOMPARE(title->cursor().shape(), Qt::ArrowCursor);
    }

    void titleStrips_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QSize>("size"); // pixels: twips / 15
        QTest::addRow("Form1") << "Form1" << QSize(553, 33);
        QTest::addRow("Form2") << "Form2" << QSize(553, 25);
        QTest::addRow("Form3") << "Form3" << QSize(297, 25);
        QTest::addRow("Start") << "Start" << QSize(481, 25);
    }
    void titleStrips()
    {
        QFETCH(QString, window);
        QFETCH(QSize, size);
        QWidget *w = this->window(window);
        QWidget *strip = child(w, "Picture2");
        QVERIFY(strip);
        // The strip sits at the window's top-left corner with exactly the given size, which is why
        // its centre can be sampled in window coordinates below.
        QCOMPARE(strip->geometry(), QRect(QPoint(0, 0), size));
        QCOMPARE(pixel(w, {size.width() / 2, size.height() / 2}), Palette::DarkTeal);

        // Left button pressed on the strip, pointer moved 300 twips right and 150 down.
        w->move(100, 100);
        // The window moves by the pointer's offset from the press point, so any point inside the
        // strip serves as the grab.
        const QPoint grab(size.width() / 2 + 40, size.height() / 2);
        mouse(strip, QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
        mouse(strip, QEvent::MouseMove, grab + QPoint(20, 10), Qt::NoButton, Qt::LeftButton);
        // 100 + 20 and 100 + 10: the window follows the 20, 10 move.
        QCOMPARE(w->pos(), QPoint(120, 110));
        // Right button: the window stays.
        mouse(strip, QEvent::MouseButtonPress, grab, Qt::RightButton, Qt::RightButton);
        mouse(strip, QEvent::MouseMove, grab + QPoint(20, 10), Qt::NoButton, Qt::RightButton);
        QCOMPARE(w->pos(), QPoint(120, 110));
        // Dragged far off the screen, it stays where it was left.
        mouse(strip, QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
        // 120 - 3000 = -2880 and 110 - 2000 = -1890. The drag is not clamped to the screen.
        mouse(strip, QEvent::MouseMove, grab + QPoint(-3000, -2000), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(w->pos(), QPoint(-2880, -1890));
    }

    // The heading Label1 is a child of the strip, yet a left-button drag that starts on it leaves
    // the window where it is.
    void pressOnTheQuickStartHeadingDoesNotDrag()
    {
        QWidget *w = window(QStringLiteral("Start"));
        w->move(100, 100);
        QWidget *heading = child(w, "Label1");
        QCOMPARE(heading->parentWidget()->objectName(), QStringLiteral("Picture2"));
        // Pressing at 5, 5 and moving to 45, 25 in heading coordinates is an offset of 40, 20,
        // which would move the window if the press started a drag.
        mouse(heading, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
        mouse(heading, QEvent::MouseMove, {45, 25}, Qt::NoButton, Qt::LeftButton);
        QCOMPARE(w->pos(), QPoint(100, 100));
    }

    // The Style column picks the set of font, colour and frame checks, and size is the label's
    // exact pixel size.
    void labelStyles_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<Style>("style");
        QTest::addColumn<QSize>("size");

        for (const char *command : {"newer", "Label3", "deleteme", "helpme", "aboutme", "closeme"})
            QTest::addRow("Form1 %s", command)
                << "Form1" << command << Style::Command << QSize(49, 17);
        QTest::newRow("Form1 title") << "Form1"
                                     << "lbl2" << Style::Title << QSize(113, 17);
        for (const char *label : {"cont1", "cont2", "closeme"})
            QTest::addRow("Form2 %s", label) << "Form2" << label << Style::Button << QSize(73, 23);
        QTest::newRow("Form2 retrieve") << "Form2"
                                        << "retrieve" << Style::Button << QSize(81, 23);
        for (const char *label : {"get1", "get2", "get3"})
            QTest::addRow("Form2 %s", label) << "Form2" << label << Style::Choice << QSize(65, 17);
        QTest::newRow("Form3 Delete") << "Form3"
                                      << "Label1" << Style::Button << QSize(73, 23);
        QTest::newRow("Form3 Cancel") << "Form3"
                                      << "Label2" << Style::Button << QSize(73, 23);
        for (const char *w : {"Form4", "Form4w", "Form4zr"})
            QTest::addRow("%s cancelout", w) << w << "cancelout" << Style::Button << QSize(73, 23);
        QTest::newRow("Help Close") << "Help1"
                                    << "closeme" << Style::Button << QSize(73, 23);
        QTest::newRow("Start Continue") << "Start"
                                        << "cont2" << Style::Button << QSize(73, 23);
    }
    void labelStyles()
    {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(Style, style);
        QFETCH(QSize, size);

        // The QVERIFY that follows fails the row when the control is missing or is not a QLabel.
        auto *label = child<QLabel>(this->window(window), control);
        QVERIFY(label);
        QCOMPARE(label->size(), size);
        const QFont font = label->font();
        // Every style shares the Arial family and upright text, and only size, weight, fill and
        // frame differ.
        QCOMPARE(font.family(), QStringLiteral("Arial"));
        QCOMPARE(font.italic(), false);
        const QPalette colours = label->palette();
        // Command labels have bold white text, no fill and horizontal centring. Button labels are
        // boxed in system colours with a tooltip. Choice labels are smaller silver boxes that
        // start hidden. Title labels have small, unbold white text with no fill.
        switch (style) {
        case Style::Command:
            QCOMPARE(font.pointSizeF(), 9.75);
            QVERIFY(font.bold());
            QVERIFY(!label->autoFillBackground());
            QCOMPARE(colours.color(QPalette::WindowText), Palette::White);
            QVERIFY(label->alignment() & Qt::AlignHCenter);
            break;
        case Style::Button:
            QCOMPARE(font.pointSizeF(), 9.75);
            QVERIFY(!font.bold());
            QVERIFY(label->autoFillBackground());
            // The system colours come from Palette functions rather than fixed constants.
            QCOMPARE(colours.color(QPalette::Window), Palette::systemWindow());
            QCOMPARE(colours.color(QPalette::WindowText), Palette::systemWindowText());
            QCOMPARE(label->frameShape(), QFrame::Box);
            QCOMPARE(label->alignment(), Qt::AlignCenter);
            QVERIFY(!label->toolTip().isEmpty());
            break;
        case Style::Choice:
            QCOMPARE(font.pointSizeF(), 8.25);
            QVERIFY(label->autoFillBackground());
            QCOMPARE(colours.color(QPalette::Window), Palette::Silver);
            QCOMPARE(label->frameShape(), QFrame::Box);
            // The choice labels are hidden when the editor first opens.
            QVERIFY(label->isHidden());
            break;
        case Style::Title:
            QCOMPARE(font.pointSizeF(), 8.25);
            QVERIFY(!font.bold());
            QVERIFY(!label->autoFillBackground());
            QCOMPARE(colours.color(QPalette::WindowText), Palette::White);
            break;
        }
    }

    // Each row samples one pixel of a freshly opened window. Coordinates are window pixels, so a
    // layout change that shifts a region breaks its row even when the colours are right.
    void palette_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QPoint>("at"); // pixels inside the window
        QTest::addColumn<QColor>("colour");

        QTest::newRow("Form1 background") << "Form1" << QPoint(160, 345) << Palette::Cream;
        QTest::newRow("Form1 side-bar") << "Form1" << QPoint(5, 300) << Palette::DarkTeal;
        QTest::newRow("Form1 side-bar rule") << "Form1" << QPoint(60, 33) << Palette::Cream;
        QTest::newRow("Form1 equation box") << "Form1" << QPoint(190, 100) << Palette::PaleYellow;
        QTest::newRow("Form1 rule") << "Form1" << QPoint(300, 120) << Palette::Grey;
        QTest::newRow("Form1 variables") << "Form1" << QPoint(300, 250) << Palette::Cream;
        QTest::newRow("Form1 right edge") << "Form1" << QPoint(544, 200) << Palette::DarkTeal;
        QTest::newRow("Form1 bottom edge") << "Form1" << QPoint(300, 360) << Palette::DarkTeal;
        QTest::newRow("Form2 background") << "Form2" << QPoint(3, 100) << Palette::LightGrey;
        QTest::newRow("Form2 example box") << "Form2" << QPoint(320, 285) << Palette::LightGrey;
        QTest::newRow("Form3 background") << "Form3" << QPoint(5, 80) << Palette::LightGrey;
        // The outline pixels are in column 0, the window's left edge. Form3's edge uses the system
        // text colour and the quick start's uses DarkTeal.
        QTest::newRow("Form3 outline") << "Form3" << QPoint(0, 60) << Palette::systemWindowText();
        QTest::newRow("Form4 background") << "Form4" << QPoint(3, 3) << Palette::LightGrey;
        QTest::newRow("Form4 rule") << "Form4" << QPoint(256, 100) << Palette::Grey;
        QTest::newRow("Form4zr background") << "Form4zr" << QPoint(3, 3) << Palette::LightGrey;
        QTest::newRow("Help background") << "Help1" << QPoint(5, 5) << Palette::White;
        QTest::newRow("About background") << "frmAbout" << QPoint(460, 20) << Palette::White;
        QTest::newRow("About band") << "frmAbout" << QPoint(50, 100) << Palette::DarkTeal;
        QTest::newRow("About link frame") << "frmAbout" << QPoint(208, 240) << Palette::Silver;
        QTest::newRow("About rule")
            << "frmAbout" << QPoint(300, 152) << Palette::systemWindowText();
        QTest::newRow("Start background")
            << "Start" << QPoint(465, 150) << Palette::systemButtonFace();
        // Start's background is the system button face, unlike the LightGrey of Form2, Form3 and
        // the import windows.
        QTest::newRow("Start outline") << "Start" << QPoint(0, 150) << Palette::DarkTeal;
        QTest::newRow("Start first bullet") << "Start" << QPoint(12, 64) << Palette::DarkTeal;
        QTest::newRow("Start fourth bullet") << "Start" << QPoint(12, 220) << Palette::DarkTeal;
        QTest::newRow("Start fifth bullet") << "Start" << QPoint(12, 275) << Palette::Green;
        QTest::newRow("Start rule") << "Start" << QPoint(100, 256) << Palette::DarkTeal;
    }
    void palette()
    {
        QFETCH(QString, window);
        QFETCH(QPoint, at);
        QFETCH(QColor, colour);
        // The colours are compared exactly, so any blending or anti-aliasing at the sampled point
        // fails the row.
        QCOMPARE(pixel(this->window(window), at), colour);
    }
};

// QTEST_MAIN builds the QApplication and runs each private slot as a test, with init before it and
// cleanup after it.
QTEST_MAIN(TestChrome)
#include "test_chrome.moc"
