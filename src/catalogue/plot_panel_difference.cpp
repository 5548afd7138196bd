// The plot's second view: the two sides' difference against the unknown around its roots, each
// root a dot on the zero line, and the same as a table with the roots first.
#include "catalogue/plot_panel.h"

#include "catalogue/solve_settings.h"
#include "catalogue/solve_window.h"
#include "shell/plot_view.h"
#include "solve/result_text.h"
#include "solve/solve_error.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

#include <algorithm>

namespace catalogue {

namespace {

// Turns the solve request into a sampled difference and shows it three ways: the plot, the table
// and the words spoken for each point. computeDifference asks sampleDifference for the result and
// stores it in m_difference, then plotDifference and showDifferenceTable both read that member.
// describeDifference is handed to the view as a callback and also reads m_difference, so every
// view of it stays in step with the last computation. Values are kept in SI and converted through
// the result's units only when shown. This constant is the one name for the difference on the y
// axis, in the table headings and in the spoken text.
const QString Difference = QStringLiteral("left − right");

QString heading(const QString &name, const solve::Unit &unit)
{
    // With no unit text the name stands alone; name "x" with unit "m" gives "x (m)".
    return unit.text.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(name, unit.text);
}

} // namespace

void PlotPanel::showDifference(bool on)
{
    // Asking for the difference while its button is disabled is turned into turning it off, so
    // m_differenceShown never claims a view that cannot be had.
    if (on && !m_differenceButton->isEnabled())
        on = false;
    m_differenceShown = on;
    {
        // The blocker keeps the button from emitting signals while it is set to match, so setting
        // the check here cannot re-enter this method.
        const QSignalBlocker quiet(m_differenceButton);
        m_differenceButton->setChecked(on);
    }
    // The range across and the log switches belong to the curve across.
    for (QWidget *w :
         std::initializer_list<QWidget *>{m_across, m_from, m_to, m_logAcross, m_logValues})
        w->setEnabled(!on);
    // Clears any description left from the view that was showing before the switch.
    m_view->setAccessibleDescription(QString());
    restart();
}

// The difference as the rows stand, around the roots Solve finds there.
void PlotPanel::computeDifference()
{
    solve::SolveRequest request = m_solve->currentRequest();
    // When the request names no target, the unknown from the last run is kept, so a repeat plots
    // the same variable.
    if (request.target.isEmpty() && !m_unknown.isEmpty())
        request.target = m_unknown;
    try {
        m_difference = solve::sampleDifference(*m_solver, request, m_points->value());
    } catch (const solve::SolveError &e) {
        m_difference = {};
        m_view->setData({});
        m_table->clear();
        return showMessage(sentence(e.message()));
    }
    // Keeps the unknown the solver settled on, for the next request without a target.
    m_unknown = m_difference.unknown;
    plotDifference();
    showDifferenceTable();
    // Two roots give "The two sides' difference: 2 roots, marked where it is zero."; with no roots
    // the plot is centred on the guess instead.
    const auto roots = static_cast<int>(m_difference.roots.size());
    showMessage(roots == 0 ? QStringLiteral("The two sides' difference: no real solution, so it is "
                                            "shown around the guess.")
                           : QStringLiteral("The two sides' difference: %1 %2 where it is zero.")
                                 .arg(roots)
                                 .arg(roots == 1 ? QStringLiteral("root, marked")
                                                 : QStringLiteral("roots, marked")));
    emit finished();
}

void PlotPanel::plotDifference()
{
    const solve::DifferenceResult &d = m_difference;
    shell::PlotData plot;
    plot.xName = d.unknown;
    plot.yName = Difference;
    // Only the display unit changes here: xs and every column stay in SI inside m_difference.
    for (double x : d.xs)
        plot.xs.push_back(d.unknownUnit.fromSi(x));
    // There is one column per reading of "±", and each is converted point by point into the
    // difference's unit.
    for (const std::vector<double> &column : d.columns) {
        std::vector<double> shown;
        shown.reserve(column.size());
        for (double y : column)
            shown.push_back(d.differenceUnit.fromSi(y));
        plot.columns.push_back(std::move(shown));
    }
    plot.joined = d.joined;
    // Each root becomes a dot on the zero line, at y 0, in the unknown's display unit.
    for (double root : d.roots)
        plot.marks.emplace_back(d.unknownUnit.fromSi(root), 0.0);
    plot.marksAsDots = true;
    plot.zeroLine = true;
    // The callback captures this, not a copy, so it reads whatever m_difference holds when the
    // view asks.
    plot.describe = [this](int point, int column) { return describeDifference(point, column); };
    setUnitTicks(d.unknownUnit.text, d.differenceUnit.text);
    m_view->setData(std::move(plot));
    // Both axes stay linear, because the log switches are disabled while this view shows.
    m_view->setLogarithmic(false, false);
    m_view->setAccessibleName(
        QStringLiteral("The two sides' difference against %1, its roots marked").arg(d.unknown));
}

// The roots first, then every point; one column of the difference per reading of "±".
void PlotPanel::showDifferenceTable()
{
    const solve::DifferenceResult &d = m_difference;
    const int digits = significantDigits();
    const auto number = [digits](double v) { return solve::readableNumber(v, digits); };
    const auto columns = static_cast<int>(d.columns.size());
    const auto roots = static_cast<int>(d.roots.size());
    m_table->clear();
    // One column holds the unknown and the rest hold one reading each; two readings give three
    // columns.
    m_table->setColumnCount(columns + 1);
    // Root rows repeat points: with 2 roots and 50 points there are 52 rows, the roots in rows 0–1
    // and point i in row 2 + i.
    m_table->setRowCount(roots + d.pointCount());
    QStringList headings{heading(d.unknown, d.unknownUnit)};
    for (int c = 0; c < columns; ++c)
        headings << heading(
            columns == 1 ? Difference : QStringLiteral("%1, reading %2").arg(Difference).arg(c + 1),
            d.differenceUnit);
    m_table->setHorizontalHeaderLabels(headings);
    QStringList rows;
    const auto fill = [&](int row, int point) {
        const auto p = static_cast<std::size_t>(point);
        m_table->setItem(row, 0, new QTableWidgetItem(number(d.unknownUnit.fromSi(d.xs[p]))));
        for (int c = 0; c < columns; ++c) {
            const double v = d.columns[static_cast<std::size_t>(c)][p];
            m_table->setItem(row, c + 1,
                             new QTableWidgetItem(std::isfinite(v)
                                                      ? number(d.differenceUnit.fromSi(v))
                                                      : QString()));
        }
    };
    for (int r = 0; r < roots; ++r) {
        rows << QStringLiteral("Root %1").arg(r + 1);
        fill(r, d.rootPoints[static_cast<std::size_t>(r)]);
    }
    for (int i = 0; i < d.pointCount(); ++i) {
        rows << QString::number(i + 1);
        fill(roots + i, i);
    }
    m_table->setVerticalHeaderLabels(rows);
}

QString PlotPanel::describeDifference(int point, int column) const
{
    const solve::DifferenceResult &d = m_difference;
    const int digits = significantDigits();
    const auto &units = solve::Units::shared();
    const auto p = static_cast<std::size_t>(point);
    // A point counts as a root when its index is one of rootPoints; the spoken text then begins
    // with "root: ".
    const bool root =
        std::find(d.rootPoints.begin(), d.rootPoints.end(), point) != d.rootPoints.end();
    QString text = QStringLiteral("%1%2 = %3")
                       .arg(root ? QStringLiteral("root: ") : QString(), d.unknown,
                            solve::readableQuantity(d.xs[p], d.unknownUnit, digits, units));
    // A column out of range, or a non-finite value at that point, gives the "cannot be worked out"
    // wording instead of a number.
    if (column < 0 || column >= static_cast<int>(d.columns.size()) ||
        !std::isfinite(d.columns[static_cast<std::size_t>(column)][p]))
        return text + QStringLiteral(": the sides cannot be worked out");
    return text + QStringLiteral(", %1 = %2")
                      .arg(Difference,
                           solve::readableQuantity(d.columns[static_cast<std::size_t>(column)][p],
                                                   d.differenceUnit, digits, units));
}

} // namespace catalogue
