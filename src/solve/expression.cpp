/*
 * Evaluates compiled equations. A Program is a postfix list of Steps: each step pushes a number or
 * a variable, or replaces the top values with their combination. run evaluates in double and
 * runPrecise in long double. runBounded works in long double while carrying a bound on each stack
 * value's accumulated error, and diagnose reruns in double to explain the first step that turned
 * finite operands into an infinity or NaN. All four share apply, so they agree step for step, and
 * the branch bits choose the sign at each ± step.
 */
#include "solve/expression.h"

#include "solve/number_text.h"
#include "solve/solve_error.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace solve {

namespace {

// One table serves both directions: functionNamed matches names exactly and case-sensitively, and
// functionName maps an enum value back to its name.
constexpr struct
{
    const char *name;
    Function function;
} Functions[] = {
    {"sqrt", Function::Sqrt},   {"exp", Function::Exp},     {"ln", Function::Ln},
    {"log", Function::Log},     {"sin", Function::Sin},     {"cos", Function::Cos},
    {"tan", Function::Tan},     {"asin", Function::Asin},   {"acos", Function::Acos},
    {"atan", Function::Atan},   {"abs", Function::Abs},     {"sinh", Function::Sinh},
    {"cosh", Function::Cosh},   {"tanh", Function::Tanh},   {"asinh", Function::Asinh},
    {"acosh", Function::Acosh}, {"atanh", Function::Atanh},
};

// Instantiated for double and long double; the std overloads then compute at the argument's
// precision.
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
    case Function::Sinh:
        return std::sinh(x);
    case Function::Cosh:
        return std::cosh(x);
    case Function::Tanh:
        return std::tanh(x);
    case Function::Asinh:
        return std::asinh(x);
    case Function::Acosh:
        return std::acosh(x);
    case Function::Atanh:
        // ±1 would give an infinity: the function has no value there.
        return std::abs(x) < 1 ? std::atanh(x) : std::nan("");
    }
    return std::nan("");
}

// How much an error in the argument grows through the function: |f'(x)|, given x and f(x).
long double slope(Function f, long double x, long double fx)
{
    switch (f) {
    case Function::Sqrt:
        return 1 / (2 * fx);
    case Function::Exp:
        return fx;
    case Function::Ln:
        return 1 / x;
    case Function::Log:
        return 1 / (x * std::numbers::ln10_v<long double>);
    case Function::Sin:
    case Function::Cos:
    case Function::Abs:
        return 1;
    case Function::Tan:
        return 1 + fx * fx;
    case Function::Asin:
    case Function::Acos:
        return 1 / std::sqrt(1 - x * x);
    case Function::Atan:
        return 1 / (1 + x * x);
    case Function::Sinh:
        return std::cosh(x);
    case Function::Cosh:
        return std::abs(std::sinh(x));
    case Function::Tanh:
        return 1 - fx * fx;
    case Function::Asinh:
        return 1 / std::sqrt(1 + x * x);
    case Function::Acosh:
        return 1 / std::sqrt(x * x - 1);
    case Function::Atanh:
        return 1 / (1 - x * x);
    }
    return 0;
}

} // namespace

double applyFunction(Function f, double x) { return callFunction(f, x); }

long double applyFunction(Function f, long double x) { return callFunction(f, x); }

namespace {

// How many values a step takes off the stack. Number and Variable take none and push one; the
// default cases (Negate, SignPlusMinus, PowerConstant, Scale, Call) take one and put one back.
// append uses this to track depth, and runBounded and diagnose use it to read operands before
// apply overwrites them.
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

// Squares and cubes by multiplication: c², r² and v² stand in many equations, and the C
// library's pow() costs as much as the rest of an evaluation together. The square is the
// correctly rounded one pow() gives; the cube is within an ulp of it.
template <typename T, typename E> inline T power(T a, E b)
{
    if (b == 2)
        return a * a;
    if (b == 3)
        return a * a * a;
    return std::pow(a, b);
}

// One step on the stack; `top` is the number of values on it.
template <typename T>
inline void apply(const Step &s, T *stack, std::size_t &top, std::span<const double> variables,
                  unsigned branch)
{
    using Op = Step::Op;
    // Only the ± steps read their bit of the branch.
    const auto minus = [&] { return ((branch >> s.index) & 1U) != 0; };
    // Pushes and one-operand steps rewrite the stack in place and return. Every other step falls
    // through to pop b and combine it into a. For ± steps, s.index picks the branch bit: branch
    // 0b10 makes the step with index 1 subtract and the one with index 0 add.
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
        stack[top - 1] = power(stack[top - 1], s.value);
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
    // b is the top value and a the one beneath, so "x - y", compiled as x y −, gives x − y.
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
        a = power(a, b);
        return;
    default:
        return;
    }
}

// Only called once a step has turned finite operands into a non-finite result. The empty string
// means no rule names the cause, and the caller then uses a generic message.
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
        // 0 to a negative power is reported as division by zero, as 0^−1 = 1/0.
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
        case Function::Acosh:
            return QStringLiteral("acosh is not defined for %1: it needs 1 or more")
                .arg(formatNumber(a));
        case Function::Atanh:
            return QStringLiteral("atanh is not defined for %1: it needs a value between −1 and 1")
                .arg(formatNumber(a));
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

// Each step adds one value and removes what it pops, so "a b +" runs the depth 1, 2, 1. Checking
// after every step keeps each intermediate depth within MaxDepth, which bounds the fixed stacks
// used by run and the others.
void Program::append(const Step &step)
{
    const int popped = pops(step.op);
    m_depth = m_depth + 1 - static_cast<std::size_t>(popped);
    if (m_depth > MaxDepth)
        throw SolveError(QStringLiteral("the equation is too deeply nested"));
    m_steps.push_back(step);
}

double Program::run(std::span<const double> variables, unsigned branch) const
{
    std::array<double, MaxDepth> stack;
    std::size_t top = 0;
    for (const Step &s : m_steps)
        apply(s, stack.data(), top, variables, branch);
    // A well-formed program leaves exactly one value; anything else gives NaN.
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

namespace {

// Half the long double epsilon: the relative error of one correctly rounded operation.
constexpr long double Rounding = std::numeric_limits<long double>::epsilon() / 2;

// The error a power passes on from its base's error `ea` and its exponent's `eb`.
long double powerError(long double a, long double b, long double r, long double ea, long double eb)
{
    if (a == 0)
        return ea == 0 ? 0 : std::pow(ea, std::max<long double>(b, 0));
    return std::abs(r * b / a) * ea + std::abs(r * std::log(std::abs(a))) * eb;
}

// The error of a step's result: what its operands carried, grown by the operation, and the
// operation's own rounding (a library function's result within an ulp or so).
long double stepError(const Step &s, long double a, long double b, long double ea, long double eb,
                      long double r)
{
    using Op = Step::Op;
    switch (s.op) {
    case Op::Number:
    case Op::Variable:
    case Op::Negate:
    case Op::SignPlusMinus:
        return ea;
    case Op::Add:
    case Op::Subtract:
    case Op::PlusMinus:
        return ea + eb + Rounding * std::abs(r);
    case Op::Multiply:
        return std::abs(b) * ea + std::abs(a) * eb + Rounding * std::abs(r);
    case Op::Divide:
        return (ea + std::abs(r) * eb) / std::abs(b) + Rounding * std::abs(r);
    case Op::Scale:
        return std::abs(s.value) * ea + Rounding * std::abs(r);
    case Op::Power:
        return powerError(a, b, r, ea, eb) + 2 * Rounding * std::abs(r);
    case Op::PowerConstant:
        return powerError(a, s.value, r, ea, 0) + 2 * Rounding * std::abs(r);
    case Op::Call:
        return slope(s.function, a, r) * ea + 2 * Rounding * std::abs(r);
    }
    // An op not listed gets an infinite bound.
    return std::numeric_limits<long double>::infinity();
}

} // namespace

// Each step's operands and their errors are read before apply overwrites the stack. After the
// step, errors[top − 1] lines up with the new top, so the errors array stays parallel to the
// values.
Bounded Program::runBounded(std::span<const double> variables, unsigned branch) const
{
    std::array<long double, MaxDepth> stack;
    std::array<long double, MaxDepth> errors;
    std::size_t top = 0;
    for (const Step &s : m_steps) {
        const int popped = pops(s.op);
        const long double a = popped == 2 ? stack[top - 2] : popped == 1 ? stack[top - 1] : 0;
        const long double b = popped == 2 ? stack[top - 1] : 0;
        const long double ea = popped == 2 ? errors[top - 2] : popped == 1 ? errors[top - 1] : 0;
        const long double eb = popped == 2 ? errors[top - 1] : 0;
        apply(s, stack.data(), top, variables, branch);
        errors[top - 1] = stepError(s, a, b, ea, eb, stack[top - 1]);
    }
    if (top != 1)
        return {std::nanl(""), std::nanl("")};
    return {stack[0], errors[0]};
}

// Each step's operands are captured beforehand, so the message can quote them. Number and Variable
// see a = b = 0, which counts as finite, so an input that is itself infinite or NaN is reported at
// its push, with the generic message. nullopt means every step stayed finite.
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
