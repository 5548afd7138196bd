/*
 * Builds the two icon designs as ordered lists of flat shapes and turns any design into SVG text
 * or a square image. Shapes are given in units of the 256-unit canvas. toSvg writes each shape in
 * list order with its fill and stroke, and toImage paints the same shapes scaled to the requested
 * pixel size. In both forms later shapes cover earlier ones, and an invalid colour means no fill
 * or stroke.
 */
#include "icons.h"

#include "shell/chrome.h"

#include <QPainter>

namespace artwork {

namespace {

using Kind = IconShape::Kind;
namespace Palette = shell::Palette;

IconShape rect(qreal x, qreal y, qreal w, qreal h, qreal r, const QColor &fill)
{
    return {Kind::Rectangle, QRectF(x, y, w, h), r, fill};
}

IconShape circle(qreal cx, qreal cy, qreal r, const QColor &fill)
{
    // The box is the circle's bounding square, for example centre (128, 74) and radius 19 give the
    // box (109, 55, 38, 38); toSvg gets the centre back from the box and the radius as half its
    // width.
    return {Kind::Circle, QRectF(cx - r, cy - r, 2 * r, 2 * r), 0, fill};
}

QString colour(const QColor &c)
{
    // "none" in SVG matches the NoPen and NoBrush that toImage uses for an invalid colour.
    return c.isValid() ? c.name(QColor::HexRgb) : QStringLiteral("none");
}

// Six significant digits and no trailing zeros, so 36 gives "36" and 0.5 gives "0.5".
QString number(qreal v) { return QString::number(v, 'g', 6); }

} // namespace

IconDesign mainIcon()
{
    IconDesign d;
    d.push_back(rect(16, 16, 224, 224, 36, Palette::DarkTeal)); // strip and side-bar
    d.push_back(rect(84, 62, 142, 164, 10, Palette::Cream));    // the page
    // Three commands at x = 94, 136 and 178.
    for (int i = 0; i < 3; ++i)                                 // the commands on the strip
        d.push_back(rect(94 + 42 * i, 34, 30, 10, 5, Palette::White));
    // Five rows from y = 80 to 184, 44 and 36 units wide in turn.
    for (int i = 0; i < 5; ++i) // titles in the side-bar
        d.push_back(rect(30, 80 + 26 * i, i % 2 ? 36 : 44, 10, 5, Palette::White));
    // Pushed after the page so it lies on it; the two "=" bars that follow are drawn over it.
    IconShape equation = rect(98, 78, 114, 42, 8, Palette::PaleYellow);
    equation.stroke = Palette::Grey;
    equation.strokeWidth = 3;
    d.push_back(equation);
    d.push_back(rect(138, 90, 34, 7, 3, Palette::DarkTeal)); // "="
    d.push_back(rect(138, 102, 34, 7, 3, Palette::DarkTeal));
    for (int i = 0; i < 3; ++i) // the variables
        d.push_back(rect(104, 136 + 18 * i, i == 1 ? 70 : 96, 8, 4, Palette::Grey));
    d.push_back(rect(104, 198, 82, 9, 4, Palette::DarkGrey)); // the description
    return d;
}

IconDesign aboutIcon()
{
    return {
        circle(128, 128, 112, Palette::DarkTeal),
        circle(128, 74, 19, Palette::White),
        rect(111, 108, 34, 96, 12, Palette::White),
    };
}

QString toSvg(const IconDesign &design, const QString &title)
{
    QString svg =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" "
                       "viewBox=\"0 0 %1 %1\">\n  <title>%2</title>\n")
            .arg(IconCanvas)
            .arg(title.toHtmlEscaped());
    for (const IconShape &s : design) {
        const QString paint = QStringLiteral("fill=\"%1\" stroke=\"%2\" stroke-width=\"%3\"")
                                  .arg(colour(s.fill), colour(s.stroke), number(s.strokeWidth));
        if (s.kind == Kind::Circle)
            svg += QStringLiteral("  <circle cx=\"%1\" cy=\"%2\" r=\"%3\" %4/>\n")
                       .arg(number(s.box.center().x()), number(s.box.center().y()),
                            number(s.box.width() / 2), paint);
        else
            svg += QStringLiteral(
                       "  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\" %6/>\n")
                       .arg(number(s.box.x()), number(s.box.y()), number(s.box.width()),
                            number(s.box.height()), number(s.radius), paint);
    }
    return svg + QStringLiteral("</svg>\n");
}

QImage toImage(const IconDesign &design, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // For size 32 the factor is 0.125, so the full 256-unit canvas fills 32 pixels and stroke
    // widths shrink with it.
    p.scale(qreal(size) / IconCanvas, qreal(size) / IconCanvas);
    for (const IconShape &s : design) {
        p.setPen(s.stroke.isValid() ? QPen(s.stroke, s.strokeWidth) : QPen(Qt::NoPen));
        p.setBrush(s.fill.isValid() ? QBrush(s.fill) : QBrush(Qt::NoBrush));
        if (s.kind == Kind::Circle)
            p.drawEllipse(s.box);
        else
            p.drawRoundedRect(s.box, s.radius, s.radius);
    }
    // The painter is ended before the image is returned, so all painting is finished first.
    p.end();
    return image;
}

} // namespace artwork
