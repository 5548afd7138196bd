// Help, About and the quick start: their texts and pictures, the About window's place and link,
// one window per name, and the quick start on the first start only.
#include "app/startup.h"
#include "catalogue/main_window.h"
#include "shell/about_window.h"
#include "shell/artwork.h"
#include "shell/quick_start.h"
#include "shell/windows.h"
#include "support/test_support.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;
using catalogue::Form1;

namespace {

// Exercises the Help, About and quick start windows through shell::openWindow and findWindow,
// through clicks on the main window's labels, and through keys. It checks their texts and how they
// fit, picture sizes, window icons against the drawn PNGs, one window per name, the About window's
// place, link and reopening, and the quick start's first-start behaviour and placement beside the
// main window. Each test gets a fresh Sandbox and a link seam that records every URL it is handed
// and returns linkOpens. Messages and closing counts are read back from the sandbox. main() calls
// useDesktopScreen before the application exists, and the placement test checks for a 1920 x 1080
// available area.
QWidgetList openNamed(const QString &name)
{
    QWidgetList out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            out << w;
    return out;
}

// Renders the window icon at 32 x 32, and a null image means the window has no icon.
QImage iconImage(const QWidget *w) { return w->windowIcon().pixmap(32, 32).toImage(); }

// The exact URL the About link must hand to the seam.
const QString kWebAddress = QStringLiteral("https://www.plenwick.com/");
// The one message the sandbox must record when the seam reports that the page did not open.
const QString kCannotOpen = QStringLiteral(
    "The web page www.plenwick.com could not be opened. Please visit it in your web browser.");

} // namespace

class TestInfoWindows : public QObject
{
    Q_OBJECT
    std::unique_ptr<Sandbox> sandbox;
    // Every URL passed to the seam during one test, in order.
    QList<QUrl> opened;
    // The seam's return value, telling the window whether the link opened; aboutLink sets it for
    // each row.
    bool linkOpens = true;

    // The templated openWindow returns the main window already typed as Form1.
    Form1 *openMain() { return shell::openWindow<Form1>(QStringLiteral("Form1")); }

private slots:
    void init()
    {
        sandbox = std::make_unique<Sandbox>();
        opened.clear();
        linkOpens = true;
        // The lambda captures this, so it is replaced in cleanup before the test object can go
        // away.
        shell::setLinkSeam([this](const QUrl &url) {
            opened << url;
            return linkOpens;
        });
    }
    void cleanup()
    {
        sandbox.reset();
        // Handing over an empty function removes the seam, so no later call reaches this test's
        // lambda.
        shell::setLinkSeam({});
    }

    void helpTwiceIsOneWindowAndResizingMovesNoControl()
    {
        Form1 *main = openMain();
        click(main, QStringLiteral("helpme"));
        QWidget *help = shell::findWindow(QStringLiteral("Help1"));
        QVERIFY(help);
        help->move(40, 30);
        help->resize(500, 300);
        // Child geometry is recorded by object name before the second click and the larger resize,
        // as the reference for both.
        QHash<QString, QRect> places;
        for (QWidget *c : help->findChildren<QWidget *>())
            places.insert(c->objectName(), c->geometry());

        // A second click must bring back the same window without moving or resizing it.
        click(main, QStringLiteral("helpme"));
        QCOMPARE(shell::findWindow(QStringLiteral("Help1")), help);
        // openNamed counts visible top-level widgets, which catches a second Help window even if
        // findWindow returns the first.
        QCOMPARE(openNamed(QStringLiteral("Help1")).size(), 1);
        QCOMPARE(help->pos(), QPoint(40, 30));
        QCOMPARE(help->size(), QSize(500, 300));

        help->resize(900, 700);
        for (QWidget *c : help->findChildren<QWidget *>())
            QCOMPARE(c->geometry(), places.value(c->objectName()));
        // In the 702 x 490 window, Close ends 13 pixels from the right edge (616 + 73 = 689) and
        // 11 from the bottom (456 + 23 = 479), and it keeps that place after the resize.
        QCOMPARE(child(help, "closeme")->geometry(), QRect(616, 456, 73, 23));
    }

    void helpLongTexts_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QStringList>("lines");
        // Each entry is one line, so splitting the label's text on newlines must give exactly this
        // list.
        QTest::newRow("introduction")
            << "Label1"
            << QStringList{"The Vontrel allows you to organize and catalog your equations.",
                           "Equation titles appear on the left side-bar. Click on a title to "
                           "reveal the data you entered.",
                           "After entering titles, you may edit your data by clicking the Edit "
                           "menu item.",
                           "You may also delete titles. Click on the title you wish to delete and "
                           "click the Delete menu item."};
        QTest::newRow("how-to")
            << "Label2"
            << QStringList{"To add a new record, click the New menu item. The Add New dialog "
                           "appears.",
                           "1. Enter a name for your equation.",
                           "2. Enter the equation.",
                           "3. Enter a description.",
                           "4. Define variables.",
                           "You may also import equations used in Elvane. Click the Retrieve "
                           "button and choose an Elvane file. *"};
    }
    void helpLongTexts()
    {
        QFETCH(QString, label);
        QFETCH(QStringList, lines);
        auto *text = child<QLabel>(shell::openWindow(QStringLiteral("Help1")), label);
        QVERIFY(text);
        // Each sentence that followed a run of spaces starts a line of its own.
        QCOMPARE(text->text().split(u'\n'), lines);
        QVERIFY(text->wordWrap());
        // Wrapped at the label's width, the whole text fits its height: nothing is cut off.
        const QRect needed = text->fontMetrics().boundingRect(
            QRect(0, 0, text->width(), 10000), Qt::AlignLeft | Qt::TextWordWrap, text->text());
        QVERIFY2(
            needed.height() <= text->height(),
            qPrintable(QStringLiteral("needs %1 of %2").arg(needed.height()).arg(text->height())));
    }

    void helpShortTexts()
    {
        QWidget *help = shell::openWindow(QStringLiteral("Help1"));
        QCOMPARE(help->windowTitle(), QStringLiteral("Help"));
        QCOMPARE(child<QLabel>(help, "Label7")->text(), QStringLiteral("Vontrel"));
        QCOMPARE(child<QLabel>(help, "Label3")->text(),
                 QStringLiteral("*Requires Elvane, Elvane ZR, or Elvane(w). "));
        QCOMPARE(child<QLabel>(help, "Label5")->text(),
                 QStringLiteral("Data automatically saves."));
        QCOMPARE(child<QLabel>(help, "Label4")->text(),
                 QStringLiteral("Entries keep Western European letters; others save as \"?\"."));
        QCOMPARE(child<QLabel>(help, "closeme")->toolTip(), QStringLiteral("Close Help"));
        // Help opens at 702 x 490, the size the Close position is measured against.
        QCOMPARE(help->size(), QSize(702, 490));
    }

    void pictures_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("place"); // pixels; the picture fills it at its own size
        QTest::newRow("Help main window") << "Help1"
                                          << "Image1" << QRect(296, 24, 400, 214);
        QTest::newRow("Help editor") << "Help1"
                                     << "Image2" << QRect(320, 264, 250, 183);
        QTest::newRow("Start editor") << "Start"
                                      << "Image1" << QRect(192, 48, 250, 183);
        QTest::newRow("About close") << "frmAbout"
                                     << "Image2" << QRect(400, 264, 59, 22);
    }
    void pictures()
    {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(QRect, place);
        auto *picture = child<QLabel>(shell::openWindow(window), control);
        QVERIFY(picture);
        QCOMPARE(picture->geometry(), place);
        // The pixmap's device-independent size equals the label's rectangle, so the picture is
        // shown at its own size without scaling, whatever the device pixel ratio.
        QCOMPARE(picture->pixmap().deviceIndependentSize().toSize(), place.size());
    }

    void iconsOfTheirOwn()
    {
        Form1 *main = openMain();
        QWidget *help = shell::openWindow(QStringLiteral("Help1"));
        QWidget *about = shell::openWindow(QStringLiteral("frmAbout"));
        QVERIFY(!iconImage(main).isNull());
        QVERIFY(!iconImage(about).isNull());
        // Help shares the main window's icon pixel for pixel, while About has one of its own.
        QCOMPARE(iconImage(help), iconImage(main));
        QVERIFY(iconImage(about) != iconImage(main));
    }

    // The windows carry their icons as pixels prepared when the program was built: at every size
    // the window system is given, they are the PNGs drawn for that size, pixel for pixel.
    void windowIconsAreTheDrawnPictures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size");
        // One row for each icon name and each size in WindowIconSizes.
        for (const char *name : {shell::Artwork::MainIconName, shell::Artwork::AboutIconName})
            for (int size : shell::Artwork::WindowIconSizes)
                QTest::newRow(QByteArray(name).append(' ').append(QByteArray::number(size)))
                    << QString::fromLatin1(name) << size;
    }
    void windowIconsAreTheDrawnPictures()
    {
        QFETCH(QString, name);
        QFETCH(int, size);
        const QIcon icon = name == QString::fromLatin1(shell::Artwork::MainIconName)
                               ? shell::Artwork::mainWindowIcon()
                               : shell::Artwork::aboutWindowIcon();
        // The icon must hold a pixmap of exactly this size, so pixmap() returns that picture and
        // not one scaled from another size.
        QVERIFY(icon.availableSizes().contains(QSize(size, size)));
        // The expected picture is loaded from the resources under the file name iconFile builds
        // from the name and size.
        const QImage drawn(QStringLiteral(":/vontrel/icons/") +
                           shell::Artwork::iconFile(name, size));
        QVERIFY(!drawn.isNull());
        // Both images are converted to ARGB32 so that only their pixels are compared, not their
        // stored formats.
        QCOMPARE(icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32),
                 drawn.convertToFormat(QImage::Format_ARGB32));
    }

    void aboutOpensAtItsPlaceAndAgainOnlyAfterClosing()
    {
        Form1 *main = openMain();
        click(main, QStringLiteral("aboutme"));
        QWidget *about = shell::findWindow(QStringLiteral("frmAbout"));
        QVERIFY(about && about->isVisible());
        // 2000, 400 twips at 15 twips a pixel, halves to even.
        QCOMPARE(about->frameGeometry().topLeft(), QPoint(133, 27));
        QCOMPARE(about->size(), QSize(474, 293));
        auto *notice = child<QLabel>(about, "Label4");
        QCOMPARE(notice->text(), shell::frmAbout::copyrightNotice());
        QVERIFY(notice->text().contains(QChar(0xA9)));

        // Open: a second click brings it forward where the user left it, and sets nothing again.
        about->move(300, 200);
        notice->setText(QStringLiteral("left alone"));
        click(main, QStringLiteral("aboutme"));
        QCOMPARE(shell::findWindow(QStringLiteral("frmAbout")), about);
        QCOMPARE(about->frameGeometry().topLeft(), QPoint(300, 200));
        QCOMPARE(notice->text(), QStringLiteral("left alone"));

        // Closed with its picture: the next opening starts from the load step again.
        click(about, QStringLiteral("Image2"));
        // The lookup comes after settle(), so a close that finishes in later event handling is
        // seen.
        settle();
        QVERIFY(!shell::findWindow(QStringLiteral("frmAbout")));
        click(main, QStringLiteral("aboutme"));
        about = shell::findWindow(QStringLiteral("frmAbout"));
        QVERIFY(about);
        QCOMPARE(about->frameGeometry().topLeft(), QPoint(133, 27));
        QCOMPARE(child<QLabel>(about, "Label4")->text(), shell::frmAbout::copyrightNotice());
        // After the reopening, exactly one visible About window exists.
        QCOMPARE(openNamed(QStringLiteral("frmAbout")).size(), 1);
    }

    void aboutTexts()
    {
        QWidget *about = shell::openWindow(QStringLiteral("frmAbout"));
        QCOMPARE(about->windowTitle(), QStringLiteral("Vontrel"));
        QCOMPARE(child<QLabel>(about, "Label7")->text(), QStringLiteral("Vontrel"));
        QCOMPARE(child<QLabel>(about, "Label2")->text(), QStringLiteral("Version 1.0.1"));
        QCOMPARE(child<QLabel>(about, "Label3")->text(), QStringLiteral("by Plenwick"));
        QCOMPARE(child<QLabel>(about, "Label1")->text(),
                 QStringLiteral("Follow link for more products."));
        QCOMPARE(child<QLabel>(about, "Label5")->text(), QStringLiteral("www.plenwick.com"));
        QCOMPARE(child<QLabel>(about, "Image2")->toolTip(), QStringLiteral("Close"));
    }

    void aboutLink_data()
    {
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("browser opens it") << true << QStringList();
        // The URL is recorded once in both rows, and only the failed opening adds a message.
        QTest::newRow("nothing takes it") << false << QStringList{kCannotOpen};
    }
    void aboutLink()
    {
        QFETCH(bool, opens);
        QFETCH(QStringList, messages);
        linkOpens = opens;
        QWidget *about = shell::openWindow(QStringLiteral("frmAbout"));
        click(about, QStringLiteral("Label5"));
        settle();
        QCOMPARE(opened, QList<QUrl>{QUrl(kWebAddress)});
        QCOMPARE(sandbox->messages, messages);
        // The About window stays open whether or not the link opened.
        QCOMPARE(shell::findWindow(QStringLiteral("frmAbout")), about);
        QVERIFY(about->isVisible());
    }

    void closingTheMainWindowLeavesHelpAndAboutOpen()
    {
        Form1 *main = openMain();
        click(main, QStringLiteral("helpme"));
        click(main, QStringLiteral("aboutme"));
        click(main, QStringLiteral("closeme"));
        settle();
        QVERIFY(!shell::findWindow(QStringLiteral("Form1")));
        QVERIFY(shell::findWindow(QStringLiteral("Help1")));
        QVERIFY(shell::findWindow(QStringLiteral("frmAbout")));
        // lastWindowClosed stays 0 while any window remains, and only closing About, the last one,
        // brings it to 1.
        QCOMPARE(sandbox->lastWindowClosed, 0);

        click(shell::findWindow(QStringLiteral("Help1")), QStringLiteral("closeme"));
        settle();
        QVERIFY(!shell::findWindow(QStringLiteral("Help1")));
        QVERIFY(shell::findWindow(QStringLiteral("frmAbout")));
        QCOMPARE(sandbox->lastWindowClosed, 0);
        click(shell::findWindow(QStringLiteral("frmAbout")), QStringLiteral("Image2"));
        settle();
        QCOMPARE(sandbox->lastWindowClosed, 1);
    }

    void quickStartOnTheFirstStartOnly()
    {
        // In a fresh sandbox the first call opens both the main window and the quick start, and it
        // leaves Mox.txt in the data folder.
        app::openFirstWindows();
        auto *main = shell::findWindow<Form1>(QStringLiteral("Form1"));
        QWidget *start = shell::findWindow(QStringLiteral("Start"));
        QVERIFY(main && start && start->isVisible());
        QVERIFY(QDir(sandbox->dataFolder()).exists(QStringLiteral("Mox.txt")));
        // The quick start sits beside the main window without overlapping it, and their tops line
        // up.
        QVERIFY(!start->frameGeometry().intersects(main->frameGeometry()));
        QCOMPARE(start->frameGeometry().top(), main->frameGeometry().top());

        // With all windows closed and the same sandbox, a second call opens only the main window
        // and shows no message.
        shell::closeAllWindows();
        settle();
        app::openFirstWindows();
        QVERIFY(shell::findWindow(QStringLiteral("Form1")));
        QVERIFY(!shell::findWindow(QStringLiteral("Start")));
        QVERIFY(sandbox->messages.isEmpty());
    }

    void quickStartBesideTheMainWindow_data()
    {
        QTest::addColumn<QPoint>("main"); // the main window's place
        QTest::addColumn<int>("startLeft");
        QTest::addColumn<int>("startTop");
        // The main window is 545 x 361, the quick start 481 x 297, 8 pixels apart.
        QTest::newRow("room on the right") << QPoint(100, 200) << 653 << 200;
        // 1300 + 545 + 8 + 481 = 2334 passes the 1920 right edge, so it goes left: 1300 - 8 - 481
        // = 811.
        QTest::newRow("room on the left only") << QPoint(1300, 100) << 811 << 100;
        // A top of 900 would end at 1197, below 1080, so the top is pulled up to 1080 - 297 = 783.
        QTest::newRow("low on the screen") << QPoint(100, 900) << 653 << 1080 - 297;
    }
    void quickStartBesideTheMainWindow()
    {
        QFETCH(QPoint, main);
        QFETCH(int, startLeft);
        QFETCH(int, startTop);
        // The expected places assume this available area, so a different screen fails here rather
        // than at the position checks.
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1920, 1080));
        Form1 *w = openMain();
        w->move(main);
        shell::openQuickStartBeside(w);
        QWidget *start = shell::findWindow(QStringLiteral("Start"));
        QVERIFY(start);
        QCOMPARE(start->frameGeometry().topLeft(), QPoint(startLeft, startTop));
        // Placing the quick start never moves the main window.
        QCOMPARE(w->pos(), main);
    }

    void quickStartContinueClosesOnlyItself()
    {
        // One record is written, and its bytes are kept so that Continue can be shown to write
        // nothing.
        sandbox->writeCatalogue({{"Ohm's law", "V = I * R", "V = voltage", "Resistance"}});
        const QByteArray before = sandbox->dataBytes();
        Form1 *main = openMain();
        // Clicking the first title shows record 1 before the quick start opens.
        click(main, QStringLiteral("lbl1"));
        shell::openQuickStartBeside(main);
        QWidget *start = shell::findWindow(QStringLiteral("Start"));
        QCOMPARE(child<QLabel>(start, "Label1")->text(),
                 QStringLiteral("Information for first time users."));
        QCOMPARE(child<QLabel>(start, "cont2")->toolTip(), QStringLiteral("Continue"));

        click(start, QStringLiteral("cont2"));
        settle();
        QVERIFY(!shell::findWindow(QStringLiteral("Start")));
        QCOMPARE(shell::findWindow(QStringLiteral("Form1")), main);
        // After Continue, the main window still shows the same record, with 1 in its record box.
        QCOMPARE(main->shownEquation(), QStringLiteral("V = I * R"));
        QCOMPARE(main->selectedRecordBox()->text(), QStringLiteral("1"));
        QCOMPARE(sandbox->dataBytes(), before);
        QCOMPARE(sandbox->lastWindowClosed, 0);
    }

    // Help and the quick start each have a page on Solve and the Library, with its picture; the
    // page button goes there and back, and the first page comes back as it was.
    void pagesOnSolveAndTheLibrary_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("firstOnly");  // a control of the first page alone
        QTest::addColumn<QString>("secondOnly"); // the second page's text
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("forward");
        QTest::newRow("Help") << "Help1"
                              << "Image1"
                              << "Label9"
                              << "Image3"
                              << "Solve, Library";
        QTest::newRow("quick start") << "Start"
                                     << "Image1"
                                     << "Label7"
                                     << "Image2"
                                     << "More";
    }
    void pagesOnSolveAndTheLibrary()
    {
        QFETCH(QString, window);
        QFETCH(QString, firstOnly);
        QFETCH(QString, secondOnly);
        QFETCH(QString, picture);
        QFETCH(QString, forward);
        QWidget *w = shell::openWindow(window);
        auto *pager = child<QLabel>(w, "moreme");
        QCOMPARE(pager->text(), forward);
        QVERIFY(child(w, firstOnly)->isVisible());
        QVERIFY(!child(w, secondOnly)->isVisible());
        // One click swaps the pages: the first page's control is hidden, the second page's text is
        // shown, and the pager reads Back.
        click(w, "moreme");
        QVERIFY(!child(w, firstOnly)->isVisible());
        QVERIFY(child(w, secondOnly)->isVisible());
        QString shown;
        // The visible label texts are gathered so the two command names with their keys can be
        // found on whichever labels hold them.
        for (const QLabel *label : w->findChildren<QLabel *>())
            if (label->isVisible())
                shown += label->text() + "\n";
        QVERIFY2(shown.contains("Solve (F9)") && shown.contains("Library (Ctrl+L)"),
                 qPrintable(shown));
        QCOMPARE(pager->text(), QStringLiteral("Back"));
        auto *image = child<QLabel>(w, picture);
        QVERIFY(image->isVisible());
        QCOMPARE(image->pixmap().deviceIndependentSize().toSize(), QSize(250, 183));
        QVERIFY(!image->accessibleName().isEmpty());
        // Back with the keyboard: Enter on the focused button pages, it does not close.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        pager->setFocus();
        // Return with focus on the pager pages back and leaves the window open, even though Return
        // sent to the quick start window in keysClose closes it.
        QTest::keyClick(pager, Qt::Key_Return);
        QVERIFY(shell::findWindow(window));
        QVERIFY(child(w, firstOnly)->isVisible());
        QVERIFY(!child(w, secondOnly)->isVisible());
        QCOMPARE(pager->text(), forward);
    }

    void quickStartTexts()
    {
        QWidget *start = shell::openWindow(QStringLiteral("Start"));
        const QStringList expected = {"Click New to add a new record.",
                                      "The Add New dialog appears.",
                                      "Enter your data in the dialog fields.", "Click Continue.",
                                      "You may also retrieve equations from Elvane."};
        for (int i = 0; i < expected.size(); ++i) {
            // The five lines are Label2 to Label6 in order, so i = 0 reads Label2.
            auto *label = child<QLabel>(start, QStringLiteral("Label%1").arg(i + 2));
            QVERIFY(label);
            QCOMPARE(label->text(), expected[i]);
            const QRect needed = label->fontMetrics().boundingRect(
                QRect(0, 0, label->width(), 10000), Qt::TextWordWrap, label->text());
            QVERIFY2(needed.height() <= label->height(), qPrintable(expected[i]));
        }
    }

    void everyTextFitsItsLabel_data()
    {
        QTest::addColumn<QString>("window");
        for (const char *w : {"Help1", "frmAbout", "Start"})
            QTest::newRow(w) << w;
    }
    void everyTextFitsItsLabel()
    {
        QFETCH(QString, window);
        QWidget *w = shell::openWindow(window);
        for (QLabel *label : w->findChildren<QLabel *>()) {
            // Labels with empty text are skipped, since only text is measured.
            if (label->text().isEmpty())
                continue;
            // Unwrapped text is measured as one line, so its width is checked as well as its
            // height.
            const int flags = label->wordWrap() ? Qt::TextWordWrap : Qt::TextSingleLine;
            const QRect needed = label->fontMetrics().boundingRect(
                QRect(0, 0, label->contentsRect().width(), 10000), flags, label->text());
            QVERIFY2(needed.width() <= label->contentsRect().width() &&
                         needed.height() <= label->contentsRect().height(),
                     qPrintable(QStringLiteral("%1 needs %2 x %3 of %4 x %5")
                                    .arg(label->objectName())
                                    .arg(needed.width())
                                    .arg(needed.height())
                                    .arg(label->contentsRect().width())
                                    .arg(label->contentsRect().height())));
        }
    }

    void keysClose_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("key");
        QTest::newRow("Help, Escape") << "Help1" << int(Qt::Key_Escape);
        QTest::newRow("About, Escape") << "frmAbout" << int(Qt::Key_Escape);
        QTest::newRow("Start, Escape") << "Start" << int(Qt::Key_Escape);
        QTest::newRow("Start, Return") << "Start" << int(Qt::Key_Return);
    }
    void keysClose()
    {
        QFETCH(QString, window);
        QFETCH(int, key);
        QWidget *w = shell::openWindow(window);
        // The window is made active before the key is sent, as it would be when a user presses the
        // key in it.
        QApplication::setActiveWindow(w);
        QTest::keyClick(w, Qt::Key(key));
        settle();
        // After settle() the window must be gone, so every key in the table closes it.
        QVERIFY(!shell::findWindow(window));
    }
};

// A desktop-sized screen, so that the quick start has room beside the main window.
int main(int argc, char *argv[])
{
    // The temporary folder is declared first, so it exists before the QApplication and lasts until
    // after it is destroyed.
    QTemporaryDir dir;
    // If setting up the screen fails, the program returns 1 before any test runs.
    if (!useDesktopScreen(dir))
        return 1;
    QApplication app(argc, argv);
    TestInfoWindows test;
    // Because main is written by hand instead of using QTEST_MAIN, this records the source
    // location that QFINDTESTDATA searches.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_info_windows.moc"
