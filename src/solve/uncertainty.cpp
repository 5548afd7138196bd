#include "solve/uncertainty.h"

#include "solve/equation.h"
#include "solve/solve_error.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace solve {

namespace {

// Forward-mode automatic differentiation: a value and its derivative along one input, carried
// through the same steps the root search evaluates, so the derivatives are exact (to rounding)
// for every equation the reader accepts.
struct Dual
{
    double v = 0;
    double d = 0;
};

Dual callDual(Function f, Dual x)
{
    const double v = applyFunction(f, x.v);
    switch (f) {
    case Function::Sqrt:
        return {v, x.d / (2 * v)};
    case Function::Exp:
        return {v, x.d * v};
    case Function::Ln:
        return {v, x.d / x.v};
    case Function::Log:
        return {v, x.d / (x.v * std::numbers::ln10)};
    case Function::Sin:
        return {v, x.d * std::cos(x.v)};
    case Function::Cos:
        return {v, -x.d * std::sin(x.v)};
    case Function::Tan:
        return {v, x.d * (1 + v * v)};
    case Function::Asin:
        return {v, x.d / std::sqrt(1 - x.v * x.v)};
    case Function::Acos:
        return {v, -x.d / std::sqrt(1 - x.v * x.v)};
    case Function::Atan:
        return {v, x.d / (1 + x.v * x.v)};
    case Function::Abs:
        return {v, x.v < 0 ? -x.d : x.v > 0 ? x.d : 0};
    case Function::Sinh:
        return {v, x.d * std::cosh(x.v)};
    case Function::Cosh:
        return {v, x.d * std::sinh(x.v)};
    case Function::Tanh:
        return {v, x.d * (1 - v * v)};
    case Function::Asinh:
        return {v, x.d / std::sqrt(x.v * x.v + 1)};
    case Function::Acosh:
        return {v, x.d / std::sqrt(x.v * x.v - 1)};
    case Function::Atanh:
        return {v, x.d / (1 - x.v * x.v)};
    }
    // Every function has its derivative above (a new one is a warning in the switch).
    return {v, std::numeric_limits<double>::quiet_NaN()};
}

// a^b with both sides carrying derivatives; the ln a term only where b varies.
Dual powerDual(Dual a, Dual b)
{
    const double v = std::pow(a.v, b.v);
    double d = 0;
    if (a.d != 0)
        d += b.v * std::pow(a.v, b.v - 1) * a.d;
    if (b.d != 0)
        d += v * std::log(a.v) * b.d;
    return {v, d};
}

Dual binaryDual(Step::Op op, Dual a, Dual b, bool minus)
{
    using Op = Step::Op;
    switch (op) {
    case Op::Add:
        return {a.v + b.v, a.d + b.d};
    case Op::Subtract:
        return {a.v - b.v, a.d - b.d};
    case Op::PlusMinus:
        return minus ? Dual{a.v - b.v, a.d - b.d} : Dual{a.v + b.v, a.d + b.d};
    case Op::Multiply:
        return {a.v * b.v, a.d * b.v + a.v * b.d};
    case Op::Divide:
        return {a.v / b.v, (a.d * b.v - a.v * b.d) / (b.v * b.v)};
    case Op::Power:
        return powerDual(a, b);
    default:
        return {std::nan(""), std::nan("")};
    }
}

// The program's value and its derivative along the variable `along`.
Dual runDual(const Program &program, std::span<const double> values, std::size_t along,
             unsigned branch)
{
    using Op = Step::Op;
    std::array<Dual, Program::MaxDepth> stack;
    std::size_t top = 0;
    for (const Step &s : program.steps()) {
        // Only the ± steps read their bit of the branch.
        const auto minus = [&] { return ((branch >> s.index) & 1U) != 0; };
        switch (s.op) {
        case Op::Number:
            stack[top++] = {s.value, 0};
            continue;
        case Op::Variable: {
            const auto i = static_cast<std::size_t>(s.index);
            stack[top++] = {values[i], i == along ? 1.0 : 0.0};
            continue;
        }
        case Op::Negate:
            stack[top - 1] = {-stack[top - 1].v, -stack[top - 1].d};
            continue;
        case Op::SignPlusMinus:
            if (minus())
                stack[top - 1] = {-stack[top - 1].v, -stack[top - 1].d};
            continue;
        case Op::PowerConstant:
            stack[top - 1] = powerDual(stack[top - 1], {s.value, 0});
            continue;
        case Op::Scale:
            stack[top - 1] = {stack[top - 1].v * s.value, stack[top - 1].d * s.value};
            continue;
        case Op::Call:
            stack[top - 1] = callDual(s.function, stack[top - 1]);
            continue;
        default:
            break;
        }
        const Dual b = stack[--top];
        stack[top - 1] = binaryDual(s.op, stack[top - 1], b, s.op == Op::PlusMinus && minus());
    }
    return top == 1 ? stack[0] : Dual{std::nan(""), std::nan("")};
}

// The equation as a function of all its variables in one branch of its "±" signs: the
// residual left − right of an equation, the value of an expression.
class Model
{
public:
    Model(const Equation &equation, int unknown) : m_equation(equation), m_unknown(unknown) {}

    double value(std::span<const double> values, unsigned branch) const
    {
        return m_equation.evaluate(values, branch);
    }

    // ∂/∂ each variable, in the order of the equation's variables.
    std::vector<double> gradient(std::span<const double> values, unsigned branch) const
    {
        std::vector<double> partials(values.size(), 0.0);
        for (std::size_t i = 0; i < values.size(); ++i) {
            double d = runDual(m_equation.left(), values, i, branch).d;
            if (m_equation.hasEquals())
                d -= runDual(m_equation.right(), values, i, branch).d;
            partials[i] = d;
        }
        return partials;
    }

    double derivative(std::span<const double> values, std::size_t along, unsigned branch) const
    {
        double d = runDual(m_equation.left(), values, along, branch).d;
        if (m_equation.hasEquals())
            d -= runDual(m_equation.right(), values, along, branch).d;
        return d;
    }

    bool solved() const { return m_unknown >= 0; }
    std::size_t unknown() const { return static_cast<std::size_t>(m_unknown); }
    unsigned branchCount() const { return m_equation.branchCount(); }

    // The branch a value belongs to: the residual nearest zero, or the expression's value
    // nearest it.
    unsigned branchOf(std::vector<double> values, double y) const
    {
        unsigned best = 0;
        double bestMiss = std::numeric_limits<double>::infinity();
        for (unsigned branch = 0; branch < branchCount(); ++branch) {
            double miss = 0;
            if (solved()) {
                values[unknown()] = y;
                miss = std::abs(value(values, branch));
            } else {
                miss = std::abs(value(values, branch) - y);
            }
            if (miss < bestMiss) {
                best = branch;
                bestMiss = miss;
            }
        }
        return best;
    }

    // The root near `start` with the inputs in `values` (Newton's steps with the exact
    // derivative); an expression's value. Nothing when it does not settle.
    std::optional<double> follow(std::vector<double> values, double start, unsigned branch,
                                 double tolerance) const
    {
        if (!solved()) {
            const double v = value(values, branch);
            return std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
        }
        double y = start;
        for (int step = 0; step < 60; ++step) {
            values[unknown()] = y;
            const double f = value(values, branch);
            const double fy = derivative(values, unknown(), branch);
            if (f == 0)
                return y;
            if (!std::isfinite(f) || !std::isfinite(fy) || fy == 0)
                return std::nullopt;
            const double next = y - f / fy;
            if (!std::isfinite(next))
                return std::nullopt;
            if (std::abs(next - y) <=
                std::max(tolerance, 4 * std::numeric_limits<double>::epsilon() *
                                        std::max(std::abs(y), std::abs(next))))
                return next;
            y = next;
        }
        return std::nullopt;
    }

private:
    const Equation &m_equation;
    int m_unknown;
};

// The inputs in the equation's order, with their uncertainties.
struct Inputs
{
    std::vector<double> values;
    std::vector<double> uncertainties;
    QStringList names;
};

Inputs inputsFor(const Equation &equation, int unknown, const QHash<QString, UncertainInput> &given)
{
    Inputs inputs;
    inputs.names = equation.variables();
    QStringList missing;
    for (int i = 0; i < inputs.names.size(); ++i) {
        const auto it = given.constFind(inputs.names[i]);
        if (i != unknown && it == given.cend())
            missing << inputs.names[i];
        const bool known = i != unknown && it != given.cend();
        inputs.values.push_back(known ? it->value.si : 0.0);
        inputs.uncertainties.push_back(known ? std::abs(it->uncertainty) : 0.0);
    }
    if (!missing.isEmpty())
        throw SolveError(
            QStringLiteral("a value is missing: %1").arg(missing.join(QStringLiteral(", "))));
    return inputs;
}

} // namespace

namespace {

// How far a solution must settle when followed beside its first-order step: far finer than
// the curvature that is looked for.
constexpr double FollowTolerance = 1e-9;
// Every corner of the inputs' ranges is solved up to this many uncertain inputs; beyond, the
// two corners the signs of the sensitivities point to.
constexpr std::size_t MaxCornerInputs = 6;

struct Sensitivities
{
    std::vector<double> perInput; // ∂y/∂x for each variable of the equation (0 for the unknown)
    QString reason;               // why first order cannot be used; empty when it can
};

QString format(double value) { return QString::number(value, 'g', 6); }

// ∂y/∂xi = −(∂F/∂xi)/(∂F/∂y) for a solved unknown, ∂f/∂xi for an expression.
Sensitivities sensitivities(const Model &model, const Inputs &inputs, double y, unsigned branch)
{
    std::vector<double> values = inputs.values;
    if (model.solved())
        values[model.unknown()] = y;
    const std::vector<double> partials = model.gradient(values, branch);
    Sensitivities s;
    s.perInput.assign(values.size(), 0.0);
    double dy = -1;
    if (model.solved()) {
        dy = partials[model.unknown()];
        const QString &name = inputs.names[static_cast<qsizetype>(model.unknown())];
        if (dy == 0)
            s.reason = QStringLiteral("the equation's slope in %1 is zero at %1 = %2 (a double "
                                      "root): first order gives no uncertainty")
                           .arg(name, format(y));
        else if (!std::isfinite(dy))
            s.reason =
                QStringLiteral("the equation has no slope in %1 at %1 = %2").arg(name, format(y));
        if (!s.reason.isEmpty())
            return s;
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (model.solved() && i == model.unknown())
            continue;
        s.perInput[i] = -partials[i] / dy;
        if (inputs.uncertainties[i] > 0 && !std::isfinite(s.perInput[i]))
            s.reason = QStringLiteral("the result has no slope in %1 there")
                           .arg(inputs.names[static_cast<qsizetype>(i)]);
    }
    return s;
}

void firstOrder(const Inputs &inputs, const Sensitivities &s, UncertainValue &out)
{
    long double variance = 0;
    for (std::size_t i = 0; i < inputs.values.size(); ++i) {
        const double u = inputs.uncertainties[i];
        if (!(u > 0))
            continue;
        const double c = std::abs(s.perInput[i]) * u;
        variance += static_cast<long double>(c) * c;
        out.contributions.append(
            Contribution{inputs.names[static_cast<qsizetype>(i)], s.perInput[i], c, 0});
    }
    out.uncertainty = static_cast<double>(std::sqrt(variance));
    for (Contribution &c : out.contributions)
        c.share = variance > 0 ? static_cast<double>(static_cast<long double>(c.uncertainty) *
                                                     c.uncertainty / variance)
                               : 0;
    std::stable_sort(
        out.contributions.begin(), out.contributions.end(),
        [](const Contribution &a, const Contribution &b) { return a.uncertainty > b.uncertainty; });
}

// Whether the result moves evenly with each input over its uncertainty: the solution followed
// to x ± u(x) departs from the straight line by its curvature.
QString curvatureProblem(const Model &model, const Inputs &inputs, const Sensitivities &s, double y,
                         unsigned branch, double u)
{
    long double bent = 0;
    for (std::size_t i = 0; i < inputs.values.size(); ++i) {
        const double ui = inputs.uncertainties[i];
        if (!(ui > 0))
            continue;
        const double step = s.perInput[i] * ui;
        const double tolerance = FollowTolerance * std::max(std::abs(step), u);
        std::vector<double> values = inputs.values;
        values[i] = inputs.values[i] + ui;
        const std::optional<double> up = model.follow(values, y + step, branch, tolerance);
        values[i] = inputs.values[i] - ui;
        const std::optional<double> down = model.follow(values, y - step, branch, tolerance);
        const QString &name = inputs.names[static_cast<qsizetype>(i)];
        if (!up || !down)
            return QStringLiteral("the solution cannot be followed over the uncertainty of %1")
                .arg(name);
        const double d = ((*up - y) + (*down - y)) / 2;
        bent += static_cast<long double>(d) * d;
    }
    if (std::sqrt(bent) > CurvatureLimit * u)
        return QStringLiteral("the uncertainties are too large for first order: the curvature "
                              "of the equation matters");
    return QString();
}

// The corners of the inputs' ranges to solve at: +1 puts an input at x + u, −1 at x − u, 0
// leaves an exact one as it is.
std::vector<std::vector<int>> corners(const Inputs &inputs, const Sensitivities &s)
{
    std::vector<std::size_t> uncertain;
    for (std::size_t i = 0; i < inputs.values.size(); ++i)
        if (inputs.uncertainties[i] > 0)
            uncertain.push_back(i);
    std::vector<std::vector<int>> signs;
    if (uncertain.size() <= MaxCornerInputs) {
        for (unsigned mask = 0; mask < (1U << uncertain.size()); ++mask) {
            std::vector<int> corner(inputs.values.size(), 0);
            for (std::size_t k = 0; k < uncertain.size(); ++k)
                corner[uncertain[k]] = ((mask >> k) & 1U) != 0 ? 1 : -1;
            signs.push_back(std::move(corner));
        }
        return signs;
    }
    std::vector<int> up(inputs.values.size(), 0);
    for (const std::size_t i : uncertain)
        up[i] = s.perInput[i] < 0 ? -1 : 1;
    std::vector<int> down = up;
    for (int &sign : down)
        sign = -sign;
    return {up, down};
}

// The interval from solving at the extremes of the inputs: the solutions that stay nearer this
// one than its neighbours (`below` to `above`), each corner of the inputs' ranges solved anew.
void extremes(const Model &model, const Inputs &inputs, const Sensitivities &s, double y,
              unsigned branch, double below, double above, const SearchLimits &limits,
              UncertainValue &out)
{
    out.low = out.high = y;
    const std::vector<std::vector<int>> masks = corners(inputs, s);
    // The limits hold for all the corners together.
    SearchLimits perCorner = limits;
    perCorner.maxEvaluations /= static_cast<long>(masks.size());
    perCorner.maxTime /= static_cast<long>(masks.size());
    for (const std::vector<int> &corner : masks) {
        std::vector<double> values = inputs.values;
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] += corner[i] * inputs.uncertainties[i];
        std::vector<double> found;
        if (!model.solved()) {
            found.push_back(model.value(values, branch));
        } else {
            RootSearch search(
                [&](double x) {
                    values[model.unknown()] = x;
                    return model.value(values, branch);
                },
                perCorner);
            found = search.find().roots;
        }
        for (const double r : found)
            if (std::isfinite(r) && r > below && r < above) {
                out.low = std::min(out.low, r);
                out.high = std::max(out.high, r);
            }
    }
}

} // namespace

UncertainSolution propagate(const Solver &solver, const Solution &solution,
                            const QHash<QString, UncertainInput> &given, const SearchLimits &limits)
{
    const Equation &equation = solver.equation();
    const int unknown = solution.variable.isEmpty()
                            ? -1
                            : static_cast<int>(equation.variables().indexOf(solution.variable));
    if (!solution.variable.isEmpty() && unknown < 0)
        throw SolveError(QStringLiteral("the equation has no variable %1").arg(solution.variable));
    const Model model(equation, unknown);
    const Inputs inputs = inputsFor(equation, unknown, given);

    UncertainSolution result;
    result.solution = solution;
    result.anyUncertain = std::any_of(inputs.uncertainties.cbegin(), inputs.uncertainties.cend(),
                                      [](double u) { return u > 0; });
    std::vector<double> sorted;
    for (const Quantity &q : solution.values)
        sorted.push_back(q.si);
    std::sort(sorted.begin(), sorted.end());
    const double infinity = std::numeric_limits<double>::infinity();
    // The limits hold for all the solutions together.
    SearchLimits perValue = limits;
    if (!solution.values.isEmpty()) {
        perValue.maxEvaluations /= solution.values.size();
        perValue.maxTime /= solution.values.size();
    }
    for (const Quantity &q : solution.values) {
        UncertainValue v;
        v.value = q;
        v.low = v.high = q.si;
        if (result.anyUncertain) {
            const unsigned branch = model.branchOf(inputs.values, q.si);
            const Sensitivities s = sensitivities(model, inputs, q.si, branch);
            v.reason = s.reason;
            if (v.reason.isEmpty()) {
                firstOrder(inputs, s, v);
                if (v.uncertainty > 0)
                    v.reason = curvatureProblem(model, inputs, s, q.si, branch, v.uncertainty);
            }
            if (!v.reason.isEmpty()) {
                v.firstOrder = false;
                const auto at = std::lower_bound(sorted.cbegin(), sorted.cend(), q.si);
                const double below = at == sorted.cbegin() ? -infinity : (*(at - 1) + q.si) / 2;
                const double above = at + 1 == sorted.cend() ? infinity : (*(at + 1) + q.si) / 2;
                extremes(model, inputs, s, q.si, branch, below, above, perValue, v);
            }
        }
        result.values.append(v);
    }
    return result;
}

} // namespace solve
