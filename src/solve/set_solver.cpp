/*
 * Solves several equations together for the variables they share. solve() picks the unknowns
 * (marked targets and empty boxes) and reads every given value into SI. It checks units when the
 * set asks for it, and splits the equations into those holding an unknown and those fully given.
 * The fully given ones must already hold. The others must match the unknowns one to one, which is
 * checked by augmenting-path matching. solveSystem() then runs the system search once per reading
 * of the "±" signs, merges the results, orders them and keeps at most MaxListed. show() finally
 * attaches a unit to each unknown.
 */
#include "solve/set_solver.h"

#include "solve/dimension_check.h"
#include "solve/solve_error.h"
#include "solve/value_text.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace solve {

namespace {

// Solutions kept after ordering; any beyond this are dropped and moreSolutions is set.
constexpr qsizetype MaxListed = 12;
// The product of branch counts over the used equations: six equations with one "±" each give 2⁶ =
// 64 and are accepted, while a seventh gives 128 and throws.
constexpr int MaxBranchChoices = 64;
// An equation whose every value is given must hold to about the digits people type.
constexpr double GivenTolerance = 1e-6;

// A message ends as a sentence; its first word is kept as it is, for it is often a variable's
// name ("v is a speed (m/s); '20 kg' is mass.").
QString sentence(const QString &message)
{
    // "v is a speed" becomes "v is a speed." and a message already ending in a full stop is left
    // alone.
    return message.endsWith(u'.') ? message : message + u'.';
}

QString countOf(qsizetype n, const char *one, const char *many)
{
    // countOf(1, "unknown", "unknowns") gives "1 unknown"; countOf(3, ...) gives "3 unknowns".
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

bool isAngle(const VariableRow &row)
{
    // An angle is a plain number whose unit carries radians; that marks the box as an angle for
    // the search.
    return row.unit && row.unit->radians != 0 && row.unit->dimension.isPlainNumber();
}

// Each unknown matched to an equation of its own (Kuhn's augmenting paths): the unknowns left
// without one are those the equations cannot fix apart.
bool augment(int u, const std::vector<std::vector<int>> &eqsOf, std::vector<int> &owner,
             std::vector<bool> &seen)
{
    // A free equation goes to u. An owned one is taken only if its owner can move to another
    // equation not yet seen in this pass, so each equation is visited at most once per call.
    // Example: a is in eq0, b is in eq0 and eq1. a takes eq0; b finds eq0 owned, a cannot move, so
    // b takes eq1.
    for (int e : eqsOf[static_cast<std::size_t>(u)]) {
        if (seen[static_cast<std::size_t>(e)])
            continue;
        seen[static_cast<std::size_t>(e)] = true;
        int &o = owner[static_cast<std::size_t>(e)];
        if (o < 0 || augment(o, eqsOf, owner, seen)) {
            o = u;
            return true;
        }
    }
    return false;
}

} // namespace

QString SetSolution::line(qsizetype solution, int significantDigits) const
{
    QStringList parts;
    const QList<Quantity> &values = solutions[solution];
    // Bounded by both sizes, so a short value list never indexes past its unknowns.
    for (qsizetype i = 0; i < values.size() && i < unknowns.size(); ++i)
        parts << unknowns[i] + QStringLiteral(" = ") + values[i].text(significantDigits);
    return parts.join(QStringLiteral(", "));
}

QStringList SetSolution::lines(int significantDigits) const
{
    QStringList list;
    for (qsizetype i = 0; i < solutions.size(); ++i)
        list << line(i, significantDigits);
    // The extra line tells the user a range would narrow the list.
    if (moreSolutions)
        list << QStringLiteral("and more: give a range");
    return list;
}

SetSolver::SetSolver(const QList<EntryText> &entries, const Units &units) : m_set(entries, units) {}

// Unknowns come in row order, not in the order of the targets; a target may also have a typed
// value and is still an unknown.
QStringList SetSolver::pickUnknowns(const SetRequest &request) const
{
    for (const QString &t : request.targets)
        if (m_set.rowIndex(t) < 0)
            throw SolveError(QStringLiteral("The equations have no variable %1.").arg(t));
    QStringList unknowns;
    for (const SetRow &r : m_set.rows())
        if (request.targets.contains(r.row.name) ||
            request.values.value(r.row.name).trimmed().isEmpty())
            unknowns << r.row.name;
    if (unknowns.isEmpty())
        throw SolveError(
            QStringLiteral("Every value is given: leave empty, or mark, the ones to find."));
    return unknowns;
}

std::vector<double> SetSolver::readValues(const SetRequest &request, const QStringList &unknowns,
                                          bool checked, std::vector<SetDimension> &dims) const
{
    const QList<SetRow> &rows = m_set.rows();
    // Indexed by row; unknowns keep 0 here, and Layout::put overwrites their slots during the
    // search.
    std::vector<double> si(static_cast<std::size_t>(rows.size()), 0.0);
    dims.assign(si.size(), SetDimension{});
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const VariableRow &row = rows[i].row;
        SetDimension &d = dims[static_cast<std::size_t>(i)];
        if (unknowns.contains(row.name)) {
            // An unknown gets only its row's dimension from its definition, with no value; one
            // without a kind stays unknown, so the check may infer it.
            if (rowHasKind(row)) {
                const std::optional<Unit> unit = rowUnit(row);
                d = SetDimension{true, unit ? unit->dimension : Dimension(), row.unitText, 0,
                                 false};
            }
            continue;
        }
        // The typed text goes through workedValueText before it is read in the row's terms.
        const QString text =
            workedValueText(request.values.value(row.name).trimmed(), m_set.units(), rowUnit(row));
        Quantity q;
        try {
            q = readRowValue(row, text, m_set.units(), checked);
        } catch (const SolveError &e) {
            throw SolveError(sentence(e.message()));
        }
        si[static_cast<std::size_t>(i)] = q.si;
        // A given value records its dimension, unit text and SI number for the dimension check.
        d = SetDimension{true, q.unit.dimension, q.unit.text, q.si, true};
    }
    return si;
}

void SetSolver::checkCounts(const QStringList &unknowns, const QList<int> &used) const
{
    // n is the number of unknowns and m the number of used equations. For example, 3 unknowns and
    // 2 equations throw "3 unknowns for 2 equations: give one of a, b, c."
    const qsizetype n = unknowns.size(), m = used.size();
    if (n > m) {
        const qsizetype extra = n - m;
        throw SolveError(QStringLiteral("%1 for %2: give %3 of %4.")
                             .arg(countOf(n, "unknown", "unknowns"),
                                  countOf(m, "equation", "equations"),
                                  extra == 1 ? QStringLiteral("one") : QString::number(extra),
                                  unknowns.join(QStringLiteral(", "))));
    }
    if (n < m)
        throw SolveError(QStringLiteral("%1 for %2: there are more equations than unknowns, so "
                                        "they would contradict each other; leave %3 more value "
                                        "empty.")
                             .arg(countOf(n, "unknown", "unknowns"),
                                  countOf(m, "equation", "equations"),
                                  m - n == 1 ? QStringLiteral("one") : QString::number(m - n)));
    // Each unknown needs an equation of its own.
    std::vector<std::vector<int>> eqsOf(static_cast<std::size_t>(n));
    // eqsOf[u] holds positions in `used` (not equation numbers) of the equations where unknown u
    // appears.
    for (qsizetype u = 0; u < n; ++u)
        for (qsizetype k = 0; k < m; ++k)
            if (m_set.rows()[m_set.rowIndex(unknowns[u])].equations.contains(used[k]))
                eqsOf[static_cast<std::size_t>(u)].push_back(static_cast<int>(k));
    std::vector<int> owner(static_cast<std::size_t>(m), -1);
    QStringList loose;
    // Each unknown starts a fresh pass with nothing seen; ownership carries over between passes.
    for (qsizetype u = 0; u < n; ++u) {
        std::vector<bool> seen(static_cast<std::size_t>(m), false);
        if (!augment(static_cast<int>(u), eqsOf, owner, seen))
            loose << unknowns[u];
    }
    // Equal counts can still leave an unknown unmatched, for example two unknowns that appear only
    // in the same single equation.
    if (!loose.isEmpty())
        throw SolveError(
            QStringLiteral("The equations cannot fix %1 apart from the other "
                           "unknowns: give a value for %2 and leave another empty.")
                .arg(loose.join(QStringLiteral(", ")),
                     loose.size() == 1 ? loose.front() : QStringLiteral("one of them")));
}

// An equation whose values are all given is not solved: it must hold.
void SetSolver::checkGiven(const std::vector<double> &si, const QList<int> &done) const
{
    for (int e : done) {
        const Equation &eq = m_set.equations()[static_cast<std::size_t>(e)];
        std::vector<double> values;
        // Values are gathered in rowsOf order, the order the equation's sides read them in.
        for (int r : m_set.rowsOf(e))
            values.push_back(si[static_cast<std::size_t>(r)]);
        bool holds = false;
        // The equation holds if any branch of its "±" satisfies it. Example: l = 100, r = 100.0001
        // differ by 1e-4, within 1e-6 × 200.0001 ≈ 2e-4, so it holds. l = r = 0 also holds, since
        // 0 ≤ 0.
        for (unsigned b = 0; b < eq.branchCount() && !holds; ++b) {
            const double l = eq.left().run(values, b), r = eq.right().run(values, b);
            holds = std::abs(l - r) <= GivenTolerance * (std::abs(l) + std::abs(r));
        }
        if (!holds) {
            QStringList names;
            for (int r : m_set.rowsOf(e))
                names << m_set.rows()[r].row.name;
            throw SolveError(
                QStringLiteral("%1 does not hold for the values given: they contradict "
                               "each other. Leave one of %2 empty.")
                    .arg(entryNameAtStart(m_set.entries()[e], e),
                         names.join(QStringLiteral(", "))));
        }
    }
}

std::vector<UnknownBox> SetSolver::boxes(const SetRequest &request, const QStringList &unknowns,
                                         bool checked, QStringList &notes) const
{
    std::vector<UnknownBox> list;
    for (const QString &name : unknowns) {
        const VariableRow &row = m_set.rows()[m_set.rowIndex(name)].row;
        const UnknownHint hint = request.hints.value(name);
        // An empty field leaves the box's own default in place; a read failure throws with a full
        // sentence.
        const auto read = [&](const QString &text) -> std::optional<double> {
            if (text.trimmed().isEmpty())
                return std::nullopt;
            try {
                return readRowValue(row,
                                    workedValueText(text.trimmed(), m_set.units(), rowUnit(row)),
                                    m_set.units(), checked)
                    .si;
            } catch (const SolveError &e) {
                throw SolveError(sentence(e.message()));
            }
        };
        UnknownBox box;
        box.angle = isAngle(row);
        box.low = read(hint.low).value_or(box.low);
        box.high = read(hint.high).value_or(box.high);
        // A range typed high-to-low is accepted by swapping its ends.
        if (box.low > box.high)
            std::swap(box.low, box.high);
        box.guess = read(hint.guess).value_or(box.guess);
        const QString boxText = request.values.value(name).trimmed();
        // A value typed in a targeted unknown's box becomes its guess only when no guess was
        // typed. If that text fails to read, it is ignored and no note is added.
        if (!boxText.isEmpty() && hint.guess.trimmed().isEmpty()) {
            try {
                box.guess = read(boxText).value_or(box.guess);
                notes << QStringLiteral("The value in %1's box was used only as a first guess.")
                             .arg(name);
            } catch (const SolveError &) {
            }
        }
        list.push_back(box);
    }
    return list;
}

SetSolution SetSolver::solve(const SetRequest &request, const SystemLimits &limits) const
{
    // Conflicts in the set are reported before anything is read.
    const QStringList conflicts = m_set.conflicts();
    if (!conflicts.isEmpty())
        throw SolveError(conflicts.join(u' '));
    const QStringList unknowns = pickUnknowns(request);
    const bool checked = m_set.unitsChecked();
    std::vector<SetDimension> dims;
    const std::vector<double> si = readValues(request, unknowns, checked, dims);
    if (checked) {
        try {
            checkSetDimensions(m_set, dims);
        } catch (const UnitMismatch &e) {
            // "In 'Power', P is a length (m) but the equation makes it a power."
            QString message = sentence(e.message());
            // Capitalises the check's "in 'Power', ..." so it starts the sentence.
            if (message.startsWith(QStringLiteral("in ")))
                message[0] = u'I';
            throw SolveError(message);
        }
    }
    QList<int> used, done;
    for (int e = 0; e < static_cast<int>(m_set.equations().size()); ++e) {
        // An equation holding at least one unknown is solved for; the rest are only checked.
        const bool any = std::any_of(m_set.rowsOf(e).begin(), m_set.rowsOf(e).end(), [&](int r) {
            return unknowns.contains(m_set.rows()[r].row.name);
        });
        (any ? used : done) << e;
    }
    // This runs before the counts, so a contradiction among given values is reported ahead of any
    // counting message.
    checkGiven(si, done);
    checkCounts(unknowns, used);
    QStringList notes;
    // Ranges and guesses are read only after the counts fit, so their errors never hide a count
    // problem.
    const std::vector<UnknownBox> box = boxes(request, unknowns, checked, notes);
    SetSolution solution = solveSystem(si, unknowns, used, box, limits);
    show(solution, dims, checked);
    solution.notes << notes;
    return solution;
}

namespace {

// The used equations with their values, for the search: each unknown's places in them.
struct Layout
{
    // Points into the set's equations, one per used equation, in the order of `used`.
    std::vector<const Equation *> equations;
    // Per equation, its argument values in rowsOf order, given values fixed and unknown slots
    // rewritten by put.
    std::vector<std::vector<double>> values;
    // For each unknown, every (equation position, argument slot) pair where it appears.
    std::vector<std::vector<std::pair<std::size_t, std::size_t>>> places; // per unknown
    // The "±" reading currently chosen for each equation, set by solveSystem before each search.
    std::vector<unsigned> branch;

    void put(std::span<const double> x)
    {
        // Writes the trial point into every place each unknown occupies, so all equations see the
        // same value.
        for (std::size_t u = 0; u < places.size(); ++u)
            for (const auto &[k, i] : places[u])
                values[k][i] = x[u];
    }
};

// The used equations with the given values in place; `choices` counts the readings of their
// "±" signs.
Layout layoutOf(const EquationSet &set, const std::vector<double> &si, const QStringList &unknowns,
                const QList<int> &used, int &choices)
{
    Layout layout;
    layout.places.resize(static_cast<std::size_t>(unknowns.size()));
    for (qsizetype k = 0; k < used.size(); ++k) {
        const Equation &eq = set.equations()[static_cast<std::size_t>(used[k])];
        layout.equations.push_back(&eq);
        std::vector<double> values;
        const std::vector<int> &rows = set.rowsOf(used[k]);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            values.push_back(si[static_cast<std::size_t>(rows[i])]);
            const qsizetype u = unknowns.indexOf(set.rows()[rows[i]].row.name);
            if (u >= 0)
                layout.places[static_cast<std::size_t>(u)].emplace_back(k, i);
        }
        layout.values.push_back(std::move(values));
        // Example: two equations with two branches each and one plain one give choices = 2 × 2 × 1
        // = 4.
        choices *= static_cast<int>(eq.branchCount());
        if (choices > MaxBranchChoices)
            throw SolveError(
                QStringLiteral("The equations hold too many ± signs to solve together."));
    }
    layout.branch.assign(layout.equations.size(), 0);
    return layout;
}

[[noreturn]] void failWithoutSolutions(bool stopped, const std::vector<UnknownBox> &boxes)
{
    // A stopped search gets its own message; otherwise the message depends on whether any unknown
    // has a finite bound.
    const bool ranged = std::any_of(boxes.begin(), boxes.end(), [](const UnknownBox &b) {
        return std::isfinite(b.low) || std::isfinite(b.high);
    });
    if (stopped)
        throw SolveError(QStringLiteral("The search stopped at its limit without a solution: "
                                        "give a range or a guess for each unknown."));
    throw SolveError(ranged ? QStringLiteral("No solution fits every equation in the ranges "
                                             "given.")
                            : QStringLiteral("No solution fits every equation: they "
                                             "contradict each other for the values given."));
}

bool sameSolution(const std::vector<double> &a, const std::vector<double> &b)
{
    // Two values differ only when the gap exceeds both 1e-7 of the larger magnitude and 1e-12. So
    // 1.0 and 1.00000005 are the same, and so are 0 and 1e-13.
    for (std::size_t p = 0; p < a.size(); ++p)
        if (std::abs(a[p] - b[p]) > 1e-7 * std::max(std::abs(a[p]), std::abs(b[p])) &&
            std::abs(a[p] - b[p]) > 1e-12)
            return false;
    return true;
}

// Nearest the guesses first where any is given; else positive values first, smallest first,
// unknown by unknown.
void order(std::vector<std::vector<double>> &found, const std::vector<UnknownBox> &boxes)
{
    const bool guessed = std::any_of(boxes.begin(), boxes.end(),
                                     [](const UnknownBox &b) { return std::isfinite(b.guess); });
    // The sum of squared relative distances over the unknowns that have a guess. A guess of 0 uses
    // a scale of 1e-300 to avoid division by zero.
    const auto distance = [&](const std::vector<double> &x) {
        double d = 0;
        for (std::size_t p = 0; p < x.size(); ++p)
            if (std::isfinite(boxes[p].guess)) {
                const double scale = std::max(std::abs(boxes[p].guess), 1e-300);
                d += std::pow((x[p] - boxes[p].guess) / scale, 2);
            }
        return d;
    };
    // Without guesses, the key per unknown is (negative, magnitude): 2, −1 and 0.5 sort as 0.5, 2,
    // −1. The stable sort keeps the search's order for ties.
    std::stable_sort(found.begin(), found.end(), [&](const auto &a, const auto &b) {
        if (guessed && distance(a) != distance(b))
            return distance(a) < distance(b);
        for (std::size_t p = 0; p < a.size(); ++p)
            if (a[p] != b[p])
                return std::pair(a[p] < 0, std::abs(a[p])) < std::pair(b[p] < 0, std::abs(b[p]));
        return false;
    });
}

} // namespace

SetSolution SetSolver::solveSystem(const std::vector<double> &si, const QStringList &unknowns,
                                   const QList<int> &used, const std::vector<UnknownBox> &boxes,
                                   const SystemLimits &limits) const
{
    int choices = 1;
    Layout layout = layoutOf(m_set, si, unknowns, used, choices);
    // Captures the layout by reference, so changes to layout.branch in the loop below reach every
    // evaluation.
    const SystemFunction function = [&](std::span<const double> x, SideValues &sides) {
        layout.put(x);
        sides.left.resize(layout.equations.size());
        sides.right.resize(layout.equations.size());
        for (std::size_t k = 0; k < layout.equations.size(); ++k) {
            sides.left[k] = layout.equations[k]->left().run(layout.values[k], layout.branch[k]);
            sides.right[k] = layout.equations[k]->right().run(layout.values[k], layout.branch[k]);
        }
        return true;
    };
    // Evaluates one equation e at x in extended precision under its current branch.
    const PreciseResidual precise = [&](std::span<const double> x, int e) {
        layout.put(x);
        const auto k = static_cast<std::size_t>(e);
        return layout.equations[k]->evaluatePrecise(layout.values[k], layout.branch[k]);
    };
    SystemLimits each = limits;
    // The time limit is shared evenly across readings: with 4 choices, each search gets a quarter.
    each.maxTime /= choices;
    SetSolution solution;
    solution.unknowns = unknowns;
    std::vector<std::vector<double>> found;
    for (int c = 0; c < choices; ++c) {
        // Decodes c as mixed-radix digits with the branch counts as bases. With counts 2, 1, 2 and
        // c = 3, the branches are 1, 0, 1.
        int rest = c;
        for (std::size_t k = 0; k < layout.equations.size(); ++k) {
            const auto count = static_cast<int>(layout.equations[k]->branchCount());
            layout.branch[k] = static_cast<unsigned>(rest % count);
            rest /= count;
        }
        const SystemResult result =
            searchSystem(static_cast<int>(used.size()), boxes, function, precise, each);
        // Unknowns the search finds tied into a single combination end the whole solve at the
        // first reading that reports them.
        if (!result.loose.empty()) {
            QStringList names;
            for (int u : result.loose)
                names << unknowns[u];
            throw SolveError(QStringLiteral("The equations fix only a combination of %1, not each "
                                            "of them: give a value for one of them and leave "
                                            "another empty.")
                                 .arg(names.join(QStringLiteral(", "))));
        }
        solution.searchStopped = solution.searchStopped || result.stopped;
        solution.moreSolutions = solution.moreSolutions || result.periodic;
        // Solutions from different readings are merged, so one found under two readings is listed
        // once.
        for (const std::vector<double> &x : result.solutions)
            if (std::none_of(found.begin(), found.end(),
                             [&](const auto &s) { return sameSolution(s, x); }))
                found.push_back(x);
    }
    if (found.empty())
        failWithoutSolutions(solution.searchStopped, boxes);
    order(found, boxes);
    // The list is trimmed after ordering, so the solutions kept are those nearest the guesses (or
    // first in order).
    if (static_cast<qsizetype>(found.size()) > MaxListed) {
        found.resize(MaxListed);
        solution.moreSolutions = true;
    }
    for (const std::vector<double> &x : found) {
        QList<Quantity> values;
        // Each value carries an empty unit here; show() assigns the unit each unknown is shown in.
        for (double v : x)
            values.append(Quantity{v, Unit{}});
        solution.solutions.append(values);
    }
    if (solution.searchStopped)
        solution.notes << QStringLiteral("The search stopped at its limit: there may be more.");
    return solution;
}

// Each unknown in its row's unit where it fits what the equations make of it, else in coherent
// SI; with units not checked, the numbers in the row's unit as a label.
void SetSolver::show(SetSolution &solution, const std::vector<SetDimension> &dims,
                     bool checked) const
{
    for (qsizetype u = 0; u < solution.unknowns.size(); ++u) {
        const int index = m_set.rowIndex(solution.unknowns[u]);
        const VariableRow &row = m_set.rows()[index].row;
        const SetDimension &d = dims[static_cast<std::size_t>(index)];
        Unit unit;
        if (!checked) {
            unit.text = row.unitText;
        } else if (const std::optional<Unit> own = rowUnit(row);
                   own && (!d.known || own->dimension == d.dimension || !row.unit)) {
            unit = *own;
        } else if (d.known) {
            unit = m_set.units().siUnit(d.dimension);
        }
        for (QList<Quantity> &values : solution.solutions)
            values[u].unit = unit;
    }
    if (!checked) {
        solution.unitsChecked = false;
        solution.notes << m_set.unitsNote();
    }
}

SetSolution solveSet(const QList<EntryText> &entries, const SetRequest &request,
                     const SystemLimits &limits)
{
    // A solver built for one call, solving once and discarded.
    return SetSolver(entries).solve(request, limits);
}

} // namespace solve
