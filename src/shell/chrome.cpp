/*
 * Converts design coordinates in twips to pixels and applies them to widgets, places windows on
 * the screen's free area, and gives labels their colours, fonts and frames. Colours go into a copy
 * of each widget's own palette, so roles not set keep their values. The label styles are built
 * from designFont, setBackground and setTextColour, so a change to any of those reaches every
 * style that uses it.
 */
#include "shell/chrome.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace shell {

// std::nearbyint follows the current rounding mode, half to even by default: 1440 twips give 96
// pixels, while 97.5 twips give 6.5 and so 6.
int px(double t) { return static_cast<int>(std::nearbyint(t / TwipsPerPixel)); }
double twips(double pixels) { return pixels * TwipsPerPixel; }

void place(QWidget *w, const TwipsRect &r)
{
    // Each value is rounded on its own, so the right edge can land a pixel away from the rounded
    // sum of left and width.
    w->setGeometry(px(r.left), px(r.top), px(r.width), px(r.height));
}

// A fixed size also keeps the user from resizing the window.
void sizeWindow(QWidget *w, int width, int height) { w->setFixedSize(px(width), px(height)); }

QPoint centredPlace(const QRect &area, const QSize &size)
{
    // A window larger than the screen's free area opens at its top-left, never off-screen.
    const QPoint centred = area.center() - QPoint(size.width() / 2, size.height() / 2);
    // With an area 1920 wide from x 0 and a window 2000 wide, the centred x is 960 - 1000 = -40,
    // raised to 0.
    return {std::max(centred.x(), area.left()), std::max(centred.y(), area.top())};
}

void centreOnScreen(QWidget *w)
{
    // This uses the primary screen, not the screen the window is on.
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    w->move(centredPlace(screen->availableGeometry(), w->frameGeometry().size()));
}

void placeBeside(QWidget *w, const QWidget *other)
{
    const QScreen *screen = other->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect beside = other->frameGeometry();
    const QSize size = w->frameGeometry().size();
    // The gap is px(120), 8 pixels; right() + 1 is the first pixel past the other window's frame.
    int x = beside.right() + 1 + px(120);
    if (x + size.width() > area.right() + 1)
        x = beside.left() - px(120) - size.width();
    // The max keeps the upper bound at or above the lower one when the window is wider than the
    // area, as std::clamp requires.
    x = std::clamp(x, area.left(), std::max(area.left(), area.right() + 1 - size.width()));
    const int y = std::clamp(beside.top(), area.top(),
                             std::max(area.top(), area.bottom() + 1 - size.height()));
    w->move(x, y);
}

namespace Palette {
// The system window colour is read from the Base role, the colour behind edit text, not from the
// Window role.
QColor systemWindow() { return QApplication::palette().color(QPalette::Base); }
QColor systemWindowText() { return QApplication::palette().color(QPalette::Text); }
QColor systemButtonFace() { return QApplication::palette().color(QPalette::Button); }
} // namespace Palette

QFont designFont(const QString &family, double points, int style)
{
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(style & Bold);
    font.setItalic(style & Italic);
    font.setUnderline(style & Underline);
    return font;
}

QFont dialogFont() { return designFont(QStringLiteral("Arial"), 8.25); }

void substituteDesignFonts()
{
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial Narrow"),
                              QStringLiteral("Liberation Sans Narrow"));
    QFont::insertSubstitution(QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"));
}

void setBackground(QWidget *w, const QColor &colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    // Setting Base as well colours edit boxes, which fill with Base rather than Window.
    p.setColor(QPalette::Base, colour);
    w->setPalette(p);
    // Without this, a child widget's Window colour is never painted.
    w->setAutoFillBackground(true);
}

void setTextColour(QWidget *w, const QColor &colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::Text, colour);
    w->setPalette(p);
}

void setVisibleEditBorder(QWidget *box)
{
    // The style darkens this colour by 140 % for the border: grey 160 gives a border of 114, over
    // 3:1 against the light grey. The box itself is filled with its base colour, so nothing else
    // of it changes.
    QPalette p = box->palette();
    p.setColor(QPalette::Window, QColor(160, 160, 160));
    box->setPalette(p);
}

void setHandCursor(QWidget *w, bool on)
{
    // Unsetting lets the widget show its parent's cursor again.
    if (on)
        w->setCursor(Qt::PointingHandCursor);
    else
        w->unsetCursor();
}

void styleButtonLabel(QLabel *label, const QString &toolTip)
{
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setLineWidth(1);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(designFont(QStringLiteral("Arial"), 9.75));
    setBackground(label, Palette::systemWindow());
    setTextColour(label, Palette::systemWindowText());
    label->setToolTip(toolTip);
}

void styleCommandLabel(QLabel *label)
{
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setFont(designFont(QStringLiteral("Arial"), 9.75, Bold));
    // No background is set, so the label stays transparent over its strip.
    setTextColour(label, Palette::White);
}

void styleChoiceLabel(QLabel *label)
{
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setLineWidth(1);
    label->setFont(designFont(QStringLiteral("Arial"), 8.25));
    setBackground(label, Palette::Silver);
    setTextColour(label, Palette::systemWindowText());
    // A choice label starts hidden, and something else must show it.
    label->hide();
}

void styleFrameLabel(QLabel *label)
{
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setLineWidth(1);
}

} // namespace shell
