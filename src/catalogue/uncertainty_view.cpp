/*
 * Carries measured uncertainties through a solve and shows them beside each solution. The window
 * first clears the view, then passes each typed value through take, which keeps the uncertainty
 * and returns the bare value to solve. After solving it calls carry, which either raises the first
 * reading error or propagates the uncertainties into one result per solution. shown formats each
 * solution line and records the unit it is shown in. showContributions, siunitx and addCopyActions
 * give nothing for an index until shown has recorded its unit.
 */
#include "catalogue/uncertainty_view.h"

#include "shell/chrome.h"
#include "shell/controls.h"
#include "solve/result_text.h"
#include "solve/solve_error.h"
#include "solve/solver.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QRegularExpression>

#include <cmath>

namespace catalogue {

using namespace shell;

namespace {

// Under the solutions, beside the History caption and as wide as the history below it.
constexpr TwipsRect kContributions{1800, 6735, 5415, 255};

// Puts the uncertainty label on the History caption's line, from just past the caption to the
// history list's right edge. The gap is half the caption's height. If either control is not found
// by its object name, the label keeps its fixed design place.
void placeBesideHistory(QLabel *label, const QWidget *window)
{
    const auto *caption = window->findChild<QLabel *>(QStringLiteral("Label8"));
    const auto *history = window->findChild<QWidget *>(QStringLiteral("history"));
    if (!caption || !history) {
        place(label, kContributions);
        return;
    }
    const int left = caption->geometry().right() + 1 + caption->height() / 2;
    label->setGeometry(left, caption->y(), history->geometry().right() + 1 - left,
                       caption->height());
}

} // namespace

// The view is a child of the window, so it goes when the window does. Its label starts hidden and
// appears only when showContributions has something to show.
UncertaintyView::UncertaintyView(QWidget *window, QListWidget *solutions)
    : QObject(window), m_solutions(solutions),
      m_contributions(designLabel(window, QStringLiteral("contributions"), QString(),
                                  kContributions, dialogFont()))
{
    placeBesideHistory(m_contributions, window);
    m_contributions->setWordWrap(false);
    m_contributions->setTextFormat(Qt::PlainText);
    m_contributions->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_contributions->setAccessibleName(QStringLiteral("Uncertainty"));
    m_contributions->hide();
    connect(m_solutions, &QListWidget::currentRowChanged, this,
            &UncertaintyView::showContributions);
}

// Resets everything from the last solve: the typed uncertainties, a pending error, the carried
// results and the recorded units.
void UncertaintyView::clear()
{
    m_typed.clear();
    m_error.reset();
    m_carried.reset();
    m_units.clear();
    m_contributions->hide();
}

// Returns the value to solve with. If reading the uncertainty fails, only the first error is kept,
// and the text before the first ±, +- or +/- is returned. For example, "9.81 +/- x" gives "9.81 ".
// When the sign is at the very start or absent, the whole text goes on.
QString UncertaintyView::take(const QString &variable, const QString &typed)
{
    try {
        return m_typed.take(variable, typed);
    } catch (const solve::SolveError &e) {
        // Said once the value itself is read: the value before the sign goes on.
        if (!m_error)
            m_error = e.message();
        static const QRegularExpression sign(QStringLiteral("\u00B1|\\+/?-"));
        const qsizetype at = typed.indexOf(sign);
        return at > 0 ? typed.left(at) : typed;
    }
}

// Must follow the solve. A reading error kept by take is raised only now, once the value itself
// has been read.
void UncertaintyView::carry(const solve::Solver &solver, const solve::Solution &solution)
{
    if (m_error)
        throw solve::SolveError(*m_error);
    // Values without an uncertainty typed are solved as exact, constants too: theirs join in
    // once the user works with measured values.
    if (!m_typed.any())
        return;
    m_carried = solve::propagate(solver, solution, m_typed.inputs(solver, solution));
    // When nothing turns out uncertain, no result is kept, so carried returns null and every line
    // shows its plain text.
    if (!m_carried->anyUncertain)
        m_carried.reset();
}

// Null when nothing was carried or the index is outside the solutions carried.
const solve::UncertainValue *UncertaintyView::carried(int index) const
{
    if (!m_carried || index < 0 || index >= m_carried->values.size())
        return nullptr;
    return &m_carried->values.at(index);
}

// Records the unit for this index, growing the list with copies of the unit as needed, so later
// look-ups by index find it.
QString UncertaintyView::shown(int index, const QString &plain, const solve::Unit &unit, int digits)
{
    const solve::UncertainValue *v = carried(index);
    if (!v)
        return plain;
    while (m_units.size() <= index)
        m_units.append(unit);
    m_units[index] = unit;
    // A result found by solving at the extremes is shown as a range. min and max keep the range
    // ascending whichever way the unit orders the two ends. Only the upper end gets the unit, as
    // in "2.5 m (2.4 to 2.6 m)".
    if (!v->firstOrder) {
        const double low = unit.fromSi(v->low), high = unit.fromSi(v->high);
        const QString to = solve::readableNumber(std::max(low, high), digits);
        return plain + QStringLiteral(" (%1 to %2)")
                           .arg(solve::readableNumber(std::min(low, high), digits),
                                unit.text.isEmpty() ? to : to + u' ' + unit.text);
    }
    // A zero uncertainty, or one that is not a number, shows the plain text.
    if (!(v->uncertainty > 0))
        return plain;
    // The uncertainty is a width, so it is divided only by the size of the unit's scale. For
    // example, 0.003 with a scale of 0.001 shows as 3.
    return solve::plusMinusText(unit.fromSi(v->value.si), v->uncertainty / std::abs(unit.scale),
                                unit.text);
}

// Follows the current solution in the list. The label stays hidden for a solution with no carried
// result, or whose unit shown never recorded.
void UncertaintyView::showContributions(int index)
{
    const solve::UncertainValue *v = carried(index);
    if (!v || index >= m_units.size()) {
        m_contributions->hide();
        return;
    }
    QString text;
    QString about;
    if (!v->firstOrder) {
        text = QStringLiteral("Range from solving at the inputs' extremes: ") + v->reason + u'.';
        about = text;
    } else {
        const QStringList lines = solve::contributionLines(*v, m_units.at(index));
        text = QStringLiteral("Of the variance: ") + lines.join(QStringLiteral("; "));
        // The label is one line and joins the parts with semicolons, while a screen reader gets
        // one part per line.
        about = QStringLiteral("Of the variance:\n") + lines.join(u'\n');
    }
    showFitted(m_contributions, text);
    m_contributions->setAccessibleDescription(about);
    m_contributions->show();
    // The same beside the solution itself, where the keyboard and a screen reader are.
    if (QListWidgetItem *item = m_solutions->item(index)) {
        item->setData(Qt::AccessibleDescriptionRole, about);
        item->setToolTip(about);
    }
}

namespace {

struct ValueInUnit
{
    double value, uncertainty;
    QString unit;
};

// The value and its standard uncertainty in the unit the solution is shown in, when it has one.
std::optional<ValueInUnit> inUnit(const solve::UncertainValue *v, const solve::Unit &unit)
{
    if (!v || !v->firstOrder || !(v->uncertainty > 0))
        return std::nullopt;
    return ValueInUnit{unit.fromSi(v->value.si), v->uncertainty / std::abs(unit.scale), unit.text};
}

} // namespace

// LaTeX for the value with its uncertainty in the unit it is shown in, or nothing when inUnit has
// none.
std::optional<QString> UncertaintyView::siunitx(int index) const
{
    if (index < 0 || index >= m_units.size())
        return std::nullopt;
    const std::optional<ValueInUnit> v = inUnit(carried(index), m_units.at(index));
    if (!v)
        return std::nullopt;
    return solve::siunitxText(v->value, v->uncertainty, v->unit);
}

// Adds the ± copy commands to a solution's menu only when that solution carries a standard
// uncertainty. Otherwise the menu is left as it was.
void UncertaintyView::addCopyActions(QMenu &menu, int index)
{
    if (index < 0 || index >= m_units.size())
        return;
    const std::optional<ValueInUnit> v = inUnit(carried(index), m_units.at(index));
    if (!v)
        return;
    const auto copy = [](const QString &text) { QGuiApplication::clipboard()->setText(text); };
    const QString plusMinus = solve::plusMinusText(v->value, v->uncertainty, v->unit);
    const QString concise = solve::conciseText(v->value, v->uncertainty, v->unit);
    // siunitx passes the same checks just made, so it holds a value here.
    const QString latex = *siunitx(index);
    menu.addSeparator();
    // The texts are captured by value, because the actions run after this function has returned.
    menu.addAction(QStringLiteral("Copy \u201c%1\u201d").arg(plusMinus), this,
                   [=] { copy(plusMinus); });
    menu.addAction(QStringLiteral("Copy as \u201c%1\u201d").arg(concise), this,
                   [=] { copy(concise); });
    menu.addAction(QStringLiteral("Copy as LaTeX \u201c%1\u201d").arg(latex), this,
                   [=] { copy(latex); });
}

} // namespace catalogue
