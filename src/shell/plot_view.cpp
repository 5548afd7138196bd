/*
 * Draws one or more curves of values against a shared list of across values, and lets the user
 * zoom, pan and move a cursor along them. m_view holds the visible range in axis coordinates,
 * which are log10 of the value on a logarithmic axis. toPixel maps those coordinates into the plot
 * area. paintPlot draws the axes, then the curves, marks and cursor clipped to the plot area; it
 * takes a size so it can also draw onto other devices. Mouse and key handlers change m_view or the
 * cursor and repaint; a click or Enter on a value emits pointChosen.
 */
#include "shell/plot_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <cmath>

namespace shell {

namespace {

// Each wheel notch or minus key multiplies the visible span by 1.25; the plus keys multiply it by
// 1/1.25, which is 0.8.
constexpr double ZoomStep = 1.25;
// Shift with an arrow moves the view by a tenth of its width or height.
constexpr double PanStep = 0.1;
constexpr double Padding = 0.05; // of the values' span, above and below the curves
constexpr int DragDistance = 4;  // pixels a press moves before it is a drag
constexpr int MarkRadius = 5;
constexpr int PointRadius = 3;
constexpr qreal CurveWidth = 2;
constexpr double FarOutside = 1e5; // pixels: beyond this a point is drawn here, as QPainter can

// Without a ticker of its own: five evenly spaced ticks, plain numbers.
PlotTicks plainTicks(double low, double high, bool)
{
    // The log flag is ignored, so the ticks are evenly spaced in value: low 0 and high 2 give 0,
    // 0.5, 1, 1.5 and 2.
    PlotTicks t;
    for (int i = 0; i <= 4; ++i) {
        const double v = low + (high - low) * i / 4;
        t.at.push_back(v);
        t.labels << QString::number(v, 'g', 4);
    }
    return t;
}

double clampPixel(double v) { return std::clamp(v, -FarOutside, FarOutside); }

} // namespace

// Strong focus takes the arrow keys; mouse tracking sends moves with no button held, which move
// the cursor. The view may be opaque because paintPlot fills its whole rectangle.
PlotView::PlotView(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setMinimumSize(240, 160);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QColor PlotView::curveColour(int column)
{
    // Told apart by people who see red and green alike as well.
    static const std::array<QColor, 6> Colours{QColor(0, 90, 181),  QColor(220, 50, 32),
                                               QColor(0, 140, 90),  QColor(150, 60, 160),
                                               QColor(200, 120, 0), QColor(80, 80, 80)};
    // The colours repeat every six columns: column 7 takes the second colour.
    return Colours[static_cast<std::size_t>(column) % Colours.size()];
}

void PlotView::setData(PlotData data)
{
    // The old cursor's indices may not fit the new data, so the cursor is cleared and the view
    // fitted again.
    m_data = std::move(data);
    m_cursorPoint = m_cursorColumn = -1;
    resetView();
}

void PlotView::setMarks(std::vector<QPointF> marks)
{
    // Only the marks change; the view and the cursor stay.
    m_data.marks = std::move(marks);
    update();
}

void PlotView::setTickers(PlotTicker x, PlotTicker y)
{
    m_xTicker = std::move(x);
    m_yTicker = std::move(y);
    update();
}

void PlotView::setLogarithmic(bool x, bool y)
{
    m_xLog = x;
    m_yLog = y;
    // The view's coordinates change meaning with the scale, so the view is fitted again.
    resetView();
}

// On a log axis, 0 gives -infinity and a negative value gives NaN, so drawable rejects such
// points.
double PlotView::axisX(double x) const { return m_xLog ? std::log10(x) : x; }

double PlotView::axisY(double y) const { return m_yLog ? std::log10(y) : y; }

bool PlotView::drawable(double x, double y) const
{
    return std::isfinite(axisX(x)) && std::isfinite(axisY(y));
}

void PlotView::resetView()
{
    // Bounds are taken over finite points only; a y value counts only where its x value is
    // drawable too.
    double x0 = HUGE_VAL, x1 = -HUGE_VAL, y0 = HUGE_VAL, y1 = -HUGE_VAL;
    for (std::size_t i = 0; i < m_data.xs.size(); ++i) {
        if (std::isfinite(axisX(m_data.xs[i]))) {
            x0 = std::min(x0, axisX(m_data.xs[i]));
            x1 = std::max(x1, axisX(m_data.xs[i]));
        }
        for (const auto &column : m_data.columns)
            if (drawable(m_data.xs[i], column[i])) {
                y0 = std::min(y0, axisY(column[i]));
                y1 = std::max(y1, axisY(column[i]));
            }
    }
    // No points at all give 0 to 1; a single value such as 5 gives 4.5 to 5.5, and 0 gives -1 to
    // 1.
    const auto settle = [](double &low, double &high) {
        if (!(low <= high)) {
            low = 0;
            high = 1;
        } else if (low == high) {
            const double pad = low == 0 ? 1 : std::abs(low) / 10;
            low -= pad;
            high += pad;
        }
    };
    settle(x0, x1);
    settle(y0, y1);
    // Only y is padded: data from 0 to 10 shows from -0.5 to 10.5. top is the lowest value, and
    // toPixel turns it upside down.
    const double pad = (y1 - y0) * Padding;
    m_view = QRectF(QPointF(x0, y0 - pad), QPointF(x1, y1 + pad));
    update();
}

void PlotView::zoom(double factor) { zoomAround(factor, m_view.center()); }

void PlotView::zoomAround(double factor, QPointF centre)
{
    // The centre keeps its place: a view from 0 to 10, centre 2 and factor 0.8 give 0.4 to 8.4.
    const double left = centre.x() - (centre.x() - m_view.left()) * factor;
    const double right = centre.x() + (m_view.right() - centre.x()) * factor;
    const double top = centre.y() - (centre.y() - m_view.top()) * factor;
    const double bottom = centre.y() + (m_view.bottom() - centre.y()) * factor;
    // A span that would become zero, negative or infinite leaves the view as it was, but the
    // widget still repaints.
    if (right - left > 0 && bottom - top > 0 && std::isfinite(right - left) &&
        std::isfinite(bottom - top))
        m_view = QRectF(QPointF(left, top), QPointF(right, bottom));
    update();
}

void PlotView::pan(double xFraction, double yFraction)
{
    // Fractions of the current span; positive x shows larger values.
    m_view.translate(m_view.width() * xFraction, m_view.height() * yFraction);
    update();
}

QRect PlotView::plotArea(const QSize &size) const
{
    const QFontMetrics fm(font());
    // The left margin fits a label as wide as "−0000.00" plus a line's height; the top margin
    // holds the y caption and the cursor text, and the bottom holds the tick labels and x caption.
    const int left = fm.horizontalAdvance(QStringLiteral("−0000.00")) + fm.height();
    const int top = fm.height() * 2 + fm.height() / 2;
    const int bottom = fm.height() * 3;
    const int right = fm.height();
    // At least one pixel each way, so the mouse handlers' divisions by the area's size stay
    // finite.
    return QRect(left, top, std::max(1, size.width() - left - right),
                 std::max(1, size.height() - top - bottom));
}

QPointF PlotView::toPixel(double x, double y, const QSize &size) const
{
    return toPixel(x, y, QRectF(plotArea(size)));
}

// The same in a plot area already worked out: a curve's every point would measure the axes'
// text again.
QPointF PlotView::toPixel(double x, double y, const QRectF &area) const
{
    // View left maps to area left and view top to area bottom: with a view from 0 to 10 and an
    // area from pixel 50, 200 wide, x 5 lands at 150.
    const double px = area.left() + (axisX(x) - m_view.left()) / m_view.width() * area.width();
    const double py = area.bottom() - (axisY(y) - m_view.top()) / m_view.height() * area.height();
    return QPointF(clampPixel(px), clampPixel(py));
}

void PlotView::setCursor(int point, int column)
{
    const int count = static_cast<int>(m_data.xs.size());
    // A negative point or empty data clears the cursor; a point past the end is moved to the last
    // one. The column is not checked here.
    m_cursorPoint = count == 0 || point < 0 ? -1 : std::clamp(point, 0, count - 1);
    m_cursorColumn = column;
    // The accessible description gives the cursor's text to readers that cannot see the plot.
    if (m_cursorPoint >= 0 && m_data.describe)
        setAccessibleDescription(m_data.describe(m_cursorPoint, m_cursorColumn));
    update();
}

void PlotView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintPlot(painter, size());
    // The dotted focus frame is drawn over the plot, so paintPlot stays free of it for printing.
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void PlotView::paintPlot(QPainter &painter, const QSize &size) const
{
    // Save and restore leave the caller's painter as it was.
    painter.save();
    // In pixels, so that a printer or an SVG file draws the text as the screen does.
    QFont shown = font();
    shown.setPixelSize(QFontInfo(font()).pixelSize());
    painter.setFont(shown);
    painter.fillRect(QRect(QPoint(0, 0), size), palette().color(QPalette::Base));
    const QRect area = plotArea(size);
    // Axes are drawn before clipping, because their labels lie outside the plot area; the curves
    // and cursor are then clipped to it.
    paintAxes(painter, area, size);
    painter.setClipRect(area);
    painter.setRenderHint(QPainter::Antialiasing);
    paintCurves(painter, area, size);
    paintCursor(painter, area, size);
    painter.restore();
}

void PlotView::paintAxes(QPainter &painter, const QRect &area, const QSize &size) const
{
    // Tickers take and return values, not log10 coordinates, so the view's edges are turned back
    // into values; toPixel applies the log again.
    const auto value = [](double a, bool log) { return log ? std::pow(10.0, a) : a; };
    const PlotTicker fallback = plainTicks;
    const PlotTicks xt = (m_xTicker ? m_xTicker : fallback)(value(m_view.left(), m_xLog),
                                                            value(m_view.right(), m_xLog), m_xLog);
    const PlotTicks yt = (m_yTicker ? m_yTicker : fallback)(value(m_view.top(), m_yLog),
                                                            value(m_view.bottom(), m_yLog), m_yLog);
    const QFontMetrics fm(painter.font());
    const QColor text = palette().color(QPalette::Text);
    const QColor grid = palette().color(QPalette::Mid).lighter(130);

    for (std::size_t i = 0; i < xt.at.size(); ++i) {
        // Only the x pixel is used; the y given is the view's bottom value, which maps to a finite
        // pixel.
        const double px = toPixel(xt.at[i], value(m_view.top(), m_yLog), size).x();
        painter.setPen(grid);
        painter.drawLine(QPointF(px, area.top()), QPointF(px, area.bottom()));
        painter.setPen(text);
        const QString label = i < static_cast<std::size_t>(xt.labels.size())
                                  ? xt.labels[static_cast<qsizetype>(i)]
                                  : QString();
        // Each label gets a box 120 pixels wide, centred on its tick; a tick with no label gets an
        // empty text.
        painter.drawText(QRectF(px - 60, area.bottom() + 4, 120, fm.height()),
                         Qt::AlignHCenter | Qt::AlignTop, label);
    }
    for (std::size_t i = 0; i < yt.at.size(); ++i) {
        const double py = toPixel(value(m_view.left(), m_xLog), yt.at[i], size).y();
        painter.setPen(grid);
        painter.drawLine(QPointF(area.left(), py), QPointF(area.right(), py));
        painter.setPen(text);
        const QString label = i < static_cast<std::size_t>(yt.labels.size())
                                  ? yt.labels[static_cast<qsizetype>(i)]
                                  : QString();
        // Right-aligned, ending 6 pixels left of the plot area.
        painter.drawText(QRectF(0, py - fm.height() / 2.0, area.left() - 6, fm.height()),
                         Qt::AlignRight | Qt::AlignVCenter, label);
    }
    painter.setPen(text);
    painter.drawRect(area);
    // A name with a unit reads "v (m/s)"; with no unit, the name stands alone.
    const auto caption = [](const QString &name, const QString &unit) {
        return unit.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(name, unit);
    };
    painter.drawText(
        QRectF(area.left(), area.bottom() + 4 + fm.height(), area.width(), fm.height() * 1.5),
        Qt::AlignHCenter | Qt::AlignVCenter, caption(m_data.xName, xt.unitText));
    // The y caption sits above the area at the left; the cursor text shares that row at the right.
    painter.drawText(QRectF(4, area.top() - fm.height() * 1.3, size.width() / 2.0, fm.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, caption(m_data.yName, yt.unitText));
}

void PlotView::paintCurves(QPainter &painter, const QRect &area, const QSize &size) const
{
    // Only on a linear y axis and only when 0 lies in view. The x value 1 is finite on either
    // scale, and only y is used.
    if (m_data.zeroLine && !m_yLog && m_view.top() <= 0 && m_view.bottom() >= 0) {
        const double py = toPixel(1, 0, size).y();
        painter.setPen(QPen(palette().color(QPalette::Text), 1));
        painter.drawLine(QPointF(area.left(), py), QPointF(area.right(), py));
    }
    for (std::size_t c = 0; c < m_data.columns.size(); ++c) {
        const auto &ys = m_data.columns[c];
        // The segment into point i is drawn when its flag in joined is set and both ends are
        // drawable. Indexing assumes joined has an entry for each column and xs is at least as
        // long as each column.
        const auto joinedAt = [&](std::size_t i) {
            return i < ys.size() && i < m_data.joined[c].size() && m_data.joined[c][i] &&
                   drawable(m_data.xs[i], ys[i]) && drawable(m_data.xs[i - 1], ys[i - 1]);
        };
        QPainterPath path;
        std::vector<QPointF> lone;
        // With flags true at 1 and false at 2 and 3, points 0 and 1 form a line and points 2 and 3
        // are drawn as lone dots.
        for (std::size_t i = 0; i < ys.size(); ++i) {
            if (!drawable(m_data.xs[i], ys[i]))
                continue;
            const QPointF p = toPixel(m_data.xs[i], ys[i], QRectF(area));
            const bool fromBefore = i > 0 && joinedAt(i);
            if (fromBefore)
                path.lineTo(p);
            else
                path.moveTo(p);
            if (!fromBefore && !joinedAt(i + 1))
                lone.push_back(p);
        }
        const QColor colour = curveColour(static_cast<int>(c));
        painter.setPen(QPen(colour, CurveWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
        painter.setBrush(colour);
        for (const QPointF &p : lone)
            painter.drawEllipse(p, PointRadius, PointRadius);
    }
    // Marks go on top of the curves and stay inside the clip.
    paintMarks(painter, size);
}

void PlotView::paintMarks(QPainter &painter, const QSize &size) const
{
    const QColor text = palette().color(QPalette::Text);
    // As dots: filled in the text colour with an outline in the background colour. Otherwise: a
    // hollow ring in the text colour.
    painter.setPen(QPen(m_data.marksAsDots ? palette().color(QPalette::Base) : text,
                        m_data.marksAsDots ? 1 : CurveWidth));
    painter.setBrush(m_data.marksAsDots ? QBrush(text) : QBrush(Qt::NoBrush));
    for (const QPointF &mark : m_data.marks)
        if (drawable(mark.x(), mark.y()))
            painter.drawEllipse(toPixel(mark.x(), mark.y(), size), MarkRadius, MarkRadius);
}

void PlotView::paintCursor(QPainter &painter, const QRect &area, const QSize &size) const
{
    // Guards against an index left over from larger data.
    if (m_cursorPoint < 0 || m_cursorPoint >= static_cast<int>(m_data.xs.size()))
        return;
    const auto p = static_cast<std::size_t>(m_cursorPoint);
    const double x = m_data.xs[p];
    // y 1 is finite on a linear or log axis; only the x pixel is used.
    const QPointF top = toPixel(x, 1, size);
    painter.setPen(QPen(palette().color(QPalette::Text), 1, Qt::DashLine));
    painter.drawLine(QPointF(top.x(), area.top()), QPointF(top.x(), area.bottom()));
    const bool onCurve = m_cursorColumn >= 0 &&
                         m_cursorColumn < static_cast<int>(m_data.columns.size()) &&
                         drawable(x, m_data.columns[static_cast<std::size_t>(m_cursorColumn)][p]);
    if (onCurve) {
        const QPointF at =
            toPixel(x, m_data.columns[static_cast<std::size_t>(m_cursorColumn)][p], size);
        painter.setPen(QPen(curveColour(m_cursorColumn), CurveWidth));
        painter.drawEllipse(at, MarkRadius + 1, MarkRadius + 1);
    }
    if (!m_data.describe)
        return;
    // The text lies above the plot area, outside the clip.
    painter.setClipping(false);
    const QFontMetrics fm(painter.font());
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(QRectF(area.left(), area.top() - fm.height() * 1.3, area.width(), fm.height()),
                     Qt::AlignRight | Qt::AlignVCenter,
                     m_data.describe(m_cursorPoint, onCurve ? m_cursorColumn : -1));
}

void PlotView::wheelEvent(QWheelEvent *event)
{
    // 120 units make one notch; scrolling up gives 1 notch and a factor of 0.8, which zooms in.
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0)
        return;
    const QRectF area = plotArea(size());
    const QPointF at = event->position();
    // The inverse of toPixel: the view coordinate under the mouse, so zooming keeps that spot
    // still.
    const QPointF centre(m_view.left() + (at.x() - area.left()) / area.width() * m_view.width(),
                         m_view.top() + (area.bottom() - at.y()) / area.height() * m_view.height());
    zoomAround(std::pow(ZoomStep, -notches), centre);
    event->accept();
}

void PlotView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    setFocus(Qt::MouseFocusReason);
    // The start point and view are kept so that a drag is worked out from them, not step by step.
    m_pressed = event->position();
    m_pressedView = m_view;
    m_dragged = false;
}

void PlotView::mouseMoveEvent(QMouseEvent *event)
{
    // Hovering with no button held moves the cursor.
    if (!(event->buttons() & Qt::LeftButton)) {
        cursorToMouse(event->position());
        return;
    }
    const QPointF moved = event->position() - m_pressed;
    // Once the press has moved 4 pixels (Manhattan distance) it is a drag until the next press,
    // even if the mouse comes back.
    if (moved.manhattanLength() >= DragDistance)
        m_dragged = true;
    if (!m_dragged)
        return;
    const QRectF area = plotArea(size());
    // The view moves against the mouse in x; y has no minus because pixel y grows downwards.
    m_view = m_pressedView.translated(-moved.x() / area.width() * m_pressedView.width(),
                                      moved.y() / area.height() * m_pressedView.height());
    update();
}

void PlotView::mouseReleaseEvent(QMouseEvent *event)
{
    // A release that ends a drag does not also pick a point.
    if (event->button() != Qt::LeftButton || m_dragged)
        return;
    cursorToMouse(event->position());
    if (m_cursorPoint >= 0 && m_cursorColumn >= 0)
        emit pointChosen(m_cursorPoint, m_cursorColumn);
}

// The point whose across value is nearest the mouse, on the curve nearest it there.
void PlotView::cursorToMouse(const QPointF &position)
{
    int best = -1, column = -1;
    double distance = HUGE_VAL;
    for (std::size_t i = 0; i < m_data.xs.size(); ++i) {
        if (!std::isfinite(axisX(m_data.xs[i])))
            continue;
        // y 1 only gives a finite pixel; horizontal distance alone picks the point.
        const double d = std::abs(toPixel(m_data.xs[i], 1, size()).x() - position.x());
        if (d < distance) {
            distance = d;
            best = static_cast<int>(i);
        }
    }
    if (best < 0)
        return;
    distance = HUGE_VAL;
    for (std::size_t c = 0; c < m_data.columns.size(); ++c) {
        const double y = m_data.columns[c][static_cast<std::size_t>(best)];
        if (!drawable(m_data.xs[static_cast<std::size_t>(best)], y))
            continue;
        const double d = std::abs(
            toPixel(m_data.xs[static_cast<std::size_t>(best)], y, size()).y() - position.y());
        if (d < distance) {
            distance = d;
            column = static_cast<int>(c);
        }
    }
    setCursor(best, column);
}

bool PlotView::hasValue(int point, int column) const
{
    // In range and not NaN; an infinite value still counts.
    return point >= 0 && column >= 0 && column < static_cast<int>(m_data.columns.size()) &&
           point < static_cast<int>(m_data.xs.size()) &&
           !std::isnan(
               m_data.columns[static_cast<std::size_t>(column)][static_cast<std::size_t>(point)]);
}

void PlotView::stepCursor(int step)
{
    const int count = static_cast<int>(m_data.xs.size());
    if (count == 0)
        return;
    // With no cursor, Right starts at the first point and Left at the last; the cursor stops at
    // either end.
    const int point = m_cursorPoint < 0 ? (step > 0 ? 0 : count - 1)
                                        : std::clamp(m_cursorPoint + step, 0, count - 1);
    int column = m_cursorColumn;
    // The column is kept if it has a value at the new point; otherwise the lowest-numbered column
    // with one is taken, or -1 if none has.
    if (!hasValue(point, column)) {
        column = -1;
        for (int c = 0; c < static_cast<int>(m_data.columns.size()) && column < 0; ++c)
            if (hasValue(point, c))
                column = c;
    }
    setCursor(point, column);
}

// To the next curve above (or below) at the cursor's point.
void PlotView::stepColumn(int step)
{
    // With no cursor, any Up or Down places it on the first point.
    if (m_cursorPoint < 0)
        return stepCursor(1);
    const auto p = static_cast<std::size_t>(m_cursorPoint);
    // With no current value, stepping up starts from -infinity, so it goes to the lowest curve.
    const double now = hasValue(m_cursorPoint, m_cursorColumn)
                           ? m_data.columns[static_cast<std::size_t>(m_cursorColumn)][p]
                           : (step > 0 ? -HUGE_VAL : HUGE_VAL);
    int best = -1;
    for (int c = 0; c < static_cast<int>(m_data.columns.size()); ++c) {
        if (!hasValue(m_cursorPoint, c))
            continue;
        const double y = m_data.columns[static_cast<std::size_t>(c)][p];
        const bool beyond = step > 0 ? y > now : y < now;
        const double bestY = best < 0 ? 0 : m_data.columns[static_cast<std::size_t>(best)][p];
        // The nearest value strictly beyond the current one: from 3, with values 7 and 5, stepping
        // up chooses 5. A curve with an equal value is skipped.
        if (beyond && (best < 0 || (step > 0 ? y < bestY : y > bestY)))
            best = c;
    }
    if (best >= 0)
        setCursor(m_cursorPoint, best);
}

void PlotView::keyPressEvent(QKeyEvent *event)
{
    // Without Shift, the arrows move the cursor (left and right) or change curves (up and down);
    // with Shift, they pan the view.
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        return zoom(1 / ZoomStep);
    case Qt::Key_Minus:
        return zoom(ZoomStep);
    case Qt::Key_Home:
        return resetView();
    case Qt::Key_Left:
        return shift ? pan(-PanStep, 0) : stepCursor(-1);
    case Qt::Key_Right:
        return shift ? pan(PanStep, 0) : stepCursor(1);
    case Qt::Key_Up:
        // Panning up shows larger values, because y values grow upwards.
        return shift ? pan(0, PanStep) : stepColumn(1);
    case Qt::Key_Down:
        return shift ? pan(0, -PanStep) : stepColumn(-1);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter does nothing unless the cursor is on a value.
        if (hasValue(m_cursorPoint, m_cursorColumn))
            emit pointChosen(m_cursorPoint, m_cursorColumn);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

} // namespace shell
