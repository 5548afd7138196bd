#include "solve/dimension_check.h"

#include <cmath>
#include <vector>

namespace solve {

namespace {

// A value on the checking stack: its dimension is base · U^power, where U is the unknown's
// dimension, found the first time two sides must agree and the powers of U differ.
struct Item
{
    Dimension base;
    double power = 0;
    bool known = true; // does not depend on the unknown, so `value` is its value
    double value = 0;
    QString unitText;  // as the user gave it, for a variable on its own
    bool zero = false; // a written 0 (and 0·x): "x^2 - 6x + 9 = 0" holds for a length too
};

class Checker
{
public:
    Checker(std::span<const CheckedVariable> variables, int unknown)
        : m_variables(variables), m_unknown(unknown)
    {
    }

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
        if (!agree(left, right))
            throw UnitMismatch(QStringLiteral("the left side is %1 but the right side is %2")
                                   .arg(phrase(left), phrase(right)));
    }

    std::optional<Dimension> unknownDimension() const { return m_unknownDimension; }
    Dimension dimensionOf(const Item &item) const
    {
        return item.base * m_unknownDimension.value_or(Dimension()).pow(item.power);
    }

private:
    QString phrase(const Item &item) const { return dimensionOf(item).kindPhrase(item.unitText); }

    // Whether base1·U^p1 can equal base2·U^p2; settles U when it was open and the powers differ.
    bool agree(const Item &a, const Item &b)
    {
        if (a.zero || b.zero)
            return true;
        if (!m_unknownDimension && std::abs(a.power - b.power) > 1e-12) {
            m_unknownDimension = (b.base / a.base).pow(1 / (a.power - b.power));
            return true;
        }
        return dimensionOf(a) == dimensionOf(b);
    }

    void requirePlain(const Item &item, const QString &what)
    {
        Item plain;
        if (!agree(item, plain))
            throw UnitMismatch(
                QStringLiteral("%1 needs a plain number, not %2").arg(what, phrase(item)));
    }

    void apply(const Step &s, std::vector<Item> &stack)
    {
        using Op = Step::Op;
        switch (s.op) {
        case Op::Number:
            stack.push_back(Item{Dimension(), 0, true, s.value, QString(), s.value == 0});
            return;
        case Op::Variable: {
            const auto &v = m_variables[static_cast<std::size_t>(s.index)];
            if (s.index == m_unknown)
                stack.push_back(Item{Dimension(), 1, false, 0, QString()});
            else
                stack.push_back(Item{v.dimension, 0, true, v.value, v.unitText});
            return;
        }
        default:
            break;
        }
        if (s.op == Op::Negate || s.op == Op::SignPlusMinus) {
            stack.back().value = -stack.back().value;
            return;
        }
        if (s.op == Op::PowerConstant || s.op == Op::Scale || s.op == Op::Call) {
            Item &a = stack.back();
            if (s.op == Op::PowerConstant) {
                a.base = a.base.pow(s.value);
                a.power *= s.value;
                a.value = std::pow(a.value, s.value);
            } else if (s.op == Op::Scale) {
                requirePlain(a, QStringLiteral("°"));
                a = Item{Dimension(), 0, a.known, a.value * s.value, QString()};
            } else if (s.function == Function::Sqrt) {
                a = Item{a.base.pow(0.5), a.power / 2, a.known, std::sqrt(a.value), QString()};
            } else if (s.function != Function::Abs) {
                requirePlain(a, functionName(s.function));
                a = Item{Dimension(), 0, a.known, applyFunction(s.function, a.value), QString()};
            }
            a.unitText.clear();
            return;
        }

        const Item b = stack.back();
        stack.pop_back();
        Item &a = stack.back();
        Item r{a.base, a.power, a.known && b.known, 0, QString()};
        switch (s.op) {
        case Op::Add:
        case Op::Subtract:
        case Op::PlusMinus:
            if (!agree(a, b))
                throw UnitMismatch(
                    QStringLiteral("%1 cannot be added to %2").arg(phrase(a), phrase(b)));
            r.value = s.op == Op::Subtract ? a.value - b.value : a.value + b.value;
            if (a.zero) // 0 + v is of v's kind
                r = Item{b.base, b.power, r.known, r.value, QString(), b.zero};
            break;
        case Op::Multiply:
            r = Item{a.base * b.base,   a.power + b.power, r.known,
                     a.value * b.value, QString(),         a.zero || b.zero};
            break;
        case Op::Divide:
            r = Item{a.base / b.base,   a.power - b.power, r.known,
                     a.value / b.value, QString(),         a.zero};
            break;
        case Op::Power:
            requirePlain(b, QStringLiteral("a power"));
            if (b.known && std::isfinite(b.value)) {
                r = Item{a.base.pow(b.value), a.power * b.value, r.known,
                         std::pow(a.value, b.value), QString()};
            } else {
                // A power that depends on the unknown changes the kind unless there is none.
                Item plain;
                if (!agree(a, plain))
                    throw UnitMismatch(
                        QStringLiteral("%1 can only be raised to a known power").arg(phrase(a)));
                r = Item{Dimension(), 0, false, 0, QString()};
            }
            break;
        default:
            break;
        }
        a = r;
    }

    std::span<const CheckedVariable> m_variables;
    int m_unknown;
    std::optional<Dimension> m_unknownDimension;
};

} // namespace

std::optional<Dimension> checkDimensions(const Equation &equation,
                                         std::span<const CheckedVariable> variables, int unknown)
{
    Checker checker(variables, unknown);
    const Item left = checker.run(equation.left());
    if (!equation.hasEquals())
        return checker.dimensionOf(left);
    const Item right = checker.run(equation.right());
    checker.requireSides(left, right);
    return checker.unknownDimension();
}

} // namespace solve
