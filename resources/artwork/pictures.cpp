#include "pictures.h"

#include "catalogue/editor.h"
#include "catalogue/main_window.h"
#include "catalogue/solve_window.h"
#include "shell/chrome.h"
#include "shell/controls.h"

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

QImage shrink(const QImage &image, const QSize &size)
{
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// One callout: a point of the main window (its own pixels) and the words that name it.
struct Callout
{
    QPoint anchor;
    const char *words;
    int wordsTop; // in the picture
};

} // namespace

QImage mainWindowShot()
{
    catalogue::Form1 window;
    for (int n = 1; n <= int(std::size(kTitles)); ++n)
        window.titleLabel(n)->setCaption(kTitles[n - 1]);
    window.showEntry(kTitles[kShown - 1], kEquation, kVariables, kDescription);
    return window.grab().toImage();
}

QImage solveWindowShot()
{
    catalogue::SolveWindow window;
    window.showEquation(QStringLiteral("Kinetic energy"), QStringLiteral("E = 0.5 m v^2"),
                        QStringLiteral("E = energy: J\nm = mass: kg\nv = speed: m/s"));
    window.valueBox(QStringLiteral("E"))->setText(QStringLiteral("9 J"));
    window.valueBox(QStringLiteral("m"))->setText(QStringLiteral("2 kg"));
    window.solveNow();
    return window.grab().toImage();
}

QImage annotatedMainWindow()
{
    const QSize pictureSize(400, 214);
    const QImage shot = mainWindowShot();
    const int height = 196;
    const int width = shot.width() * height / shot.height();
    const QPoint corner(4, (pictureSize.height() - height) / 2);
    const qreal scale = qreal(height) / shot.height();

    QImage picture(pictureSize, QImage::Format_RGB32);
    picture.fill(Palette::White);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.drawImage(corner, shrink(shot, QSize(width, height)));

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
        const QPointF from = QPointF(corner) + QPointF(c.anchor) * scale;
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

QImage editorWithSample()
{
    catalogue::Form2 editor;
    editor.findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(kTitles[kShown - 1]);
    editor.findChild<QLineEdit *>(QStringLiteral("Text2"))->setText(kEquation);
    editor.findChild<QLineEdit *>(QStringLiteral("Text6"))->setText(kDescription);
    editor.findChild<QPlainTextEdit *>(QStringLiteral("Text3"))->setPlainText(kVariables);
    return shrink(editor.grab().toImage(), QSize(250, 183));
}

QImage closeButton()
{
    QImage button(59, 22, QImage::Format_RGB32);
    button.fill(Palette::LightGrey);
    QPainter p(&button);
    const QRect r = button.rect();
    // A raised edge: light above and to the left, shadow below and to the right.
    p.setPen(Palette::White);
    p.drawLine(r.topLeft(), r.topRight() - QPoint(1, 0));
    p.drawLine(r.topLeft(), r.bottomLeft() - QPoint(0, 1));
    p.setPen(Palette::Black);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    p.setPen(Palette::Grey);
    p.drawLine(r.bottomLeft() + QPoint(1, -1), r.bottomRight() - QPoint(1, 1));
    p.drawLine(r.topRight() + QPoint(-1, 1), r.bottomRight() - QPoint(1, 1));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    p.setFont(font);
    p.setPen(Palette::Black);
    p.drawText(r.adjusted(0, 0, -1, -1), Qt::AlignCenter, QStringLiteral("Close"));
    return button;
}

} // namespace artwork
