#include "pictures.h"

#include "catalogue/editor.h"
#include "catalogue/library_window.h"
#include "catalogue/main_window.h"
#include "catalogue/plot_panel.h"
#include "catalogue/set_window.h"
#include "catalogue/solve_window.h"
#include "shell/chrome.h"
#include "shell/controls.h"
#include "solve/equation_sets.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>

namespace artwork {

namespace {

namespace Palette = shell::Palette;

const QString kTitles[] = {
    QStringLiteral("Area of a circle"), QStringLiteral("Ohm's law"),
    QStringLiteral("Kinetic energy"),   QStringLiteral("Density"),
    QStringLiteral("Ideal gas law"),    QStringLiteral("Pythagoras"),
    QStringLiteral("Average speed"),
};
constexpr int kShown = 3; // the entry on display: "Kinetic energy"

const QString kEquation = QStringLiteral("E = 0.5 * m * v^2");
const QString kVariables = QStringLiteral("E = energy: joules\nm = mass: kilograms\n"
                                          "v = speed: metres per second");
const QString kDescription = QStringLiteral("Energy of a moving body");

// A window drawn at a pixel density: its text and lines are laid out for that many pixels to the
// point, not enlarged afterwards.
QImage drawnAt(QWidget &window, qreal scale)
{
    if (scale == 1)
        return window.grab().toImage();
    QImage image(window.size() * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    window.render(&image);
    return image;
}

// Made smaller to fit a picture of the given size at the given pixel density.
QImage shrink(const QImage &image, const QSize &size, qreal scale)
{
    QImage small = image.scaled(size * scale, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    small.setDevicePixelRatio(scale);
    return small;
}

// An empty picture of the given size in points, with as many pixels to the point as the scale.
QImage canvas(const QSize &size, qreal scale)
{
    QImage image(size * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    return image;
}

// One callout: a point of the main window (its own pixels) and the words that name it.
struct Callout
{
    QPoint anchor;
    const char *words;
    int wordsTop; // in the picture
};

} // namespace

QImage mainWindowShot(qreal scale)
{
    catalogue::Form1 window;
    for (int n = 1; n <= int(std::size(kTitles)); ++n)
        window.titleLabel(n)->setCaption(kTitles[n - 1]);
    window.showEntry(kTitles[kShown - 1], kEquation, kVariables, kDescription);
    return drawnAt(window, scale);
}

namespace {

// The sample every picture of Solve shows: a kinetic energy of 9 J at 2 kg, solved for v.
void solveSample(catalogue::SolveWindow &window)
{
    window.showEquation(QStringLiteral("Kinetic energy"), QStringLiteral("E = 0.5 m v^2"),
                        QStringLiteral("E = energy: J\nm = mass: kg\nv = speed: m/s"));
    window.valueBox(QStringLiteral("E"))->setText(QStringLiteral("9 J"));
    window.valueBox(QStringLiteral("m"))->setText(QStringLiteral("2 kg"));
    window.solveNow();
}

} // namespace

QImage solveWindowShot(qreal scale)
{
    catalogue::SolveWindow window;
    solveSample(window);
    return drawnAt(window, scale);
}

QImage solveSetShot(qreal scale)
{
    catalogue::SetWindow window;
    window.showEntries(solve::EquationSets::shared().sets().front().entries());
    const auto set = [&](const char *name, const char *text) {
        window.findChild<QLineEdit *>(QString::fromLatin1(name))->setText(QString::fromUtf8(text));
    };
    set("value_v", "20 m/s");
    set("value_g", "9.81 m/s²");
    set("value_R", "38.0036 m");
    set("low_theta", "0");
    set("high_theta", "pi/2");
    window.solveNow();
    return drawnAt(window, scale);
}

namespace {

constexpr int PlotWaitMs = 60'000; // a sweep of the sample takes a fraction of a second

// The Solve window with the sample solved, and its plot computed: both drawn as they are.
struct SolveAndPlot
{
    QImage solve, plot;
};

SolveAndPlot solveAndPlot(qreal scale)
{
    catalogue::SolveWindow window;
    solveSample(window);
    auto *panel = new catalogue::PlotPanel(&window);
    const QDeadlineTimer deadline(PlotWaitMs);
    while (panel->computing() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return {drawnAt(window, scale), drawnAt(*panel, scale)};
}

} // namespace

QImage solvePlotShot(qreal scale)
{
    const SolveAndPlot shots = solveAndPlot(scale);
    const QSize solve = shots.solve.deviceIndependentSize().toSize();
    const QSize plot = shots.plot.deviceIndependentSize().toSize();
    const int gap = 12;
    QImage picture = canvas(
        QSize(solve.width() + gap + plot.width(), std::max(solve.height(), plot.height())), scale);
    picture.fill(Palette::White);
    QPainter p(&picture);
    p.drawImage(QPoint(0, 0), shots.solve);
    p.drawImage(QPoint(solve.width() + gap, 0), shots.plot);
    return picture;
}

QImage solveWithPlot(qreal scale)
{
    const QSize pictureSize(250, 140);
    const SolveAndPlot shots = solveAndPlot(scale);
    QImage picture = canvas(pictureSize, scale);
    picture.fill(Palette::White);
    QPainter p(&picture);
    // The Solve window at the left, its plot over the rest.
    const QSize solveSize = shots.solve.deviceIndependentSize().toSize();
    const QSize solveShown(solveSize.width() * pictureSize.height() / solveSize.height(),
                           pictureSize.height());
    p.drawImage(QPoint(0, 0), shrink(shots.solve, solveShown, scale));
    const QSize plotSize = shots.plot.deviceIndependentSize().toSize();
    const int plotHeight = pictureSize.height() - 10;
    const QSize plotShown(plotSize.width() * plotHeight / plotSize.height(), plotHeight);
    const QPoint corner(pictureSize.width() - plotShown.width(),
                        pictureSize.height() - plotShown.height());
    p.drawImage(corner, shrink(shots.plot, plotShown, scale));
    p.setPen(QPen(Palette::DarkTeal, 1));
    p.drawRect(QRect(corner, plotShown).adjusted(0, 0, -1, -1));
    return picture;
}

QImage solveAndLibrary(qreal scale)
{
    const QSize pictureSize(250, 183);
    catalogue::LibraryWindow library;
    library.load();
    library.findChild<QLineEdit *>(QStringLiteral("libSearch"))
        ->setText(QStringLiteral("kinetic energy"));
    const QImage list = drawnAt(library, scale);
    const QImage solve = solveWindowShot(scale);

    QImage picture = canvas(pictureSize, scale);
    picture.fill(Palette::White);
    QPainter p(&picture);
    // The Library at the top left, the Solve window over its lower right corner.
    const QSize listSize = list.deviceIndependentSize().toSize();
    const int listWidth = 200;
    const QSize listShown(listWidth, listSize.height() * listWidth / listSize.width());
    p.drawImage(QPoint(0, 0), shrink(list, listShown, scale));
    const QSize solveSize = solve.deviceIndependentSize().toSize();
    const int solveHeight = 110;
    const QSize solveShown(solveSize.width() * solveHeight / solveSize.height(), solveHeight);
    const QPoint corner(pictureSize.width() - solveShown.width(),
                        pictureSize.height() - solveShown.height());
    p.drawImage(corner, shrink(solve, solveShown, scale));
    p.setPen(QPen(Palette::DarkTeal, 1));
    p.drawRect(QRect(corner, solveShown).adjusted(0, 0, -1, -1));
    return picture;
}

QImage annotatedMainWindow(qreal scale)
{
    const QSize pictureSize(400, 214);
    const QImage shot = mainWindowShot(scale);
    const QSize shotSize = shot.deviceIndependentSize().toSize();
    const int height = 196;
    const int width = shotSize.width() * height / shotSize.height();
    const QPoint corner(4, (pictureSize.height() - height) / 2);
    const qreal shrunk = qreal(height) / shotSize.height();

    QImage picture = canvas(pictureSize, scale);
    picture.fill(Palette::White);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.drawImage(corner, shrink(shot, QSize(width, height), scale));

    // Points of the main window, in its own pixels: a title of the side-bar, the name, the
    // equation box, the variables and the description.
    const Callout callouts[] = {
        {QPoint(402, 60), "Equation name", 22},   {QPoint(460, 96), "Equation", 56},
        {QPoint(96, 143), "Equation titles", 92}, {QPoint(420, 196), "Variables data", 130},
        {QPoint(330, 323), "Description", 178},
    };
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    p.setFont(font);
    const int wordsLeft = corner.x() + width + 14;
    for (const Callout &c : callouts) {
        const QPointF from = QPointF(corner) + QPointF(c.anchor) * shrunk;
        const QPointF to(wordsLeft - 4, c.wordsTop + 6);
        p.setPen(QPen(Palette::DarkRed, 1));
        p.drawLine(from, to);
        p.setBrush(Palette::DarkRed);
        p.drawEllipse(from, 2, 2);
        p.setPen(Palette::Black);
        p.drawText(QRect(wordsLeft, c.wordsTop, pictureSize.width() - wordsLeft, 14),
                   Qt::AlignLeft | Qt::AlignVCenter, QString::fromLatin1(c.words));
    }
    return picture;
}

QImage editorWithSample(qreal scale)
{
    catalogue::Form2 editor;
    editor.findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(kTitles[kShown - 1]);
    editor.findChild<QLineEdit *>(QStringLiteral("Text2"))->setText(kEquation);
    editor.findChild<QLineEdit *>(QStringLiteral("Text6"))->setText(kDescription);
    editor.findChild<QPlainTextEdit *>(QStringLiteral("Text3"))->setPlainText(kVariables);
    return shrink(drawnAt(editor, scale), QSize(250, 183), scale);
}

QImage closeButton(qreal scale)
{
    QImage button = canvas(QSize(59, 22), scale);
    button.fill(Palette::LightGrey);
    QPainter p(&button);
    const QRect r(QPoint(0, 0), QSize(59, 22));
    // A raised edge: light above and to the left, shadow below and to the right. Filled as
    // rectangles of one point, so that each edge is as many pixels wide as a point has.
    p.fillRect(QRectF(0, 0, 58, 1), Palette::White);
    p.fillRect(QRectF(0, 0, 1, 21), Palette::White);
    p.fillRect(QRectF(0, 21, 59, 1), Palette::Black);
    p.fillRect(QRectF(58, 0, 1, 22), Palette::Black);
    p.fillRect(QRectF(1, 20, 57, 1), Palette::Grey);
    p.fillRect(QRectF(57, 1, 1, 20), Palette::Grey);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    p.setFont(font);
    p.setPen(Palette::Black);
    p.drawText(r.adjusted(0, 0, -1, -1), Qt::AlignCenter, QStringLiteral("Close"));
    return button;
}

} // namespace artwork
