// The plot's points for people: the table a screen reader walks, the cursor's words, the files.
#include "catalogue/plot_panel.h"

#include "catalogue/solve_settings.h"
#include "shell/plot_view.h"
#include "solve/result_text.h"

#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSvgGenerator>
#include <QTableWidget>

#include <algorithm>

namespace catalogue {

namespace {

// Puts the plot's data into words, files and print. showTable fills the shared table from
// m_result, with m_roots and m_rootsAt as an optional first row, and describe answers the view's
// per-point questions from the same sweep. saveTo paints PNG or SVG through the view's paintPlot
// at the view's on-screen size, or writes CSV of whichever view is showing, chosen by
// m_differenceShown. chooseFile only picks a path before handing it to saveTo. print either asks
// the installed print seam or runs a dialog, then printTo scales the same painting onto the page.
// The seam is a function-local static that setPrintSeam replaces, so a caller can decide about
// printing without any dialog.
PrintSeam &printSeam()
{
    static PrintSeam seam;
    return seam;
}

} // namespace

// A seam that tests false brings the print dialog back, since print checks the seam before using
// it.
void setPrintSeam(PrintSeam seam) { printSeam() = std::move(seam); }

// The points as a table a screen reader can walk: the solution as the rows stand first, then
// every point across, one column per curve.
void PlotPanel::showTable()
{
    const int digits = significantDigits();
    const auto number = [digits](double v) { return solve::readableNumber(v, digits); };
    // There is at least one value column even when the sweep has none, so the table keeps a
    // heading beside the across column.
    const int columns = std::max(1, m_result.columnCount());
    // The "Solution" row exists only when there are roots, and first shifts every point row down
    // by it.
    const int first = m_roots.empty() ? 0 : 1;
    m_table->clear();
    m_table->setColumnCount(columns + 1);
    m_table->setRowCount(first + m_result.pointCount());
    const auto heading = [](const QString &name, const solve::Unit &unit) {
        return unit.text.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(name, unit.text);
    };
    QStringList headings{heading(m_result.across, m_result.acrossUnit)};
    for (int c = 0; c < columns; ++c)
        headings << heading(m_result.unknown, m_result.unknownUnit);
    m_table->setHorizontalHeaderLabels(headings);
    QStringList rows;
    const auto put = [this](int row, int column, const QString &text) {
        m_table->setItem(row, column, new QTableWidgetItem(text));
    };
    if (first) {
        rows << QStringLiteral("Solution");
        put(0, 0, number(m_result.acrossUnit.fromSi(m_rootsAt)));
        // Roots beyond the column count are dropped: 3 roots and 2 columns fill only the first two
        // cells.
        for (std::size_t r = 0; r < m_roots.size() && static_cast<int>(r) < columns; ++r)
            put(0, static_cast<int>(r) + 1, number(m_result.unknownUnit.fromSi(m_roots[r])));
    }
    for (int i = 0; i < m_result.pointCount(); ++i) {
        rows << QString::number(i + 1);
        put(first + i, 0,
            number(m_result.acrossUnit.fromSi(m_result.xs[static_cast<std::size_t>(i)])));
        // The loop runs over columnCount, not columns, so the forced single column stays empty
        // when the sweep has none.
        for (int c = 0; c < m_result.columnCount(); ++c)
            put(first + i, c + 1,
                m_result.hasValue(c, i) ? number(m_result.unknownUnit.fromSi(m_result.value(c, i)))
                                        : QString());
    }
    m_table->setVerticalHeaderLabels(rows);
}

QString PlotPanel::describe(int point, int column) const
{
    const int digits = significantDigits();
    const auto &units = solve::Units::shared();
    const QString x = QStringLiteral("%1 = %2").arg(
        m_result.across, solve::readableQuantity(m_result.xs[static_cast<std::size_t>(point)],
                                                 m_result.acrossUnit, digits, units));
    // A negative column or a missing value ends the text with "no solution" instead of a quantity.
    if (column < 0 || !m_result.hasValue(column, point))
        return x + QStringLiteral(": no solution");
    return x + QStringLiteral(", %1 = %2")
                   .arg(m_result.unknown.isEmpty() ? QStringLiteral("value") : m_result.unknown,
                        solve::readableQuantity(m_result.value(column, point), m_result.unknownUnit,
                                                digits, units));
}

bool PlotPanel::saveTo(const QString &path, Format format)
{
    bool written = false;
    // Every format paints at the view's current on-screen size, so the file matches what is shown.
    const QSize size = m_view->size();
    if (format == Format::Png) {
        QImage image(size, QImage::Format_ARGB32);
        QPainter painter(&image);
        m_view->paintPlot(painter, size);
        // The painter is ended before saving, so all painting has reached the image.
        painter.end();
        written = image.save(path, "PNG");
    } else if (format == Format::Svg) {
        QSvgGenerator svg;
        svg.setFileName(path);
        svg.setSize(size);
        // The view box equals the size, so SVG coordinates are the view's pixels.
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(windowTitle());
        QPainter painter;
        if (painter.begin(&svg)) {
            m_view->paintPlot(painter, size);
            // Success is the result of ending the painter; if begin fails, written stays false.
            written = painter.end();
        }
    } else {
        QFile file(path);
        // Every step must succeed: opening with truncation, a non-negative write count, then
        // flush. The CSV is of the difference when that view is showing, otherwise of the sweep.
        written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                  file.write((m_differenceShown ? solve::differenceCsv(m_difference)
                                                : solve::sweepCsv(m_result))
                                 .toUtf8()) >= 0 &&
                  file.flush();
    }
    if (!written)
        showMessage(
            QStringLiteral("%1 could not be written: check the folder and the name.").arg(path));
    return written;
}

void PlotPanel::chooseFile(Format format)
{
    // Both arrays are indexed by the Format's value, so their order follows the Format's.
    static const char *const Filters[] = {"PNG pictures (*.png)", "SVG pictures (*.svg)",
                                          "CSV tables (*.csv)"};
    static const char *const Endings[] = {".png", ".svg", ".csv"};
    const auto i = static_cast<std::size_t>(format);
    // The default name is unknown + "-difference" in the difference view, "plot" with no unknown,
    // and otherwise the unknown and the across name, as in "v-t".
    const QString name = m_differenceShown ? m_difference.unknown + QStringLiteral("-difference")
                         : m_result.unknown.isEmpty() ? QStringLiteral("plot")
                                                      : m_result.unknown + u'-' + m_result.across;
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save the plot"),
                                                      name + QLatin1StringView(Endings[i]),
                                                      QLatin1StringView(Filters[i]));
    // An empty path means the dialog was cancelled, so nothing is written.
    if (!path.isEmpty())
        saveTo(path, format);
}

void PlotPanel::print()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(windowTitle());
    // An installed seam is asked instead of the dialog, and its answer says whether to print.
    const bool chosen = printSeam() ? printSeam()(printer) : [&] {
        QPrintDialog dialog(&printer, this);
        dialog.setWindowTitle(QStringLiteral("Print the plot"));
        return dialog.exec() == QDialog::Accepted;
    }();
    // Nothing is printed unless chosen; a failed print shows a message, while a cancel stays
    // silent.
    if (chosen && !printTo(printer))
        showMessage(QStringLiteral("The plot could not be printed: check the printer."));
}

// The plot as the screen shows it, scaled to fill the page's printable area without changing its
// shape.
bool PlotPanel::printTo(QPrinter &printer)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QSize size = m_view->size();
    const QRect page = painter.viewport();
    // The smaller ratio keeps the shape: a 800×600 view on a 8000×9000 page gives ratios 10 and
    // 15, so scale 10 and a 8000×6000 picture at the page's top-left.
    const double scale =
        std::min(page.width() / double(size.width()), page.height() / double(size.height()));
    const QSize drawn(qRound(size.width() * scale), qRound(size.height() * scale));
    painter.setViewport(QRect(page.topLeft(), drawn));
    // The window is in view pixels, so paintPlot draws with the same coordinates as on screen.
    painter.setWindow(QRect(QPoint(0, 0), size));
    m_view->paintPlot(painter, size);
    return painter.end();
}

} // namespace catalogue
