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
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSpinBox>
#include <QSvgGenerator>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace catalogue {

namespace {

constexpr int DefaultPoints = 400;
constexpr int MostPoints = 10'000;
constexpr int RestartDelayMs = 150;            // typing settles before the sweep starts again
constexpr std::chrono::milliseconds Slice{12}; // work between two turns of the event loop
constexpr double AroundFactor = 10;            // the default range: ×0.1 to ×10 of the value
constexpr int PanelWidth = 680, PanelHeight = 520;

QString sentence(const QString &message)
{
    if (message.isEmpty())
        return message;
    QString text = message.at(0).toUpper() + message.mid(1);
    return text.endsWith(u'.') ? text : text + u'.';
}

QString exactNumber(double value) { return QString::number(value == 0 ? 0.0 : value, 'g', 17); }

QString defaultNumber(double value) { return QString::number(value, 'g', 6); }

} // namespace

PlotPanel *PlotPanel::openFor(SolveWindow *solve)
{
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
    setAttribute(Qt::WA_DeleteOnClose);
    m_restart = new QTimer(this);
    m_restart->setSingleShot(true);
    m_restart->setInterval(RestartDelayMs);
    connect(m_restart, &QTimer::timeout, this, &PlotPanel::restart);
    m_slices = new QTimer(this);
    m_slices->setInterval(0);
    connect(m_slices, &QTimer::timeout, this, &PlotPanel::work);
    build();
    resize(PanelWidth, PanelHeight);
    connect(solve, &SolveWindow::equationShown, this, &PlotPanel::equationShown);
    equationShown();
}

PlotPanel::~PlotPanel() = default;

void PlotPanel::build()
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildControls());
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("plotMessage"));
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_message);

    m_tabs = new QTabWidget(this);
    m_view = new shell::PlotView(m_tabs);
    m_view->setObjectName(QStringLiteral("plotView"));
    m_table = new QTableWidget(m_tabs);
    m_table->setObjectName(QStringLiteral("pointsTable"));
    m_table->setAccessibleName(QStringLiteral("Points of the plot"));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tabs->addTab(m_view, QStringLiteral("Curve"));
    m_tabs->addTab(m_table, QStringLiteral("Points"));
    layout->addWidget(m_tabs, 1);
    layout->addWidget(buildButtons());

    connect(m_view, &shell::PlotView::pointChosen, this, &PlotPanel::takePoint);
    connect(m_table, &QTableWidget::cellActivated, this, [this](int row, int column) {
        const int first = m_roots.empty() ? 0 : 1;
        if (row >= first && column >= 1)
            takePoint(row - first, column - 1);
    });
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);
}

QWidget *PlotPanel::buildControls()
{
    auto *controls = new QWidget(this);
    auto *row = new QHBoxLayout(controls);
    row->setContentsMargins(0, 0, 0, 0);
    const auto labelled = [&](const QString &text, QWidget *w, const QString &name,
                              const QString &help) {
        auto *label = new QLabel(text, controls);
        label->setBuddy(w);
        w->setObjectName(name);
        w->setAccessibleName(QString(text).remove(u'&'));
        w->setToolTip(help);
        w->setAccessibleDescription(help);
        row->addWidget(label);
        row->addWidget(w);
    };
    m_across = new QComboBox(controls);
    labelled(QStringLiteral("&Across"), m_across, QStringLiteral("across"),
             QStringLiteral("The variable along the bottom of the plot"));
    m_from = new QLineEdit(controls);
    labelled(QStringLiteral("&From"), m_from, QStringLiteral("plotFrom"),
             QStringLiteral("The first value across, with a unit if you like"));
    m_to = new QLineEdit(controls);
    labelled(QStringLiteral("&to"), m_to, QStringLiteral("plotTo"),
             QStringLiteral("The last value across, with a unit if you like"));
    m_points = new QSpinBox(controls);
    m_points->setRange(solve::Sweeper::MinCount, MostPoints);
    m_points->setValue(DefaultPoints);
    labelled(QStringLiteral("&Points"), m_points, QStringLiteral("points"),
             QStringLiteral("How many values across are solved"));
    m_logAcross = new QCheckBox(QStringLiteral("&Log across"), controls);
    m_logAcross->setObjectName(QStringLiteral("logAcross"));
    m_logValues = new QCheckBox(QStringLiteral("Lo&g values"), controls);
    m_logValues->setObjectName(QStringLiteral("logValues"));
    row->addWidget(m_logAcross);
    row->addWidget(m_logValues);

    connect(m_across, &QComboBox::activated, this, &PlotPanel::acrossChosen);
    for (QLineEdit *box : {m_from, m_to})
        connect(box, &QLineEdit::textEdited, this, &PlotPanel::scheduleRestart);
    connect(m_points, &QSpinBox::valueChanged, this, &PlotPanel::scheduleRestart);
    connect(m_logAcross, &QCheckBox::toggled, this, &PlotPanel::scheduleRestart);
    connect(m_logValues, &QCheckBox::toggled, this,
            [this](bool on) { m_view->setLogarithmic(m_logAcross->isChecked(), on); });
    return controls;
}

QWidget *PlotPanel::buildButtons()
{
    auto *buttons = new QWidget(this);
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    const auto button = [&](const QString &text, const QString &name) {
        auto *b = new QPushButton(text, buttons);
        b->setObjectName(name);
        b->setAutoDefault(false);
        row->addWidget(b);
        return b;
    };
    connect(button(QStringLiteral("Save P&NG…"), QStringLiteral("savePng")), &QPushButton::clicked,
            this, [this] { chooseFile(Format::Png); });
    connect(button(QStringLiteral("Save &SVG…"), QStringLiteral("saveSvg")), &QPushButton::clicked,
            this, [this] { chooseFile(Format::Svg); });
    connect(button(QStringLiteral("Save &CSV…"), QStringLiteral("saveCsv")), &QPushButton::clicked,
            this, [this] { chooseFile(Format::Csv); });
    row->addStretch(1);
    connect(button(QStringLiteral("Close"), QStringLiteral("closePlot")), &QPushButton::clicked,
            this, &QWidget::close);
    return buttons;
}

// A new equation in the Solve window: its own solver, its rows, a range around the value.
void PlotPanel::equationShown()
{
    if (!m_solve)
        return;
    setWindowTitle(QStringLiteral("Plot: %1").arg(m_solve->equationText()));
    m_solver.reset();
    m_unknown.clear();
    try {
        m_solver =
            std::make_unique<solve::Solver>(m_solve->equationText(), m_solve->variablesText());
    } catch (const solve::SolveError &e) {
        m_across->clear();
        m_sweeper.reset();
        m_view->setData({});
        return showMessage(sentence(e.message()));
    }
    m_unknown = m_solve->currentRequest().target;
    watchRows();
    fillAcross();
}

void PlotPanel::watchRows()
{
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
        if (row.name == was || (choose < 0 && row.name != m_unknown))
            choose = m_across->count() - 1;
    }
    m_across->setCurrentIndex(std::max(choose, 0));
    acrossChosen();
}

// The range around the row's value: ×0.1 to ×10 of a positive amount, else from −2 to 2 times
// it either side of zero (an angle, a change, a value that can be negative).
void PlotPanel::acrossChosen()
{
    const QString across = m_across->currentData().toString();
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
            const bool amount = v > 0 && !row.difference && !(unit && solve::isAngleUnit(*unit)) &&
                                !(unit && unit->offset != 0);
            low = amount ? v / AroundFactor : (v == 0 ? -1 : -2 * std::abs(v));
            high = amount ? v * AroundFactor : (v == 0 ? 1 : 2 * std::abs(v));
        } catch (const solve::SolveError &) {
        }
    }
    m_from->setText(defaultNumber(low));
    m_to->setText(defaultNumber(high));
    const QSignalBlocker quiet(m_logAcross);
    m_logAcross->setChecked(solve::wantsLogAxis(low, high));
    restart();
}

bool PlotPanel::computing() const { return m_sweeper || m_restart->isActive(); }

void PlotPanel::scheduleRestart()
{
    if (m_taking)
        return;
    m_sweeper.reset();
    m_slices->stop();
    m_restart->start();
}

void PlotPanel::restart()
{
    m_restart->stop();
    m_slices->stop();
    m_sweeper.reset();
    if (!m_solve || !m_solver)
        return;
    solve::SolveRequest request = m_solve->currentRequest();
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
        m_result = {};
        m_view->setData({});
        m_table->clear();
        return showMessage(sentence(e.message()));
    }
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
        for (const solve::VariableRow &row : m_solver->rows())
            if (row.name == across)
                m_rootsAt = solve::readRowValue(row, request.values.value(across),
                                                solve::Units::shared(), m_solver->unitsChecked())
                                .si;
        for (const solve::Quantity &q : m_solver->solve(request).values)
            m_roots.push_back(q.si);
        std::sort(m_roots.begin(), m_roots.end());
    } catch (const solve::SolveError &) {
        m_roots.clear();
    }
}

void PlotPanel::work()
{
    if (!m_sweeper)
        return m_slices->stop();
    if (!m_sweeper->advance(std::chrono::steady_clock::now() + Slice))
        return;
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
    double low = HUGE_VAL, high = -HUGE_VAL;
    for (const auto &branch : m_result.branches) {
        std::vector<double> shown;
        for (double y : branch) {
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
    const QString xUnit = m_result.acrossUnit.text, yUnit = m_result.unknownUnit.text;
    m_view->setTickers(
        [xUnit](double a, double b, bool log) {
            const solve::AxisTicks t = solve::axisTicks(a, b, log, xUnit);
            return shell::PlotTicks{t.at, t.labels, t.unitText};
        },
        [yUnit](double a, double b, bool log) {
            const solve::AxisTicks t = solve::axisTicks(a, b, log, yUnit);
            return shell::PlotTicks{t.at, t.labels, t.unitText};
        });
    m_view->setData(std::move(plot));
    m_view->setAccessibleName(
        QStringLiteral("Plot of %1 against %2").arg(m_result.unknown, m_result.across));
    {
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

// The points as a table a screen reader can walk: the solution as the rows stand first, then
// every point across, one column per curve.
void PlotPanel::showTable()
{
    const int digits = significantDigits();
    const auto number = [digits](double v) { return solve::readableNumber(v, digits); };
    const int columns = std::max(1, m_result.columnCount());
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
        for (std::size_t r = 0; r < m_roots.size() && static_cast<int>(r) < columns; ++r)
            put(0, static_cast<int>(r) + 1, number(m_result.unknownUnit.fromSi(m_roots[r])));
    }
    for (int i = 0; i < m_result.pointCount(); ++i) {
        rows << QString::number(i + 1);
        put(first + i, 0,
            number(m_result.acrossUnit.fromSi(m_result.xs[static_cast<std::size_t>(i)])));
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
    if (column < 0 || !m_result.hasValue(column, point))
        return x + QStringLiteral(": no solution");
    return x + QStringLiteral(", %1 = %2")
                   .arg(m_result.unknown.isEmpty() ? QStringLiteral("value") : m_result.unknown,
                        solve::readableQuantity(m_result.value(column, point), m_result.unknownUnit,
                                                digits, units));
}

void PlotPanel::takePoint(int point, int column)
{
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
        box->setText(unit.text.isEmpty() || unit.text == rowUnit ? number
                                                                 : number + u' ' + unit.text);
    };
    put(m_result.across, m_result.xs[static_cast<std::size_t>(point)], m_result.acrossUnit);
    if (!m_result.unknown.isEmpty())
        put(m_result.unknown, m_result.value(column, point), m_result.unknownUnit);
    m_taking = false;
    m_rootsAt = m_result.xs[static_cast<std::size_t>(point)];
    m_roots = {m_result.value(column, point)};
    m_view->setMarks({QPointF(m_result.acrossUnit.fromSi(m_rootsAt),
                              m_result.unknownUnit.fromSi(m_roots.front()))});
    showTable();
    showMessage(QStringLiteral("Taken into the rows: %1.").arg(describe(point, column)));
}

bool PlotPanel::saveTo(const QString &path, Format format)
{
    bool written = false;
    const QSize size = m_view->size();
    if (format == Format::Png) {
        QImage image(size, QImage::Format_ARGB32);
        QPainter painter(&image);
        m_view->paintPlot(painter, size);
        painter.end();
        written = image.save(path, "PNG");
    } else if (format == Format::Svg) {
        QSvgGenerator svg;
        svg.setFileName(path);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(windowTitle());
        QPainter painter;
        if (painter.begin(&svg)) {
            m_view->paintPlot(painter, size);
            written = painter.end();
        }
    } else {
        QFile file(path);
        written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                  file.write(solve::sweepCsv(m_result).toUtf8()) >= 0 && file.flush();
    }
    if (!written)
        showMessage(
            QStringLiteral("%1 could not be written: check the folder and the name.").arg(path));
    return written;
}

void PlotPanel::chooseFile(Format format)
{
    static const char *const Filters[] = {"PNG pictures (*.png)", "SVG pictures (*.svg)",
                                          "CSV tables (*.csv)"};
    static const char *const Endings[] = {".png", ".svg", ".csv"};
    const auto i = static_cast<std::size_t>(format);
    const QString name = m_result.unknown.isEmpty() ? QStringLiteral("plot")
                                                    : m_result.unknown + u'-' + m_result.across;
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save the plot"),
                                                      name + QLatin1StringView(Endings[i]),
                                                      QLatin1StringView(Filters[i]));
    if (!path.isEmpty())
        saveTo(path, format);
}

void PlotPanel::showMessage(const QString &text)
{
    m_message->setText(text);
    m_message->setAccessibleName(text);
}

} // namespace catalogue
