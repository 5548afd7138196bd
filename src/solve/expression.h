#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace solve {

enum class Function : std::uint8_t {
    Sqrt,
    Exp,
    Ln,
    Log,
    Sin,
    Cos,
    Tan,
    Asin,
    Acos,
    Atan,
    Abs,
    Sinh,
    Cosh,
    Tanh,
    Asinh,
    Acosh,
    Atanh,
};

// The functions the reader knows, by name; nothing for other names.
std::optional<Function> functionNamed(const QString &name);
QString functionName(Function f);
double applyFunction(Function f, double x);
// The same in extended precision.
long double applyFunction(Function f, long double x);

// One side of an equation, compiled to steps on a stack of numbers: a root search evaluates it
// some thousand times, so a step is a switch on a small value and no step allocates.
struct Step
{
    enum class Op : std::uint8_t {
        Number,        // push value
        Variable,      // push variables[index]
        Negate,        // a → −a
        Add,           // a b → a + b
        Subtract,      // a b → a − b
        PlusMinus,     // a b → a ± b: + in branches without bit `index`, − in those with it
        SignPlusMinus, // a → ±a, likewise
        Multiply,
        Divide,
        Power,         // a b → a^b
        PowerConstant, // a → a^value (², ³, ¹)
        Scale,         // a → a·value (°)
        Call,          // a → function(a)
    };
    Op op;
    Function function = Function::Abs;
    int index = 0;
    double value = 0;
};

// A value worked out in extended precision with a bound on the rounding error it carries: the
// bound grows step by step with each operation's own rounding and the errors it passes on.
struct Bounded
{
    long double value = 0;
    long double error = 0;
};

// Where a side stopped having a real value, for the message that says why.
struct DomainProblem
{
    QString message; // "sqrt is not defined for −4", "division by zero"
};

class Program
{
public:
    // Deep enough for any equation the reader accepts (it limits their length).
    static constexpr std::size_t MaxDepth = 512;

    void append(const Step &step);
    bool isEmpty() const { return m_steps.empty(); }
    const std::vector<Step> &steps() const { return m_steps; }

    // NaN where the value is not real (outside a function's domain).
    double run(std::span<const double> variables, unsigned branch = 0) const;
    // The same in extended precision (64-bit mantissa), to tell a root from rounding noise.
    long double runPrecise(std::span<const double> variables, unsigned branch = 0) const;
    // The extended-precision value with a bound on its rounding error.
    Bounded runBounded(std::span<const double> variables, unsigned branch = 0) const;
    // The first step that made the value stop being a finite real number.
    std::optional<DomainProblem> diagnose(std::span<const double> variables,
                                          unsigned branch = 0) const;

private:
    std::vector<Step> m_steps;
    std::size_t m_depth = 0;
};

} // namespace solve
