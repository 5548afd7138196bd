#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>

#include <vector>

// The program's two icons, each a handful of flat shapes on a 256-unit square, from which both
// the scalable form and every pixel size are made, so they never drift apart.
namespace artwork {

inline constexpr int IconCanvas = 256;

struct IconShape
{
    enum class Kind { Rectangle, Circle };
    Kind kind;
    QRectF box;       // a circle fills its box, which is square
    qreal radius = 0; // corner rounding of a rectangle
    QColor fill;
    QColor stroke = {}; // none when invalid
    qreal strokeWidth = 0;
};

using IconDesign = std::vector<IconShape>;

// A small picture of the main window: the dark strip and side-bar with its titles, the cream page
// with the equation box and the lines of an entry.
IconDesign mainIcon();
// A dark teal disc with a white "i".
IconDesign aboutIcon();

QString toSvg(const IconDesign &design, const QString &title);
QImage toImage(const IconDesign &design, int size);

} // namespace artwork
