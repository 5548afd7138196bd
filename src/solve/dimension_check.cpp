/*
 * Checks dimensions by running the equation's postfix program on a stack of Items instead of
 * numbers. Each Item holds a known dimension times a power of the unknown's dimension U, which is
 * still open. The first time two values must agree while their powers of U differ, U is solved for
 * and then fixed for the rest of the run. A Checker is built for one reading of the ± signs.
 * checkDimensions runs every reading and requires them to agree, while sideDimension runs once
 * with no unknown to find the kind of left − right. Mismatches throw UnitMismatch; a unit raised
 * to a power that is not yet typed throws UnitsUndecided.
 */
#include "solve/dimension_check.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace solve {

namespace {

// A value on the checking stack: its dimension is base · U^power, where U is the unknown's
// dimension, found the first time two sides must agree and the powers of U differ.
struct Item
{
    Dimension base;
    // The exponent of U. It is 1 for the unknown itself and 0 for every other variable and literal
    // until products and powers combine them.
    double power = 0;
    bool known = true; // does not depend on the unknown, so `value` is its value
    // Tracked so that an exponent given as a literal or a known variable can be applied to the
    // dimension, as in L^n with n typed.
    double value = 0;
    QString unitText;  // as the user gave it, for a variable on its own
    bool zero = false; // a written 0 (and 0·x): "x^2 - 6x + 9 = 0" holds for a length too
};

class Checker
{
public:
    // Computed once: whether every variable's value is known decides whether power() throws
    // UnitsUndecided or UnitMismatch.
    Checker(std::span<const CheckedVariable> variables, int unknown, unsigned branch)
        : m_variables(variables), m_unknown(unknown), m_branch(branch),
          m_valuesKnown(std::all_of(variables.begin(), variables.end(),
                                    [](const CheckedVariable &v) { return v.valueKnown; }))
    {
    }

    // The steps are in postfix order, as the reader appends them, so the result is the top item
    // once all have run.
    Item run(const Program &program)
    {
        std::vector<Item> stack;
        for (const Step &s : program.steps())
            apply(s, stack);
        return stack.back();
    }

    // Both sides of "=" must be of one kind.
    void requireSides(const Item &left, const Item &right)
    {
        // agree may settle U at this point; checkBranch then returns that dimension.
        if (!agree(left, right))
            throw UnitMismatch(QStringLiteral("the left side is %1 but the right side is %2")
                                   .arg(phrase(left), phrase(right)));
    }

    std::optional<Dimension> unknownDimension() const { return m_unknownDimension; }
    Dimension dimensionOf(const Item &item) const
    {
        // While U is still open it counts as a plain number, so the reported dimension is just the
        // base.
        return item.base * m_unknownDimension.value_or(Dimension()).pow(item.power);
    }

private:
    QString phrase(const Item &item) const { return dimensionOf(item).kindPhrase(item.unitText); }

    // Whether base1·U^p1 can equal base2·U^p2; settles U when it was open and the powers differ.
    bool agree(const Item &a, const Item &b)
    {
        // A written zero fits any kind, so it neither forces U nor causes a mismatch.
        if (a.zero || b.zero)
            return true;
        // U must satisfy base_a·U^pa = base_b·U^pb, so U = (base_b/base_a)^(1/(pa−pb)). For x^2 =
        // A with A in m², this gives (m²)^(1/2) = m.
        if (!m_unknownDimension && std::abs(a.power - b.power) > 1e-12) {
            m_unknownDimension = (b.base / a.base).pow(1 / (a.power - b.power));
            return true;
        }
        // Once U is settled, or the two powers are equal so that U cancels, the full dimensions
        // are compared.
        return dimensionOf(a) == dimensionOf(b);
    }

    void requirePlain(const Item &item, const QString &what)
    {
        // A default Item is a plain number with power 0, so this can settle U as well. In sin(x/L)
        // with L a length, x/L has base 1/m and power 1, which fixes x as a length.
        Item plain;
        if (!agree(item, plain))
            throw UnitMismatch(
                QStringLiteral("%1 needs a plain number, not %2").arg(what, phrase(item)));
    }

    // Unary steps change the top item in place; every other step falls through to the binary case
    // below.
    void apply(const Step &s, std::vector<Item> &stack)
    {
        using Op = Step::Op;
        switch (s.op) {
        case Op::Number:
            // A literal is plain and known, and it is marked zero when its value is 0.
            stack.push_back(Item{Dimension(), 0, true, s.value, QString(), s.value == 0});
            return;
        case Op::Variable:
            stack.push_back(variable(s.index));
            return;
        case Op::Negate:
            // A sign change alters only the value, never the dimension.
            stack.back().value = -stack.back().value;
            return;
        case Op::SignPlusMinus:
            // This reading takes the minus when bit s.index of m_branch is set.
            if (minus(s))
                stack.back().value = -stack.back().value;
            return;
        case Op::PowerConstant:
        case Op::Scale:
        case Op::Call:
            applyUnary(s, stack.back());
            return;
        default:
            break;
        }
        const Item b = stack.back();
        stack.pop_back();
        // The right operand is popped, and the left operand's slot is replaced by the result.
        stack.back() = applyBinary(s, stack.back(), b);
    }

    Item variable(int index) const
    {
        const auto &v = m_variables[static_cast<std::size_t>(index)];
        // The unknown is the bare U: plain base, power 1, value not known.
        if (index == m_unknown)
            return Item{Dimension(), 1, false, 0, QString()};
        return Item{v.dimension, 0, v.valueKnown, v.value, v.unitText};
    }

    void applyUnary(const Step &s, Item &a)
    {
        if (s.op == Step::Op::PowerConstant) {
            // A superscript scales both the base exponents and the power of U. r² with r a length
            // gives m²; x³ with x the unknown gives power 3.
            a.base = a.base.pow(s.value);
            a.power *= s.value;
            a.value = std::pow(a.value, s.value);
        } else if (s.op == Step::Op::Scale) {
            // A degree sign needs a plain operand; the scaling multiplies only the value.
            requirePlain(a, QStringLiteral("°"));
            a = Item{Dimension(), 0, a.known, a.value * s.value, QString()};
        } else if (s.function == Function::Sqrt) {
            // Square root halves every power, so sqrt(L/g) with L in m and g in m/s² gives s.
            a = Item{a.base.pow(0.5), a.power / 2, a.known, std::sqrt(a.value), QString()};
        } else if (s.function != Function::Abs) {
            requirePlain(a, functionName(s.function));
            a = Item{Dimension(), 0, a.known, applyFunction(s.function, a.value), QString()};
        }
        // After a power or a function the result is no longer a variable on its own, so the user's
        // unit text would no longer describe it.
        a.unitText.clear();
    }

    // Whether this reading takes the − of a "±".
    bool minus(const Step &s) const { return ((m_branch >> s.index) & 1U) != 0; }

    Item applyBinary(const Step &step, const Item &a, const Item &b)
    {
        using Op = Step::Op;
        const Op op = step.op;
        const bool known = a.known && b.known;
        switch (op) {
        case Op::Add:
        case Op::Subtract:
        case Op::PlusMinus: {
            if (!agree(a, b))
                throw UnitMismatch(
                    QStringLiteral("%1 cannot be added to %2").arg(phrase(a), phrase(b)));
            // The dimension check is the same for all three operators; only the value depends on
            // the sign this reading takes.
            const double value = op == Op::Subtract || (op == Op::PlusMinus && minus(step))
                                     ? a.value - b.value
                                     : a.value + b.value;
            if (a.zero) // 0 + v is of v's kind
                return Item{b.base, b.power, known, value, QString(), b.zero};
            // Otherwise the left operand's kind is kept, and the zero mark is dropped even when
            // the right operand is zero.
            return Item{a.base, a.power, known, value, QString()};
        }
        case Op::Multiply:
            // A product adds base exponents and powers of U. A zero factor makes the product zero,
            // so 0·x fits any kind.
            return Item{a.base * b.base,   a.power + b.power, known,
                        a.value * b.value, QString(),         a.zero || b.zero};
        case Op::Divide:
            // A quotient is marked zero only when its numerator is.
            return Item{a.base / b.base,   a.power - b.power, known,
                        a.value / b.value, QString(),         a.zero};
        case Op::Power:
            return power(a, b);
        default:
            // Any other binary step keeps the left operand's kind, with value 0.
            return Item{a.base, a.power, known, 0, QString()};
        }
    }

    Item power(const Item &a, const Item &b)
    {
        // The exponent must be plain, and this may itself settle U.
        requirePlain(b, QStringLiteral("a power"));
        // With a known finite exponent, both the dimension and the value are raised: L^n with n =
        // 3 gives m³.
        if (b.known && std::isfinite(b.value))
            return Item{a.base.pow(b.value), a.power * b.value, a.known, std::pow(a.value, b.value),
                        QString()};
        // A power that depends on the unknown changes the kind unless there is none; one whose
        // value is not yet typed can only be checked once it is.
        Item plain;
        if (!agree(a, plain)) {
            if (!m_valuesKnown)
                throw UnitsUndecided();
            throw UnitMismatch(
                QStringLiteral("%1 can only be raised to a known power").arg(phrase(a)));
        }
        // A plain base raised to any power stays plain, but its value is no longer known.
        return Item{Dimension(), 0, false, 0, QString()};
    }

    std::span<const CheckedVariable> m_variables;
    int m_unknown;
    unsigned m_branch; // the reading of the "±" signs, as Program::run takes it
    bool m_valuesKnown;
    // Set at most once, by agree(), and then used by every later comparison in the run.
    std::optional<Dimension> m_unknownDimension;
};

} // namespace

namespace {

// For an expression without "=", the result is the left side's dimension. For an equation, it is
// the dimension the check fixed for the unknown, or empty when nothing pinned it down.
std::optional<Dimension> checkBranch(const Equation &equation,
                                     std::span<const CheckedVariable> variables, int unknown,
                                     unsigned branch)
{
    Checker checker(variables, unknown, branch);
    const Item left = checker.run(equation.left());
    if (!equation.hasEquals())
        return checker.dimensionOf(left);
    const Item right = checker.run(equation.right());
    checker.requireSides(left, right);
    return checker.unknownDimension();
}

} // namespace

// Each reading of the "±" signs is checked: inside a power, the two can give different kinds.
std::optional<Dimension> checkDimensions(const Equation &equation,
                                         std::span<const CheckedVariable> variables, int unknown)
{
    // Branch 0 is the all-plus reading. Every other reading must give the same result, and leaving
    // U open counts as a result of its own.
    const std::optional<Dimension> first = checkBranch(equation, variables, unknown, 0);
    for (unsigned branch = 1; branch < equation.branchCount(); ++branch) {
        const std::optional<Dimension> other = checkBranch(equation, variables, unknown, branch);
        // One reading settling U while another leaves it open is also a mismatch; the open case is
        // shown as "any".
        if (first.has_value() != other.has_value() || (first && !(*first == *other)))
            throw UnitMismatch(
                QStringLiteral("the signs of '±' give %1 different kinds: %2 or %3")
                    .arg(unknown < 0 ? QStringLiteral("the value")
                                     : equation.variables().at(unknown),
                         first ? first->kindPhrase(QString()) : QStringLiteral("any"),
                         other ? other->kindPhrase(QString()) : QStringLiteral("any")));
    }
    return first;
}

std::optional<Dimension> sideDimension(const Equation &equation,
                                       std::span<const CheckedVariable> variables)
{
    // An unknown index of -1 makes no variable the unknown, so each variable keeps its given kind
    // and U stays open.
    Checker checker(variables, -1, 0);
    const Item left = checker.run(equation.left());
    // The left side decides unless it is a written zero; then the right side does. When both are
    // written zeros there is no kind.
    if (!left.zero || !equation.hasEquals())
        return checker.dimensionOf(left);
    const Item right = checker.run(equation.right());
    if (!right.zero)
        return checker.dimensionOf(right);
    return std::nullopt;
}

} // namespace solve
