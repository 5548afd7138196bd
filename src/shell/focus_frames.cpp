#include "shell/focus_frames.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>

#include <algorithm>
#include <cmath>

namespace shell {

namespace {

double luminance(const QColor &c)
{
    const auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The focus colour where it stands out from the box at 3:1 or more, else the text colour.
QColor focusColour(const QPalette &palette)
{
    const QColor highlight = palette.color(QPalette::Highlight).darker(125);
    const QColor base = palette.color(QPalette::Base);
    return contrast(highlight, base) >= 3.0 ? highlight : palette.color(QPalette::Text);
}

class FocusFrameStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        if (element == PE_FrameFocusRect) {
            drawFocusRect(option, widget, painter);
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        const bool boxFrame =
            element == PE_FrameLineEdit ||
            (element == PE_Frame && qobject_cast<const QAbstractScrollArea *>(widget));
        if (boxFrame && focused(option))
            drawBoxFocus(option->rect, option->palette, painter);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget) const override
    {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        if (control == CC_ComboBox && focused(option))
            drawBoxFocus(option->rect, option->palette, painter);
    }

private:
    static bool focused(const QStyleOption *option)
    {
        return (option->state & State_HasFocus) && (option->state & State_Enabled);
    }

    // The border in the text colour, which stands out from the grey border it replaces, and a
    // line of the focus colour inside it where the box leaves room (the contents of a list or a
    // multi-line box cover it).
    static void drawBoxFocus(const QRect &rect, const QPalette &palette, QPainter *painter)
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(palette.color(QPalette::Text), 1));
        painter->drawRect(rect.adjusted(0, 0, -1, -1));
        painter->setPen(QPen(focusColour(palette), 1));
        painter->drawRect(rect.adjusted(1, 1, -2, -2));
        painter->restore();
    }

    // A dotted line round words, in whichever of the text colour or its opposite stands out
    // more from what is behind it. A mark without words takes a solid line round the whole
    // control: round the small mark alone, a dotted one would be lost in the mark's outline.
    static void drawFocusRect(const QStyleOption *option, const QWidget *widget, QPainter *painter)
    {
        const auto *button = qobject_cast<const QAbstractButton *>(widget);
        const bool bareMark = button && button->text().isEmpty() && button->icon().isNull();
        const QRect rect = bareMark ? widget->rect() : option->rect;
        const auto *frame = qstyleoption_cast<const QStyleOptionFocusRect *>(option);
        const QColor behind = frame && frame->backgroundColor.isValid()
                                  ? frame->backgroundColor
                                  : option->palette.color(QPalette::Window);
        const QColor text = option->palette.color(QPalette::WindowText);
        const QColor opposite = luminance(text) < 0.5 ? QColor(Qt::white) : QColor(Qt::black);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setClipping(false);
        painter->setPen(QPen(contrast(text, behind) >= contrast(opposite, behind) ? text : opposite,
                             1, bareMark ? Qt::SolidLine : Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }
};

} // namespace

void installFocusFrames()
{
    if (dynamic_cast<FocusFrameStyle *>(QApplication::style()))
        return;
    // Over the style the program would draw with anyway: the desktop's, or the one the user chose.
    QApplication::setStyle(new FocusFrameStyle(QApplication::style()));
}

} // namespace shell
