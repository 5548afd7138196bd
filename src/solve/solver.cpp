#include "solve/solver.h"

#include "solve/solve_error.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <utility>

namespace solve {

namespace {

// A root is confirmed when its residual is this small beside the residual at this relative
// distance; both are far from what a true root gives (about 1e-12) and noise gives (about 1).
constexpr double RootCheckOffset = 1e-4;
constexpr long double RootCheckRatio = 1e-6L;

QStringList definedNames(const QList<Definition> &definitions)
{
    QStringList names;
    for (const Definition &d : definitions)
        names << d.name;
    return names;
}

VariableRow rowFor(const QString &name, const Definition *d, const Units &units)
{
    VariableRow row{name, QString(), QString(), std::nullopt};
    if (d) {
        row.meaning = d->meaning;
        row.unitText = d->unitText;
        // A unit the program does not know is a label on plain numbers ("dollars").
        if (!d->unitText.isEmpty())
            row.unit = units.knownUnit(d->unitText);
    }
    row.difference = meansDifference(name, row.meaning);
    return row;
}

// The kinds a mismatch names are those of the definitions, not of values.
QString withoutUnitsNote(const QString &mismatch)
{
    return QStringLiteral("units not checked: with the definitions' units, %1").arg(mismatch);
}

} // namespace

QString Solution::text() const
{
    QStringList parts;
    for (const Quantity &q : values)
        parts << (variable.isEmpty() ? q.text() : variable + QStringLiteral(" = ") + q.text());
    QString text = parts.join(QStringLiteral(" or "));
    if (moreValues)
        text += QStringLiteral(" or more");
    return text;
}

Solution Solution::inUnit(const Unit &unit) const
{
    Solution s = *this;
    for (Quantity &q : s.values)
        q.unit = unit;
    return s;
}

Solver::Solver(const QString &equationText, const QString &variablesText, const Units &units)
    : m_units(units), m_definitions(readDefinitions(variablesText)),
      m_equation(Equation::read(equationText, definedNames(m_definitions)))
{
    // The definitions' order first, then the variables no line defines.
    const QStringList &variables = m_equation.variables();
    for (const Definition &d : m_definitions)
        if (variables.contains(d.name) &&
            std::none_of(m_rows.cbegin(), m_rows.cend(),
                         [&](const VariableRow &r) { return r.name == d.name; }))
            m_rows.append(rowFor(d.name, &d, m_units));
    for (const QString &name : variables)
        if (!findDefinition(m_definitions, name))
            m_rows.append(rowFor(name, nullptr, m_units));
    checkDefinitions();
}

// Before any value: do the units the definitions name fit the equation? Only a row without a
// unit of its own is left open (what the equation makes of it); with two or more open, or a
// check that needs values, the values decide.
void Solver::checkDefinitions()
{
    if (!m_equation.hasEquals())
        return;
    std::vector<CheckedVariable> checked;
    int open = -1;
    for (const QString &name : m_equation.variables()) {
        const VariableRow &r = row(name);
        if (!rowHasKind(r)) {
            if (open >= 0)
                return;
            open = static_cast<int>(checked.size());
        }
        const std::optional<Unit> unit = rowUnit(r);
        checked.push_back(
            CheckedVariable{unit ? unit->dimension : Dimension(), r.unitText, 0, false});
    }
    try {
        checkDimensions(m_equation, checked, open);
    } catch (const UnitMismatch &e) {
        m_unitsNote = withoutUnitsNote(e.message());
    } catch (const UnitsUndecided &) {
    }
}

const VariableRow &Solver::row(const QString &name) const
{
    for (const VariableRow &r : m_rows)
        if (r.name == name)
            return r;
    throw SolveError(QStringLiteral("the equation has no variable %1").arg(name));
}

QHash<QString, Quantity> Solver::readValues(const SolveRequest &request, const QString &skip,
                                            bool checked) const
{
    QHash<QString, Quantity> known;
    for (const VariableRow &r : m_rows) {
        const QString text = request.values.value(r.name).trimmed();
        if (r.name != skip && !text.isEmpty())
            known.insert(r.name, readRowValue(r, text, m_units, checked));
    }
    return known;
}

QString Solver::pickTarget(const SolveRequest &request) const
{
    if (m_equation.variables().isEmpty())
        throw SolveError(QStringLiteral("the equation has no variable to solve for"));
    QString target = request.target;
    if (!target.isEmpty() && !m_equation.variables().contains(target))
        throw SolveError(QStringLiteral("the equation has no variable %1").arg(target));
    QStringList missing;
    for (const VariableRow &r : m_rows)
        if (r.name != target && request.values.value(r.name).trimmed().isEmpty())
            missing << r.name;
    if (target.isEmpty()) {
        if (missing.isEmpty())
            throw SolveError(QStringLiteral("every value is given: leave empty the one to solve"));
        target = missing.takeFirst();
    }
    if (!missing.isEmpty())
        throw SolveError(QStringLiteral("more than one value is missing (%1, %2): give all but one")
                             .arg(target, missing.join(QStringLiteral(", "))));
    return target;
}

SearchHint Solver::readHint(const SolveRequest &request, const VariableRow &target,
                            bool checked) const
{
    const auto bound = [&](const QString &text) -> std::optional<double> {
        if (text.trimmed().isEmpty())
            return std::nullopt;
        return readRowValue(target, text, m_units, checked).si;
    };
    SearchHint hint;
    hint.low = bound(request.low);
    hint.high = bound(request.high);
    hint.guess = bound(request.guess);
    if (hint.low && hint.high && *hint.low > *hint.high)
        std::swap(hint.low, hint.high);
    return hint;
}

// A value left in the solved row's box is no known value: with no guess given, it orders the
// solutions (nearest first); else it is not used. Either way a note says so.
std::optional<double> Solver::boxGuess(const SolveRequest &request, const VariableRow &target,
                                       bool checked, QStringList &notes) const
{
    const QString text = request.values.value(target.name).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    if (request.guess.trimmed().isEmpty()) {
        try {
            const double guess = readRowValue(target, text, m_units, checked).si;
            notes << QStringLiteral("the value in %1's box was used only as a first guess: the "
                                    "nearest solution is listed first")
                         .arg(target.name);
            return guess;
        } catch (const SolveError &) {
        }
    }
    notes
        << QStringLiteral("the value in %1's box was not used: %1 is solved for").arg(target.name);
    return std::nullopt;
}

// Where the definitions leave the check to the values (two rows or more without a unit), it is
// made here, before any search: a mismatch with no unit typed in those rows is the definitions'
// fault, and the numbers are then taken as typed; with one typed, it is the values'.
QString Solver::uncheckedNote(const QString &target, const QHash<QString, Quantity> &known) const
{
    if (!unitsChecked())
        return m_unitsNote;
    const bool unitTypedInOpenRow = std::any_of(m_rows.cbegin(), m_rows.cend(), [&](const auto &r) {
        return !rowHasKind(r) && !known.value(r.name).unit.text.isEmpty();
    });
    const int unknown = static_cast<int>(m_equation.variables().indexOf(target));
    std::optional<Dimension> dimension;
    try {
        dimension = checkDimensions(m_equation, checkedValues(known), unknown);
    } catch (const UnitMismatch &e) {
        if (unitTypedInOpenRow)
            throw;
        return withoutUnitsNote(e.message());
    }
    // The solved row's own unit counts as much as the others'.
    const VariableRow &r = row(target);
    const Dimension kind = r.unit ? r.unit->dimension : Dimension();
    if (rowHasKind(r) && dimension && !(kind == *dimension) && !unitTypedInOpenRow)
        return withoutUnitsNote(
            QStringLiteral("%1 is %2 but the equation makes it %3")
                .arg(target, kind.kindPhrase(r.unitText), dimension->kindPhrase(QString())));
    return QString();
}

Solution Solver::solve(const SolveRequest &request, const SearchLimits &limits) const
{
    if (!m_equation.hasEquals())
        return evaluate(readValues(request, QString(), true));
    const QString target = pickTarget(request);
    const VariableRow &targetRow = row(target);
    QHash<QString, Quantity> known = readValues(request, target, unitsChecked());
    const QString note = uncheckedNote(target, known);
    const bool checked = note.isEmpty();
    if (!checked && unitsChecked())
        known = readValues(request, target, false);
    const SearchHint hint = readHint(request, targetRow, checked);
    QStringList notes;
    const std::optional<double> guess = boxGuess(request, targetRow, checked, notes);

    Solution solution = solveKnown(target, known, hint, limits, note);
    if (guess) {
        std::stable_sort(solution.values.begin(), solution.values.end(),
                         [&](const Quantity &a, const Quantity &b) {
                             return std::abs(a.si - *guess) < std::abs(b.si - *guess);
                         });
    }
    solution.notes << notes;
    return solution;
}

std::vector<double> Solver::siValues(const QHash<QString, Quantity> &known, int unknown) const
{
    std::vector<double> values(static_cast<std::size_t>(m_equation.variables().size()), 0.0);
    for (int i = 0; i < m_equation.variables().size(); ++i)
        if (i != unknown)
            values[static_cast<std::size_t>(i)] = known.value(m_equation.variables()[i]).si;
    return values;
}

std::vector<CheckedVariable> Solver::checkedValues(const QHash<QString, Quantity> &known) const
{
    std::vector<CheckedVariable> checked;
    for (const QString &name : m_equation.variables()) {
        const Quantity q = known.value(name);
        checked.push_back(CheckedVariable{q.unit.dimension, q.unit.text, q.si});
    }
    return checked;
}

Solution Solver::solveFor(const QString &variable, const QHash<QString, Quantity> &known,
                          const SearchHint &siHint, const SearchLimits &limits,
                          std::vector<std::pair<double, double>> *nearMisses) const
{
    return solveKnown(variable, known, siHint, limits, m_unitsNote, nearMisses);
}

Solution Solver::solveKnown(const QString &variable, const QHash<QString, Quantity> &known,
                            const SearchHint &siHint, const SearchLimits &limits,
                            const QString &uncheckedNote,
                            std::vector<std::pair<double, double>> *nearMisses) const
{
    const int unknown = static_cast<int>(m_equation.variables().indexOf(variable));
    if (unknown < 0)
        throw SolveError(QStringLiteral("the equation has no variable %1").arg(variable));
    for (const QString &name : m_equation.variables())
        if (name != variable && !known.contains(name))
            throw SolveError(
                QStringLiteral("more than one value is missing (%1, %2): give all but one")
                    .arg(variable, name));
    std::optional<Dimension> dimension;
    if (uncheckedNote.isEmpty())
        dimension = checkDimensions(m_equation, checkedValues(known), unknown);

    std::vector<double> values = siValues(known, unknown);
    Solution solution;
    solution.variable = variable;
    solution.siKnown = values;
    const std::vector<double> roots =
        findRoots(unknown, values, siHint, limits, solution, nearMisses);
    showRoots(solution, roots, dimension, uncheckedNote);
    return solution;
}

// Every root over the branches of the "±" signs, positive ones first, the smallest first.
std::vector<double> Solver::findRoots(int unknown, std::vector<double> &values,
                                      const SearchHint &siHint, const SearchLimits &limits,
                                      Solution &solution,
                                      std::vector<std::pair<double, double>> *nearMisses) const
{
    const auto index = static_cast<std::size_t>(unknown);
    const unsigned branches = m_equation.branchCount();
    SearchLimits perBranch = limits;
    perBranch.maxEvaluations /= branches;
    perBranch.maxTime /= branches;

    std::vector<double> roots;
    bool anyFinite = false;
    bool roundingStretch = false;
    std::chrono::milliseconds searched{0};
    for (unsigned branch = 0; branch < branches; ++branch) {
        // Where rounding swamps the residual ((1 + r/n)^(n t) for n near 10^12), its sign
        // flickers and the search meets crossings that are not roots. Worked again in extended
        // precision, a true root stays near zero beside the residual a little way off.
        const auto confirmed = [&](double x) {
            if (x == 0)
                return true;
            const double h = RootCheckOffset * std::abs(x);
            values[index] = x;
            const long double at = std::abs(m_equation.evaluatePrecise(values, branch));
            values[index] = x - h;
            const long double below = std::abs(m_equation.evaluatePrecise(values, branch));
            values[index] = x + h;
            const long double above = std::abs(m_equation.evaluatePrecise(values, branch));
            return !(at > RootCheckRatio * std::max(below, above)); // NaN beside: keep it
        };
        RootSearch search(
            [&](double x) {
                values[index] = x;
                return m_equation.evaluate(values, branch);
            },
            perBranch, confirmed,
            [&](double x) {
                values[index] = x;
                return m_equation.evaluateBounded(values, branch);
            });
        const SearchResult found = search.find(siHint);
        if (found.everywhere)
            throw SolveError(QStringLiteral("the equation holds for every value of %1")
                                 .arg(m_equation.variables()[unknown]));
        roots.insert(roots.end(), found.roots.begin(), found.roots.end());
        anyFinite = anyFinite || found.anyFinite;
        solution.searchStopped = solution.searchStopped || found.stopped;
        solution.moreValues = solution.moreValues || found.moreRoots;
        if (nearMisses)
            nearMisses->insert(nearMisses->end(), found.nearMisses.begin(), found.nearMisses.end());
        roundingStretch = roundingStretch || found.roundingStretch;
        searched += found.elapsed;
    }
    // Positive values first, the smallest first: "v = 3 m/s or v = −3 m/s"; from a guess, the
    // nearest first.
    std::sort(roots.begin(), roots.end(), [&siHint](double a, double b) {
        if (siHint.guess)
            return std::abs(a - *siHint.guess) < std::abs(b - *siHint.guess);
        return std::pair(a < 0, std::abs(a)) < std::pair(b < 0, std::abs(b));
    });
    // The branches of a "±" can meet at one root.
    roots.erase(std::unique(roots.begin(), roots.end(),
                            [](double a, double b) {
                                return std::abs(a - b) <= 1e-9 * std::max(std::abs(a), std::abs(b));
                            }),
                roots.end());
    if (roots.empty() && roundingStretch)
        // V = V0 (1 − exp(−t/(R C))) with V = V0 holds only as t grows without end; rounding makes
        // it hold over a whole stretch, of which no point is a solution.
        throw SolveError(QStringLiteral("there is no real solution: the two sides agree only to "
                                        "rounding, over a stretch of values of %1")
                             .arg(m_equation.variables()[unknown]));
    if (roots.empty())
        failWithoutRoots(values, unknown, siHint, anyFinite, solution.searchStopped);
    if (solution.searchStopped)
        solution.notes << QStringLiteral("the search stopped after %1 ms, at its limit: there may "
                                         "be more; give a range to look further")
                              .arg(searched.count());
    return roots;
}

void Solver::failWithoutRoots(std::vector<double> &values, int unknown, const SearchHint &siHint,
                              bool anyFinite, bool stopped) const
{
    if (!anyFinite) {
        values[static_cast<std::size_t>(unknown)] = siHint.guess.value_or(1.0);
        const auto problem = m_equation.left().diagnose(values);
        const auto right = problem ? problem : m_equation.right().diagnose(values);
        throw SolveError(right ? right->message : QStringLiteral("there is no real solution"));
    }
    if (stopped)
        throw SolveError(QStringLiteral("the search for a solution took too long and was stopped"));
    throw SolveError(siHint.low || siHint.high
                         ? QStringLiteral("there is no real solution in the range given")
                         : QStringLiteral("there is no real solution"));
}

// The roots in the solved row's unit when it fits what the equation makes of it, else in
// coherent SI; with units not checked, in the row's unit as a label.
void Solver::showRoots(Solution &solution, const std::vector<double> &roots,
                       const std::optional<Dimension> &dimension,
                       const QString &uncheckedNote) const
{
    const bool checked = uncheckedNote.isEmpty();
    const VariableRow &r = row(solution.variable);
    const std::optional<Unit> defined = rowUnit(r);
    Unit unit;
    if (!checked) {
        unit.text = r.unitText;
        solution.unitsChecked = false;
        solution.notes << uncheckedNote;
    } else if (defined && (!dimension || defined->dimension == *dimension)) {
        unit = *defined;
    } else {
        unit = m_units.siUnit(dimension.value_or(Dimension()));
        solution.definedUnitUnfit = r.unit.has_value();
        if (solution.definedUnitUnfit)
            solution.notes << QStringLiteral("%1 is shown in %2: the unit of its definition (%3) "
                                             "does not fit")
                                  .arg(r.name,
                                       unit.text.isEmpty() ? QStringLiteral("plain numbers")
                                                           : unit.text,
                                       r.unitText);
    }
    for (double x : roots)
        solution.values.append(Quantity{x, unit});
    if (checked && (r.unit || r.unitText.isEmpty())) {
        solution.unitChoices = m_units.unitsOfKind(unit.dimension);
        // A frequency is not offered in rpm, nor an angular speed in Hz; a difference never
        // takes a zero point.
        solution.unitChoices.removeIf(
            [&](const Unit &u) { return u.text == unit.text || u.radians != unit.radians; });
        if (r.difference)
            for (Unit &u : solution.unitChoices)
                u.offset = 0;
    }
    solution.unitChoices.prepend(unit);
}

Solution Solver::evaluate(const QHash<QString, Quantity> &known) const
{
    QStringList missing;
    for (const QString &name : m_equation.variables())
        if (!known.contains(name))
            missing << name;
    if (!missing.isEmpty())
        throw SolveError(
            QStringLiteral("a value is missing: %1").arg(missing.join(QStringLiteral(", "))));
    const std::optional<Dimension> dimension =
        checkDimensions(m_equation, checkedValues(known), -1);
    const std::vector<double> values = siValues(known, -1);

    Solution solution;
    const Unit unit = m_units.siUnit(dimension.value_or(Dimension()));
    for (unsigned branch = 0; branch < m_equation.branchCount(); ++branch) {
        const double value = m_equation.evaluate(values, branch);
        if (!std::isfinite(value)) {
            const auto problem = m_equation.left().diagnose(values, branch);
            throw SolveError(problem ? problem->message
                                     : QStringLiteral("the value is not a real number"));
        }
        if (std::none_of(solution.values.cbegin(), solution.values.cend(),
                         [&](const Quantity &q) { return q.si == value; }))
            solution.values.append(Quantity{value == 0 ? 0.0 : value, unit});
    }
    solution.unitChoices = m_units.unitsOfKind(unit.dimension);
    return solution;
}

} // namespace solve
