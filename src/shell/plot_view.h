#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

namespace shell {

// The ticks of one axis for a range of values: where, their labels, and the unit they are in.
struct PlotTicks
{
    std::vector<double> at;
    QStringList labels;
    QString unitText;
};
using PlotTicker = std::function<PlotTicks(double low, double high, bool logarithmic)>;

// What a plot shows: y against x, one column of y per curve (NaN where it has no value), a value
// drawn joined to the one before it in its column where `joined` says so; marked points (the
// solution as it stands, as rings; roots, as dots), the line y = 0 where it matters, and the
// text the cursor shows at a point of a column.
struct PlotData
{
    QString xName, yName;
    std::vector<double> xs;
    std::vector<std::vector<double>> columns;
    std::vector<std::vector<bool>> joined;
    std::vector<QPointF> marks;
    bool marksAsDots = false;
    bool zeroLine = false;
    std::function<QString(int point, int column)> describe;
};

// A plot of curves drawn with QPainter: axes with names, units, ticks and a grid, linear or
// logarithmic; the wheel and + / − zoom, a drag and Shift with the arrow keys pan, Home shows
// everything again. A cursor follows the mouse, or Left / Right along the curve and Up / Down
// from curve to curve, and shows both values; a click or Enter chooses its point.
class PlotView : public QWidget
{
    Q_OBJECT
public:
    explicit PlotView(QWidget *parent = nullptr);

    void setData(PlotData data);
    const PlotData &data() const { return m_data; }
    // The solution marked on the curves, without moving the view.
    void setMarks(std::vector<QPointF> marks);
    void setTickers(PlotTicker x, PlotTicker y);
    void setLogarithmic(bool x, bool y);
    bool xLogarithmic() const { return m_xLog; }
    bool yLogarithmic() const { return m_yLog; }

    // What is in view, in axis coordinates (log10 of the value on a logarithmic axis).
    QRectF view() const { return m_view; }
    void resetView();
    void zoom(double factor);
    void pan(double xFraction, double yFraction);

    int cursorPoint() const { return m_cursorPoint; }
    int cursorColumn() const { return m_cursorColumn; }
    void setCursor(int point, int column);

    // Where a value is drawn in a picture of this size; the plot's area in it.
    QPointF toPixel(double x, double y, const QSize &size) const;
    QRect plotArea(const QSize &size) const;
    // Draws the plot as shown into any paint device's painter (a picture, an SVG file).
    void paintPlot(QPainter &painter, const QSize &size) const;

    static QColor curveColour(int column);

signals:
    // A click or Enter on a point of a curve.
    void pointChosen(int point, int column);

protected:
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPointF toPixel(double x, double y, const QRectF &area) const;
    double axisX(double x) const;
    double axisY(double y) const;
    bool drawable(double x, double y) const;
    bool hasValue(int point, int column) const;
    void paintAxes(QPainter &painter, const QRect &area, const QSize &size) const;
    void paintCurves(QPainter &painter, const QRect &area, const QSize &size) const;
    void paintMarks(QPainter &painter, const QSize &size) const;
    void paintCursor(QPainter &painter, const QRect &area, const QSize &size) const;
    void zoomAround(double factor, QPointF centre);
    void cursorToMouse(const QPointF &position);
    void stepCursor(int step);
    void stepColumn(int step);

    PlotData m_data;
    PlotTicker m_xTicker, m_yTicker;
    bool m_xLog = false, m_yLog = false;
    QRectF m_view; // x from left() to right(), y from top() to bottom() (top the smaller)
    int m_cursorPoint = -1, m_cursorColumn = -1;
    QPointF m_pressed;
    QRectF m_pressedView;
    bool m_dragged = false;
};

} // namespace shell
