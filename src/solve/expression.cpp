#include "solve/expression.h"

#include "solve/number_text.h"
#include "solve/solve_error.h"

#include <cmath>

namespace solve {

namespace {

constexpr struct
{
    const char *name;
    Function function;
} Functions[] = {
    {"sqrt", Function::Sqrt}, {"exp", Function::Exp},   {"ln", Function::Ln},
    {"log", Function::Log},   {"sin", Function::Sin},   {"cos", Function::Cos},
    {"tan", Function::Tan},   {"asin", Function::Asin}, {"acos", Function::Acos},
    {"atan", Function::Atan}, {"abs", Function::Abs},
};

template <typename T> T callFunction(Function f, T x)
{
    switch (f) {
    case Function::Sqrt:
        return std::sqrt(x);
    case Function::Exp:
        return std::exp(x);
    case Function::Ln:
        return std::log(x);
    case Function::Log:
        return std::log10(x);
    case Function::Sin:
        return std::sin(x);
    case Function::Cos:
        return std::cos(x);
    case Function::Tan:
        return std::tan(x);
    case Function::Asin:
        return std::asin(x);
    case Function::Acos:
        return std::acos(x);
    case Function::Atan:
        return std::atan(x);
    case Function::Abs:
        return std::abs(x);
    }
    return std::nan("");
}

} // namespace

double applyFunction(Function f, double x) { return callFunction(f, x); }

namespace {

int pops(Step::Op op)
{
    switch (op) {
    case Step::Op::Number:
    case Step::Op::Variable:
        return 0;
    case Step::Op::Add:
    case Step::Op::Subtract:
    case Step::Op::PlusMinus:
    case Step::Op::Multiply:
    case Step::Op::Divide:
    case Step::Op::Power:
        return 2;
    default:
        return 1;
    }
}

// One step on the stack; `top` is the number of values on it.
template <typename T>
inline void apply(const Step &s, T *stack, std::size_t &top, std::span<const double> variables,
                  unsigned branch)
{
    using Op = Step::Op;
    // Only the ± steps read their bit of the branch.
    const auto minus = [&] { return ((branch >> s.index) & 1U) != 0; };
    switch (s.op) {
    case Op::Number:
        stack[top++] = s.value;
        return;
    case Op::Variable:
        stack[top++] = variables[static_cast<std::size_t>(s.index)];
        return;
    case Op::Negate:
        stack[top - 1] = -stack[top - 1];
        return;
    case Op::SignPlusMinus:
        stack[top - 1] = minus() ? -stack[top - 1] : stack[top - 1];
        return;
    case Op::PowerConstant:
        stack[top - 1] = std::pow(stack[top - 1], s.value);
        return;
    case Op::Scale:
        stack[top - 1] *= s.value;
        return;
    case Op::Call:
        stack[top - 1] = callFunction(s.function, stack[top - 1]);
        return;
    default:
        break;
    }
    const T b = stack[--top];
    T &a = stack[top - 1];
    switch (s.op) {
    case Op::Add:
        a += b;
        return;
    case Op::Subtract:
        a -= b;
        return;
    case Op::PlusMinus:
        a = minus() ? a - b : a + b;
        return;
    case Op::Multiply:
        a *= b;
        return;
    case Op::Divide:
        a /= b;
        return;
    case Op::Power:
        a = std::pow(a, b);
        return;
    default:
        return;
    }
}

QString domainMessage(const Step &s, double a, double b)
{
    using Op = Step::Op;
    switch (s.op) {
    case Op::Divide:
        return b == 0 ? QStringLiteral("division by zero") : QString();
    case Op::Power:
    case Op::PowerConstant: {
        const double exponent = s.op == Op::Power ? b : s.value;
        if (a < 0 && exponent != std::floor(exponent))
            return QStringLiteral("a negative number (%1) has no real power %2")
                .arg(formatNumber(a), formatNumber(exponent));
        if (a == 0 && exponent < 0)
            return QStringLiteral("division by zero");
        return QString();
    }
    case Op::Call: {
        const QString name = functionName(s.function);
        switch (s.function) {
        case Function::Sqrt:
            return QStringLiteral("sqrt is not defined for %1: it needs 0 or more")
                .arg(formatNumber(a));
        case Function::Ln:
        case Function::Log:
            return QStringLiteral("%1 is not defined for %2: it needs a value above 0")
                .arg(name, formatNumber(a));
        case Function::Asin:
        case Function::Acos:
            return QStringLiteral("%1 is not defined for %2: it needs a value from −1 to 1")
                .arg(name, formatNumber(a));
        default:
            return QString();
        }
    }
    default:
        return QString();
    }
}

} // namespace

std::optional<Function> functionNamed(const QString &name)
{
    for (const auto &f : Functions)
        if (name == QLatin1String(f.name))
            return f.function;
    return std::nullopt;
}

QString functionName(Function function)
{
    for (const auto &f : Functions)
        if (f.function == function)
            return QLatin1String(f.name);
    return QString();
}

void Program::append(const Step &step)
{
    const int popped = pops(step.op);
    m_depth = m_depth + 1 - static_cast<std::size_t>(popped);
    if (m_depth > MaxDepth)
        throw SolveError(QStringLiteral("the equation is too deeply nested"));
    m_maxDepth = std::max(m_maxDepth, m_depth);
    m_steps.push_back(step);
}

double Program::run(std::span<const double> variables, unsigned branch) const
{
    std::array<double, MaxDepth> stack;
    std::size_t top = 0;
    for (const Step &s : m_steps)
        apply(s, stack.data(), top, variables, branch);
    return top == 1 ? stack[0] : std::nan("");
}

long double Program::runPrecise(std::span<const double> variables, unsigned branch) const
{
    std::array<long double, MaxDepth> stack;
    std::size_t top = 0;
    for (const Step &s : m_steps)
        apply(s, stack.data(), top, variables, branch);
    return top == 1 ? stack[0] : std::nanl("");
}

std::optional<DomainProblem> Program::diagnose(std::span<const double> variables,
                                               unsigned branch) const
{
    std::array<double, MaxDepth> stack;
    std::size_t top = 0;
    for (const Step &s : m_steps) {
        const int popped = pops(s.op);
        const double a = popped == 2 ? stack[top - 2] : popped == 1 ? stack[top - 1] : 0;
        const double b = popped == 2 ? stack[top - 1] : 0;
        const bool finiteBefore = std::isfinite(a) && std::isfinite(b);
        apply(s, stack.data(), top, variables, branch);
        if (finiteBefore && !std::isfinite(stack[top - 1])) {
            QString message = domainMessage(s, a, b);
            if (message.isEmpty())
                message = std::isnan(stack[top - 1])
                              ? QStringLiteral("the value is not a real number")
                              : QStringLiteral("a value is too large to compute");
            return DomainProblem{message};
        }
    }
    return std::nullopt;
}

} // namespace solve
