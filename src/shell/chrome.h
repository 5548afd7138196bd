#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>

class QLabel;
class QWidget;

// What every window of the program shares: twips, the palette, the design fonts and the label
// styles that stand in for buttons and menu items.
namespace shell {

// Designs are laid out in twips; on screen 15 twips are one pixel (Qt's device-pixel ratio takes
// care of high-density screens).
inline constexpr double TwipsPerPixel = 15.0;
int px(double twips); // rounded half to even
double twips(double pixels);

// A rectangle of a design, in twips: where a control stands in its window.
struct TwipsRect
{
    int left, top, width, height;
};

// A line of a design from one point to another, in twips.
struct TwipsLine
{
    int x1, y1, x2, y2;
};

// Places a control at its design rectangle.
void place(QWidget *w, const TwipsRect &r);
// Sizes a window's inside to its design size in twips.
void sizeWindow(QWidget *w, int width, int height);
// Centred in the screen's free area (without panels); a window larger than that area at its
// top-left.
void centreOnScreen(QWidget *w);
QPoint centredPlace(const QRect &area, const QSize &size);
// Beside another window: to its right where the screen has room, else to its left, kept on the
// screen's free area.
void placeBeside(QWidget *w, const QWidget *other);

namespace Palette {
inline const QColor DarkTeal{48, 84, 80};
inline const QColor Cream{254, 249, 235};
inline const QColor LightGrey{224, 224, 224};
inline const QColor White{255, 255, 255};
inline const QColor PaleYellow{251, 251, 204};
inline const QColor Silver{192, 192, 192};
inline const QColor Grey{128, 128, 128};
inline const QColor DarkGrey{64, 64, 64};
inline const QColor DarkRed{128, 0, 0};
inline const QColor Green{0, 192, 0};
inline const QColor Black{0, 0, 0};
// The desktop's own colours.
QColor systemWindow();
QColor systemWindowText();
QColor systemButtonFace();
} // namespace Palette

enum FontStyle { Plain = 0, Bold = 1, Italic = 2, Underline = 4 };
QFont designFont(const QString &family, double points, int style = Plain);
// The font of labels whose design gives none. The designs were laid out for a small dialog font
// of about 8 points; the desktop's own, often larger, would not fit their labels.
QFont dialogFont();
// The designs name the fonts they were drawn with ("Arial", "Arial Narrow", "Verdana"); the
// nearest free faces stand in for them. Called once when the program starts.
void substituteDesignFonts();

// Background colour of a window or control (opaque).
void setBackground(QWidget *w, const QColor &colour);
void setTextColour(QWidget *w, const QColor &colour);

// The border the toolkit draws round an edit box, dark enough to see on the designs' light grey
// (it derives the border from the colour behind the box, which is too light here).
void setVisibleEditBorder(QWidget *box);

// The hand pointer over a label that acts on a click.
void setHandCursor(QWidget *w, bool on = true);

// Label styles.
// Button label: opaque in the system's window colours, single-line border, centred Arial 9.75.
void styleButtonLabel(QLabel *label, const QString &toolTip);
// Command label: on the dark strip, transparent, white Arial 9.75 bold, centred.
void styleCommandLabel(QLabel *label);
// Choice label: silver, single-line border, Arial 8.25, hidden until shown.
void styleChoiceLabel(QLabel *label);
// A label with a single-line border and nothing else.
void styleFrameLabel(QLabel *label);

} // namespace shell
