/*
 * Plots the Solve window's unknown against another row by solving at many points, without freezing
 * the windows. equationShown builds a solver, watchRows ties the Solve window's boxes to
 * scheduleRestart, fillAcross picks the row across, and restart builds a Sweeper. A zero-interval
 * timer then calls work, which advances that Sweeper for at most one slice per event-loop turn
 * before showResult draws the curves and fills the table. Edits restart the sweep through a
 * single-shot timer, so a burst of typing starts only one sweep. takePoint writes values back into
 * the rows with m_taking set, so that its own writes do not restart the sweep.
 */
#include "catalogue/plot_panel.h"

#include "catalogue/solve_settings.h"
#include "catalogue/solve_window.h"
#include "shell/plot_view.h"
#include "solve/result_text.h"
#include "solve/row_value.h"
#include "solve/solve_error.h"
#include "solve/value_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace catalogue {

namespace {

constexpr int RestartDelayMs = 150;            // typing settles before the sweep starts again
constexpr std::chrono::milliseconds Slice{12}; // work between two turns of the event loop
constexpr double AroundFactor = 10;            // the default range: ×0.1 to ×10 of the value
constexpr int PanelWidth = 680, PanelHeight = 520;

// 17 significant digits let a double written into a row read back as the same value; a zero is
// written as 0.0, so negative zero is never shown as "-0".
QString exactNumber(double value) { return QString::number(value == 0 ? 0.0 : value, 'g', 17); }

// Six significant digits for the range boxes, e.g. 12.3456789 becomes "12.3457".
QString defaultNumber(double value) { return QString::number(value, 'g', 6); }

} // namespace

// Capitalises the first character and adds a full stop unless one is there, e.g. "no root" becomes
// "No root."; an empty message is returned unchanged.
QString PlotPanel::sentence(const QString &message)
{
    if (message.isEmpty())
        return message;
    QString text = message.at(0).toUpper() + message.mid(1);
    return text.endsWith(u'.') ? text : text + u'.';
}

PlotPanel *PlotPanel::openFor(SolveWindow *solve)
{
    // Only direct children are searched, so each Solve window has at most one panel, and an open
    // one is reused with its range and choices intact.
    auto *panel = solve->findChild<PlotPanel *>(QString(), Qt::FindDirectChildrenOnly);
    if (!panel)
        panel = new PlotPanel(solve);
    panel->show();
    panel->raise();
    panel->activateWindow();
    return panel;
}

PlotPanel::PlotPanel(SolveWindow *solve) : QWidget(solve, Qt::Tool), m_solve(solve)
{
    setObjectName(QStringLiteral("plotPanel"));
    // Closing destroys the panel, so the next openFor builds a fresh one.
    setAttribute(Qt::WA_DeleteOnClose);
    m_restart = new QTimer(this);
    m_restart->setSingleShot(true);
    m_restart->setInterval(RestartDelayMs);
    connect(m_restart, &QTimer::timeout, this, &PlotPanel::restart);
    m_slices = new QTimer(this);
    // An interval of 0 fires on every turn of the event loop, which lets work run in slices
    // between other events.
    m_slices->setInterval(0);
    connect(m_slices, &QTimer::timeout, this, &PlotPanel::work);
    build();
    resize(PanelWidth, PanelHeight);
    connect(solve, &SolveWindow::equationShown, this, &PlotPanel::equationShown);
    // Called once here, so the panel has content before the first equationShown signal.
    equationShown();
}

PlotPanel::~PlotPanel() = default;

// A new equation in the Solve window: its own solver, its rows, a range around the value.
void PlotPanel::equationShown()
{
    // m_solve is a QPointer and becomes null once the Solve window is gone.
    if (!m_solve)
        return;
    setWindowTitle(QStringLiteral("Plot: %1").arg(m_solve->equationText()));
    // The sweep under way works with the solver about to go.
    m_slices->stop();
    m_restart->stop();
    m_sweeper.reset();
    m_solver.reset();
    m_unknown.clear();
    // A new equation forgets the user's choice of row and range, so the defaults apply again.
    m_userAcross = m_userRange = false;
    try {
        m_solver =
            std::make_unique<solve::Solver>(m_solve->equationText(), m_solve->variablesText());
    } catch (const solve::SolveError &e) {
        // On failure m_solver stays null, and restart then returns at once until a readable
        // equation is shown.
        m_across->clear();
        m_sweeper.reset();
        m_view->setData({});
        m_differenceButton->setEnabled(false);
        return showMessage(sentence(e.message()));
    }
    // An expression has no two sides to compare.
    m_differenceButton->setEnabled(m_solver->equation().hasEquals());
    if (m_differenceShown && !m_differenceButton->isEnabled())
        showDifference(false);
    // The target is recorded before fillAcross, so that the row across avoids it.
    m_unknown = m_solve->currentRequest().target;
    watchRows();
    fillAcross();
}

void PlotPanel::watchRows()
{
    // Qt::UniqueConnection keeps repeated calls, one per equation shown, from connecting a box
    // twice.
    for (const solve::VariableRow &row : m_solver->rows())
        if (QLineEdit *box = m_solve->valueBox(row.name))
            connect(box, &QLineEdit::textChanged, this, &PlotPanel::scheduleRestart,
                    Qt::UniqueConnection);
    for (const char *name : {"low", "high"})
        if (auto *box = m_solve->findChild<QLineEdit *>(QLatin1StringView(name)))
            connect(box, &QLineEdit::textChanged, this, &PlotPanel::scheduleRestart,
                    Qt::UniqueConnection);
    for (QRadioButton *mark : m_solve->findChildren<QRadioButton *>())
        connect(mark, &QRadioButton::toggled, this, &PlotPanel::scheduleRestart,
                Qt::UniqueConnection);
}

void PlotPanel::fillAcross()
{
    const QString was = m_across->currentData().toString();
    m_across->clear();
    int choose = -1;
    for (const solve::VariableRow &row : m_solver->rows()) {
        m_across->addItem(
            row.meaning.isEmpty() ? row.name : QStringLiteral("%1, %2").arg(row.name, row.meaning),
            row.name);
        // The previous row wins if it is still present and is not the unknown; otherwise the first
        // row that is not the unknown wins. Example: rows x, y, z with unknown y and z chosen
        // before: x is picked first, then z replaces it.
        if ((row.name == was && was != m_unknown) || (choose < 0 && row.name != m_unknown))
            choose = m_across->count() - 1;
    }
    // When no row qualifies, for example when the only row is the unknown, the first row is
    // chosen.
    m_across->setCurrentIndex(std::max(choose, 0));
    acrossChosen();
}

void PlotPanel::acrossChosen()
{
    defaultRange();
    restart();
}

// The range around the row's value: ×0.1 to ×10 of a positive amount, else from −2 to 2 times
// it either side of zero (an angle, a change, a value that can be negative).
void PlotPanel::defaultRange()
{
    const QString across = m_across->currentData().toString();
    // 1 to 10 stands when the row is missing, or when its value cannot be read and the catch
    // leaves these values unchanged.
    double low = 1, high = 10;
    for (const solve::VariableRow &row : m_solver->rows()) {
        if (row.name != across)
            continue;
        try {
            const solve::Quantity q =
                solve::readRowValue(row, m_solve->currentRequest().values.value(across),
                                    solve::Units::shared(), m_solver->unitsChecked());
            const std::optional<solve::Unit> unit = solve::rowUnit(row);
            const double v = unit ? unit->fromSi(q.si) : q.si;
            // A value counts as an amount when it is positive and is not a difference, an angle or
            // a unit with an offset. Examples: v = 5 gives 0.5 to 50, v = −3 gives −6 to 6, and v
            // = 0 gives −1 to 1.
            const bool amount = v > 0 && !row.difference && !(unit && solve::isAngleUnit(*unit)) &&
                                !(unit && unit->offset != 0);
            low = amount ? v / AroundFactor : (v == 0 ? -1 : -2 * std::abs(v));
            high = amount ? v * AroundFactor : (v == 0 ? 1 : 2 * std::abs(v));
        } catch (const solve::SolveError &) {
        }
    }
    m_from->setText(defaultNumber(low));
    m_to->setText(defaultNumber(high));
    // Without the blocker, toggled would reach scheduleRestart. Since restart calls defaultRange,
    // every restart would then schedule another one and drop its own sweep.
    const QSignalBlocker quiet(m_logAcross);
    m_logAcross->setChecked(solve::wantsLogAxis(low, high));
}

// True from the first edit, through the 150 ms wait, until work finishes the sweep.
bool PlotPanel::computing() const { return m_sweeper || m_restart->isActive(); }

void PlotPanel::scheduleRestart()
{
    // takePoint's own writes to the row boxes fire textChanged; ignoring them keeps the plot of
    // the point just taken.
    if (m_taking)
        return;
    // The running sweep is dropped at once, so it cannot finish with values that are out of date.
    m_sweeper.reset();
    m_slices->stop();
    m_restart->start();
}

void PlotPanel::restart()
{
    // As a public entry point, it also cancels a pending restart and any sweep under way.
    m_restart->stop();
    m_slices->stop();
    m_sweeper.reset();
    if (!m_solve || !m_solver)
        return;
    if (m_differenceShown)
        return computeDifference();
    solve::SolveRequest request = m_solve->currentRequest();
    // Until the user chooses, the row across is never the one left to find, and its range stays
    // around its value.
    if (!m_userAcross && !request.target.isEmpty() &&
        request.target == m_across->currentData().toString()) {
        m_unknown = request.target;
        return fillAcross();
    }
    if (!m_userRange)
        defaultRange();
    // Once the unknown is known it stays so, even after a point's value has gone into its row.
    if (request.target.isEmpty() || request.target == m_across->currentData().toString())
        request.target = m_unknown;
    else
        m_unknown = request.target;
    const QString across = m_across->currentData().toString();
    std::optional<solve::Unit> unit;
    for (const solve::VariableRow &row : m_solver->rows())
        if (row.name == across)
            unit = row.unit;
    // Reads each range box through workedValueText with the across row's unit, which stays empty
    // when no row has that name.
    const auto worked = [&](const QLineEdit *box) {
        return solve::workedValueText(box->text(), solve::Units::shared(), unit);
    };
    try {
        const solve::SweepRequest sweep =
            solve::readSweepRequest(*m_solver, request, across, worked(m_from), worked(m_to),
                                    m_points->value(), m_logAcross->isChecked());
        m_sweeper = std::make_unique<solve::Sweeper>(*m_solver, sweep);
        m_unknown = sweep.unknown;
    } catch (const solve::SolveError &e) {
        // A request that cannot be read clears the result, plot and table and shows the reason; no
        // sweep starts.
        m_result = {};
        m_view->setData({});
        m_table->clear();
        return showMessage(sentence(e.message()));
    }
    // Cleared here because solutionNow only appends.
    m_roots.clear();
    solutionNow();
    showMessage(QStringLiteral("Computing the plot…"));
    m_slices->start();
}

// The solution as the rows stand, marked on the plot and first in the table.
void PlotPanel::solutionNow()
{
    const QString across = m_across->currentData().toString();
    solve::SolveRequest request = m_solve->currentRequest();
    request.target = m_unknown;
    request.guess.clear();
    try {
        // m_rootsAt is the across row's own value in SI units, and every root is marked at that x.
        for (const solve::VariableRow &row : m_solver->rows())
            if (row.name == across)
                m_rootsAt = solve::readRowValue(row, request.values.value(across),
                                                solve::Units::shared(), m_solver->unitsChecked())
                                .si;
        for (const solve::Quantity &q : m_solver->solve(request).values)
            m_roots.push_back(q.si);
        std::sort(m_roots.begin(), m_roots.end());
    } catch (const solve::SolveError &) {
        // Any failure leaves no roots, which means no mark and no solution row at the top of the
        // table.
        m_roots.clear();
    }
}

void PlotPanel::work()
{
    if (!m_sweeper)
        return m_slices->stop();
    // advance is given a deadline one Slice away and returns false while work remains; the timer
    // calls again on the next turn.
    if (!m_sweeper->advance(std::chrono::steady_clock::now() + Slice))
        return;
    // The result is copied out before the sweeper that produced it is destroyed.
    m_result = m_sweeper->result();
    m_sweeper.reset();
    m_slices->stop();
    showResult();
    emit finished();
}

void PlotPanel::showResult()
{
    if (!m_result.error.isEmpty()) {
        m_view->setData({});
        m_table->clear();
        return showMessage(sentence(m_result.error));
    }
    shell::PlotData plot;
    plot.xName = m_result.across;
    plot.yName = m_result.unknown.isEmpty() ? QStringLiteral("value") : m_result.unknown;
    for (double x : m_result.xs)
        plot.xs.push_back(m_result.acrossUnit.fromSi(x));
    // low and high span the values in display units, skipping NaN, and decide whether the value
    // axis starts logarithmic.
    double low = HUGE_VAL, high = -HUGE_VAL;
    for (const auto &branch : m_result.branches) {
        std::vector<double> shown;
        for (double y : branch) {
            // NaN is kept in the column so that a gap in a branch stays a gap on the plot.
            shown.push_back(std::isnan(y) ? y : m_result.unknownUnit.fromSi(y));
            if (!std::isnan(y)) {
                low = std::min(low, shown.back());
                high = std::max(high, shown.back());
            }
        }
        plot.columns.push_back(std::move(shown));
    }
    plot.joined = m_result.joined;
    for (double root : m_roots)
        plot.marks.emplace_back(m_result.acrossUnit.fromSi(m_rootsAt),
                                m_result.unknownUnit.fromSi(root));
    plot.describe = [this](int point, int column) { return describe(point, column); };
    setUnitTicks(m_result.acrossUnit.text, m_result.unknownUnit.text);
    m_view->setData(std::move(plot));
    m_view->setAccessibleName(
        QStringLiteral("Plot of %1 against %2").arg(m_result.unknown, m_result.across));
    {
        // Blocked because its toggled handler would set the axes, which the next lines do anyway.
        const QSignalBlocker quiet(m_logValues);
        m_logValues->setChecked(solve::wantsLogAxis(low, high));
    }
    m_view->setLogarithmic(m_logAcross->isChecked(), m_logValues->isChecked());
    showTable();
    showSummary();
}

// How many points and curves, and where there is no solution.
void PlotPanel::showSummary()
{
    int empty = 0;
    // A point counts as empty when no column has a value there. Example: 400 points, 2 curves and
    // 3 empty points give "400 points, 2 curves; no solution at 3 of them."
    for (int i = 0; i < m_result.pointCount(); ++i) {
        bool any = false;
        for (int c = 0; c < m_result.columnCount(); ++c)
            any = any || m_result.hasValue(c, i);
        empty += any ? 0 : 1;
    }
    QString text =
        QStringLiteral("%1 points, %2 %3")
            .arg(m_result.pointCount())
            .arg(m_result.columnCount())
            .arg(m_result.columnCount() == 1 ? QStringLiteral("curve") : QStringLiteral("curves"));
    if (empty > 0)
        text += QStringLiteral("; no solution at %1 of them").arg(empty);
    if (m_result.stopped)
        text += QStringLiteral("; a search stopped at its limit, so a curve may be missing");
    showMessage(text + u'.');
}

void PlotPanel::takePoint(int point, int column)
{
    // Ignores a point outside the sweep, and a column with no value at that point.
    if (!m_solve || point < 0 || point >= m_result.pointCount() ||
        !m_result.hasValue(column, point))
        return;
    m_taking = true;
    const auto put = [&](const QString &name, double si, const solve::Unit &unit) {
        QLineEdit *box = m_solve->valueBox(name);
        if (!box)
            return;
        QString rowUnit;
        for (const solve::VariableRow &row : m_solver->rows())
            if (row.name == name)
                rowUnit = row.unitText;
        const QString number = exactNumber(unit.fromSi(si));
        // The unit is added only when it differs from the row's own unit, e.g. 0.25 in km for a
        // row in m becomes "0.25 km".
        box->setText(unit.text.isEmpty() || unit.text == rowUnit ? number
                                                                 : number + u' ' + unit.text);
    };
    put(m_result.across, m_result.xs[static_cast<std::size_t>(point)], m_result.acrossUnit);
    if (!m_result.unknown.isEmpty())
        put(m_result.unknown, m_result.value(column, point), m_result.unknownUnit);
    // Cleared only after both writes, because textChanged reaches scheduleRestart during setText;
    // later edits restart as usual.
    m_taking = false;
    // The taken point replaces the solution as the only mark and as the first row of the table.
    m_rootsAt = m_result.xs[static_cast<std::size_t>(point)];
    m_roots = {m_result.value(column, point)};
    m_view->setMarks({QPointF(m_result.acrossUnit.fromSi(m_rootsAt),
                              m_result.unknownUnit.fromSi(m_roots.front()))});
    showTable();
    showMessage(QStringLiteral("Taken into the rows: %1.").arg(describe(point, column)));
}

void PlotPanel::showMessage(const QString &text)
{
    m_message->setText(text);
    // The accessible name follows the message, so assistive tools read each change.
    m_message->setAccessibleName(text);
}

void PlotPanel::setUnitTicks(const QString &xUnit, const QString &yUnit)
{
    // Each axis gets a function that keeps its unit text by value, for the view to call with the
    // axis ends and the log flag.
    const auto ticker = [](const QString &unit) {
        return [unit](double a, double b, bool log) {
            const solve::AxisTicks t = solve::axisTicks(a, b, log, unit);
            return shell::PlotTicks{t.at, t.labels, t.unitText};
        };
    };
    m_view->setTickers(ticker(xUnit), ticker(yUnit));
}

} // namespace catalogue
