#include "solve/solver.h"

#include "solve/dimension_check.h"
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

// A value box's failure names its variable: "m: 'abc' is not a number".
Quantity readBox(const QString &name, const QString &text, const Units &units,
                 const std::optional<Unit> &bareUnit)
{
    try {
        return readQuantity(text, units, bareUnit);
    } catch (const SolveError &e) {
        throw SolveError(name + QStringLiteral(": ") + e.message());
    }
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
    for (const QString &name : m_equation.variables()) {
        VariableRow row{name, QString(), QString(), std::nullopt};
        if (const Definition *d = findDefinition(m_definitions, name)) {
            row.meaning = d->meaning;
            row.unitText = d->unitText;
            // A unit the program does not know leaves the values as plain numbers.
            if (!d->unitText.isEmpty())
                row.unit = m_units.knownUnit(d->unitText);
        }
        m_rows.append(row);
    }
}

std::optional<Unit> Solver::bareUnit(qsizetype row, Reading reading) const
{
    const VariableRow &r = m_rows[row];
    if (r.unitText.isEmpty())
        return std::nullopt;
    if (reading == Reading::WithUnits && r.unit)
        return r.unit;
    // The definition's unit as a label on a plain number: a unit the program does not know
    // ("dollars"), or one taken as a label because the units do not fit.
    Unit label;
    label.text = r.unitText;
    return label;
}

bool Solver::onlyBareNumbers(const SolveRequest &request) const
{
    bool anyUnit = false;
    for (const VariableRow &row : m_rows)
        anyUnit = anyUnit || row.unit;
    if (!anyUnit)
        return false; // nothing to take as a label
    QStringList texts = request.values.values();
    texts << request.low << request.high << request.guess;
    for (const QString &text : texts) {
        if (text.trimmed().isEmpty())
            continue;
        try {
            if (!readQuantity(text, m_units).unit.text.isEmpty())
                return false;
        } catch (const SolveError &) {
            return false;
        }
    }
    return true;
}

QHash<QString, Quantity> Solver::readValues(const SolveRequest &request, const QString &skip,
                                            Reading reading) const
{
    QHash<QString, Quantity> known;
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        const QString &name = m_rows[i].name;
        const QString text = request.values.value(name).trimmed();
        if (name != skip && !text.isEmpty())
            known.insert(name, readBox(name, text, m_units, bareUnit(i, reading)));
    }
    return known;
}

Solution Solver::solve(const SolveRequest &request, const SearchLimits &limits) const
{
    try {
        Solution solution = solveReading(request, limits, Reading::WithUnits);
        if (solution.definedUnitUnfit && onlyBareNumbers(request))
            return solveReading(request, limits, Reading::AsLabels);
        return solution;
    } catch (const UnitMismatch &) {
        if (!onlyBareNumbers(request))
            throw;
        return solveReading(request, limits, Reading::AsLabels);
    }
}

Solution Solver::solveReading(const SolveRequest &request, const SearchLimits &limits,
                              Reading reading) const
{
    if (!m_equation.hasEquals())
        return evaluateKnown(readValues(request, QString(), reading), reading);

    if (m_equation.variables().isEmpty())
        throw SolveError(QStringLiteral("the equation has no variable to solve for"));
    QString target = request.target;
    if (!target.isEmpty() && !m_equation.variables().contains(target))
        throw SolveError(QStringLiteral("the equation has no variable %1").arg(target));
    QStringList missing;
    for (const VariableRow &row : m_rows)
        if (row.name != target && request.values.value(row.name).trimmed().isEmpty())
            missing << row.name;
    if (target.isEmpty()) {
        if (missing.isEmpty())
            throw SolveError(QStringLiteral("every value is given: leave empty the one to solve"));
        target = missing.takeFirst();
    }
    if (!missing.isEmpty())
        throw SolveError(QStringLiteral("more than one value is missing (%1, %2): give all but one")
                             .arg(target, missing.join(QStringLiteral(", "))));

    const QHash<QString, Quantity> known = readValues(request, target, reading);
    const std::optional<Unit> targetUnit =
        bareUnit(m_equation.variables().indexOf(target), reading);
    SearchHint hint;
    const auto bound = [&](const QString &text) -> std::optional<double> {
        if (text.trimmed().isEmpty())
            return std::nullopt;
        return readBox(target, text, m_units, targetUnit).si;
    };
    hint.low = bound(request.low);
    hint.high = bound(request.high);
    // The marked row's own value, when it has one, is a first guess.
    hint.guess = bound(request.guess.isEmpty() ? request.values.value(target) : request.guess);
    if (hint.low && hint.high && *hint.low > *hint.high)
        std::swap(hint.low, hint.high);
    return solveKnown(target, known, hint, limits, reading);
}

std::vector<double> Solver::siValues(const QHash<QString, Quantity> &known, int unknown) const
{
    std::vector<double> values(static_cast<std::size_t>(m_equation.variables().size()), 0.0);
    for (int i = 0; i < m_equation.variables().size(); ++i)
        if (i != unknown)
            values[static_cast<std::size_t>(i)] = known.value(m_equation.variables()[i]).si;
    return values;
}

Unit Solver::shownUnit(int variable, const std::optional<Dimension> &dimension,
                       Reading reading) const
{
    const std::optional<Unit> defined = variable >= 0 ? bareUnit(variable, reading) : std::nullopt;
    if (defined && (!dimension || defined->dimension == *dimension))
        return *defined;
    return m_units.siUnit(dimension.value_or(Dimension()));
}

Solution Solver::solveFor(const QString &variable, const QHash<QString, Quantity> &known,
                          const SearchHint &siHint, const SearchLimits &limits) const
{
    return solveKnown(variable, known, siHint, limits, Reading::WithUnits);
}

Solution Solver::evaluate(const QHash<QString, Quantity> &known) const
{
    return evaluateKnown(known, Reading::WithUnits);
}

Solution Solver::solveKnown(const QString &variable, const QHash<QString, Quantity> &known,
                            const SearchHint &siHint, const SearchLimits &limits,
                            Reading reading) const
{
    const int unknown = static_cast<int>(m_equation.variables().indexOf(variable));
    if (unknown < 0)
        throw SolveError(QStringLiteral("the equation has no variable %1").arg(variable));
    std::vector<CheckedVariable> checked;
    for (const QString &name : m_equation.variables()) {
        if (name != variable && !known.contains(name))
            throw SolveError(
                QStringLiteral("more than one value is missing (%1, %2): give all but one")
                    .arg(variable, name));
        const Quantity q = known.value(name);
        checked.push_back(CheckedVariable{q.unit.dimension, q.unit.text, q.si});
    }
    const std::optional<Dimension> dimension = checkDimensions(m_equation, checked, unknown);

    std::vector<double> values = siValues(known, unknown);
    const auto index = static_cast<std::size_t>(unknown);
    const unsigned branches = m_equation.branchCount();
    SearchLimits perBranch = limits;
    perBranch.maxEvaluations /= branches;
    perBranch.maxTime /= branches;

    Solution solution;
    solution.variable = variable;
    std::vector<double> roots;
    bool anyFinite = false;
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
            throw SolveError(
                QStringLiteral("the equation holds for every value of %1").arg(variable));
        roots.insert(roots.end(), found.roots.begin(), found.roots.end());
        anyFinite = anyFinite || found.anyFinite;
        solution.searchStopped = solution.searchStopped || found.stopped;
        solution.moreValues = solution.moreValues || found.moreRoots;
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

    if (roots.empty()) {
        if (!anyFinite) {
            values[index] = siHint.guess.value_or(1.0);
            const auto problem = m_equation.left().diagnose(values);
            const auto right = problem ? problem : m_equation.right().diagnose(values);
            throw SolveError(right ? right->message : QStringLiteral("there is no real solution"));
        }
        if (solution.searchStopped)
            throw SolveError(
                QStringLiteral("the search for a solution took too long and was stopped"));
        throw SolveError(siHint.low || siHint.high
                             ? QStringLiteral("there is no real solution in the range given")
                             : QStringLiteral("there is no real solution"));
    }
    const Unit unit = shownUnit(unknown, dimension, reading);
    solution.definedUnitUnfit = m_rows[unknown].unit && unit.text != m_rows[unknown].unitText;
    for (double x : roots)
        solution.values.append(Quantity{x, unit});
    if (reading == Reading::WithUnits) {
        solution.unitChoices = m_units.unitsOfKind(unit.dimension);
        solution.unitChoices.removeIf([&](const Unit &u) { return u.text == unit.text; });
    }
    solution.unitChoices.prepend(unit);
    return solution;
}

Solution Solver::evaluateKnown(const QHash<QString, Quantity> &known, Reading reading) const
{
    QStringList missing;
    std::vector<CheckedVariable> checked;
    for (const QString &name : m_equation.variables()) {
        if (!known.contains(name))
            missing << name;
        const Quantity q = known.value(name);
        checked.push_back(CheckedVariable{q.unit.dimension, q.unit.text, q.si});
    }
    if (!missing.isEmpty())
        throw SolveError(
            QStringLiteral("a value is missing: %1").arg(missing.join(QStringLiteral(", "))));
    const std::optional<Dimension> dimension = checkDimensions(m_equation, checked, -1);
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
    solution.unitChoices =
        reading == Reading::WithUnits ? m_units.unitsOfKind(unit.dimension) : QList<Unit>{unit};
    return solution;
}

} // namespace solve
