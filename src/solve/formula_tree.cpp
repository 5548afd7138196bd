/*
 * Builds formula trees and simplifies them while building. The public constructors (negate, add,
 * multiply, power, …) rewrite their result into a normal form. Products and quotients are taken
 * apart by collect into a number times powers of factors, then rebuilt by build. Sums are taken
 * apart by collectTerms into weighted terms plus a constant, then rebuilt by joined. fromSteps
 * replays a compiled Program through these constructors for one ± branch. together, expanded,
 * commonFactor and dividedTerms rewrite whole trees with the same helpers, and evaluate computes a
 * tree's value in long double. Nodes are shared between trees; the only write after make is the
 * index set on a node just created.
 */
#include "solve/formula_tree.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>
#include <optional>
#include <vector>

namespace solve::formula {

namespace {

// Builds a node without any simplification. The public constructors use it once they have decided
// the shape.
Tree make(Kind kind, Tree a = {}, Tree b = {})
{
    auto n = std::make_shared<Node>();
    n->kind = kind;
    n->a = std::move(a);
    n->b = std::move(b);
    return n;
}

// Unlike number, this keeps π and e as plain values. powerOf uses it for exponents.
Tree rawNumber(double value)
{
    auto n = std::make_shared<Node>();
    n->value = value;
    return n;
}

Tree rawCall(Function f, Tree a)
{
    auto n = std::make_shared<Node>();
    n->kind = Kind::Call;
    n->function = f;
    n->a = std::move(a);
    return n;
}

// Finite, whole and below 1e15 in magnitude. Only numbers like these are treated as exact powers
// or folded into a coefficient.
bool isInteger(double v) { return std::isfinite(v) && v == std::floor(v) && std::abs(v) < 1e15; }

// A product or quotient taken apart: its number, and each other factor with its power.
struct Factor
{
    Tree base;
    double exponent;
};

// Stands for coefficient · Π base^exponent, with an optional "±" written in front of the whole
// product.
struct Product
{
    double coefficient = 1;
    std::vector<Factor> factors;
    int plusMinusBit = -1; // a "±" factor, written in front of the whole
};

// Equal bases merge by adding exponents: x·x gives x², and x/x gives x⁰, which build then drops.
void addFactor(Product &p, const Tree &base, double exponent)
{
    for (Factor &f : p.factors)
        if (same(f.base, base)) {
            f.exponent += exponent;
            return;
        }
    p.factors.push_back({base, exponent});
}

// Adds t^m to `p`. Numbers and signs are folded into the coefficient only for whole m, so a
// fractional power such as 2^0.5 stays a factor. For (−a)^m an odd m flips the sign: m = −3 gives
// fmod(3, 2) = 1, so a − is applied. A divisor is collected with −m.
void collect(const Tree &t, double m, Product &p)
{
    const bool whole = isInteger(m);
    switch (t->kind) {
    case Kind::Number:
        if (whole) {
            p.coefficient *= std::pow(t->value, m);
            return;
        }
        break;
    case Kind::Negate:
        if (whole) {
            p.coefficient *= std::fmod(std::abs(m), 2.0) == 1 ? -1 : 1;
            collect(t->a, m, p);
            return;
        }
        break;
    case Kind::Multiply:
        collect(t->a, m, p);
        collect(t->b, m, p);
        return;
    case Kind::Divide:
        collect(t->a, m, p);
        collect(t->b, -m, p);
        return;
    case Kind::SignPlusMinus:
        // Only the first "±" moves to the front. A later one stays inside as a factor.
        if (whole && p.plusMinusBit < 0) {
            p.plusMinusBit = t->index;
            collect(t->a, m, p);
            return;
        }
        break;
    case Kind::Power:
        // (a^k)^m with whole k and m becomes a^(k·m), and collection goes on into `a` so its parts
        // merge: ((2x)²)³ gives coefficient 64 and x⁶.
        if (t->b->kind == Kind::Number && isInteger(t->b->value) && whole) {
            collect(t->a, m * t->b->value, p);
            return;
        }
        // A fractional numeric power is kept as a factor of its base with the scaled exponent,
        // unless the base is a negation. That keeps the sign from being taken out of a root; the
        // same rule holds for sqrt just below.
        if (t->b->kind == Kind::Number && whole && t->a->kind != Kind::Negate) {
            addFactor(p, t->a, t->b->value * m);
            return;
        }
        break;
    case Kind::Call:
        if (t->function == Function::Sqrt && whole && t->a->kind != Kind::Negate) {
            addFactor(p, t->a, 0.5 * m);
            return;
        }
        break;
    default:
        break;
    }
    addFactor(p, t, m);
}

Tree powerOf(const Tree &base, double exponent)
{
    // Exponent 1 returns the base itself, which lets same() match a term with its bare factor
    // later. Exponent 0.5 is written as a square root.
    if (exponent == 1)
        return base;
    if (exponent == 0.5)
        return rawCall(Function::Sqrt, base);
    return make(Kind::Power, base, rawNumber(exponent));
}

// Left-nested: [a, b, c] becomes (a·b)·c. An empty list gives a null Tree, so callers check for
// emptiness first.
Tree chain(const std::vector<Tree> &factors)
{
    Tree result;
    for (const Tree &f : factors)
        result = result ? make(Kind::Multiply, result, f) : f;
    return result;
}

// Named constants first, then the variables in the equation's order, then the rest as they
// came: "2π r h", "m g h".
int rank(const Tree &t)
{
    return t->kind == Kind::Pi || t->kind == Kind::E ? 0 : t->kind == Kind::Variable ? 1 : 2;
}

// The number of a product as a fraction p/q with a small q, when it is one exactly.
std::pair<double, double> asFraction(double c)
{
    // 0.5 gives {1, 2}, because 1/0.5 is whole. For 0.75 the loop tries q = 2 and 3 with no match,
    // then at q = 4 it finds p = 3 with 3/4 == 0.75, so the result is {3, 4}. A value with no
    // match up to q = 100 stays as {c, 1}.
    if (isInteger(c))
        return {c, 1};
    if (isInteger(1 / c))
        return {1, 1 / c};
    for (double q = 2; q <= 100; ++q) {
        const double p = std::round(c * q);
        if (p / q == c && std::abs(p) < 1e15)
            return {p, q};
    }
    return {c, 1};
}

Tree build(Product p)
{
    // A zero or non-finite coefficient swallows every factor: 0·x becomes 0.
    if (p.coefficient == 0 || !std::isfinite(p.coefficient))
        return number(p.coefficient);
    // stable_sort keeps the collected order among equal ranks. Only variables are ordered further,
    // by index.
    std::stable_sort(p.factors.begin(), p.factors.end(), [](const Factor &x, const Factor &y) {
        const int rx = rank(x.base), ry = rank(y.base);
        if (rx != ry)
            return rx < ry;
        return rx == 1 && x.base->index < y.base->index;
    });
    std::vector<Tree> above, below;
    const auto [p0, q0] = asFraction(std::abs(p.coefficient));
    if (p0 != 1)
        above.push_back(number(p0));
    if (q0 != 1)
        below.push_back(number(q0));
    // Positive powers go above the line and negative ones below with their sign flipped; zero
    // powers disappear. For 6x/(4x²) the coefficient is 1.5, giving {3, 2}, and x has exponent −1,
    // so the result is 3/(2·x).
    for (const Factor &f : p.factors) {
        if (f.exponent > 0)
            above.push_back(powerOf(f.base, f.exponent));
        else if (f.exponent < 0)
            below.push_back(powerOf(f.base, -f.exponent));
    }
    // Nothing above the line gives 1/…, for example 1/x.
    Tree top = above.empty() ? number(1) : chain(above);
    Tree result = below.empty() ? top : make(Kind::Divide, top, chain(below));
    // With a "±" in front, a negative coefficient's sign is dropped: ±(−a) takes the same two
    // values as ±a.
    if (p.plusMinusBit >= 0)
        return signPlusMinus(result, p.plusMinusBit);
    return p.coefficient < 0 ? make(Kind::Negate, result) : result;
}

Tree productOf(const Tree &a, double ma, const Tree &b, double mb)
{
    Product p;
    collect(a, ma, p);
    collect(b, mb, p);
    return build(std::move(p));
}

// A sum taken apart: each term with its number, and the number added at the end.
struct Term
{
    double coefficient;
    Tree rest;
};

// Adds t·sign to the sum. Plain numbers go to `constant`, and other terms are stored as
// coefficient times rest. The number inside a product moves into the coefficient, so 2x and 3x
// share the rest x and merge to 5x. For x − 2x the coefficients 1 and −2 merge into −1.
void collectTerms(const Tree &t, double sign, std::vector<Term> &terms, double &constant)
{
    switch (t->kind) {
    case Kind::Number:
        constant += sign * t->value;
        return;
    case Kind::Add:
        collectTerms(t->a, sign, terms, constant);
        collectTerms(t->b, sign, terms, constant);
        return;
    case Kind::Subtract:
        collectTerms(t->a, sign, terms, constant);
        collectTerms(t->b, -sign, terms, constant);
        return;
    case Kind::Negate:
        collectTerms(t->a, -sign, terms, constant);
        return;
    default:
        break;
    }
    double c = sign;
    Tree rest = t;
    if (t->kind == Kind::Multiply || t->kind == Kind::Divide) {
        Product p;
        collect(t, 1, p);
        c *= p.coefficient;
        p.coefficient = 1;
        rest = build(std::move(p));
    }
    for (Term &term : terms)
        if (same(term.rest, rest)) {
            term.coefficient += c;
            return;
        }
    terms.push_back({c, rest});
}

Tree joined(const std::vector<Term> &terms, double constant)
{
    Tree result;
    // A sum that starts with its number where nothing else is positive: "1 − α²".
    if (constant > 0 &&
        std::none_of(terms.begin(), terms.end(), [](const Term &t) { return t.coefficient > 0; }))
        result = number(constant), constant = 0;
    for (const Term &t : terms) {
        const double c = std::abs(t.coefficient);
        // A coefficient of magnitude 1 is left out, and any other magnitude is multiplied back in
        // through productOf. The sign becomes the operator between terms, or a negation on the
        // first term.
        const Tree piece = c == 1 ? t.rest : productOf(number(c), 1, t.rest, 1);
        if (!result)
            result = t.coefficient < 0 ? negate(piece) : piece;
        else
            result = make(t.coefficient < 0 ? Kind::Subtract : Kind::Add, result, piece);
    }
    if (!result)
        return number(constant);
    if (constant != 0)
        result =
            make(constant < 0 ? Kind::Subtract : Kind::Add, result, number(std::abs(constant)));
    return result;
}

Tree sumOf(const Tree &a, const Tree &b, double signB)
{
    std::vector<Term> terms;
    double constant = 0;
    collectTerms(a, 1, terms, constant);
    collectTerms(b, signB, terms, constant);
    // Terms that cancel are dropped: x − x leaves no terms, so joined returns the constant 0.
    std::erase_if(terms, [](const Term &t) { return t.coefficient == 0; });
    // A positive term leads where there is one: "c − x", not "−x + c".
    const auto positive =
        std::find_if(terms.begin(), terms.end(), [](const Term &t) { return t.coefficient > 0; });
    // rotate moves only that one term to the front and keeps the others in order.
    if (positive != terms.end())
        std::rotate(terms.begin(), positive, positive + 1);
    // A "±" term goes last, as the sign between the rest and it: "θ2 ± acos(y)".
    const auto sign = std::find_if(terms.begin(), terms.end(), [](const Term &t) {
        return t.rest->kind == Kind::SignPlusMinus;
    });
    // A "±" term standing alone stays as it is. Otherwise it becomes the right side of a PlusMinus
    // node with the same branch bit. Only the magnitude of its coefficient is kept, since a − (±b)
    // takes the same two values as a ± b.
    if (sign == terms.end() || (terms.size() == 1 && constant == 0))
        return joined(terms, constant);
    const Term last = *sign;
    terms.erase(sign);
    const Tree x = std::abs(last.coefficient) == 1
                       ? last.rest->a
                       : productOf(number(std::abs(last.coefficient)), 1, last.rest->a, 1);
    return plusMinus(joined(terms, constant), x, last.rest->index);
}

} // namespace

Tree number(double value)
{
    // Only values exactly equal to the double nearest π or e become named constants. Anything else
    // stays a number.
    if (value == std::numbers::pi)
        return make(Kind::Pi);
    if (value == std::numbers::e)
        return make(Kind::E);
    return rawNumber(value);
}

Tree variable(int index)
{
    auto n = std::make_shared<Node>();
    n->kind = Kind::Variable;
    n->index = index;
    return n;
}

Tree negate(const Tree &a)
{
    switch (a->kind) {
    case Kind::Number:
        return number(-a->value);
    case Kind::Negate:
    case Kind::SignPlusMinus: // the same two values
        // Double negation cancels. A "±" stays unchanged, since its two values are the same once
        // negated.
        return a->kind == Kind::Negate ? a->a : a;
    case Kind::Subtract:
        // −(a − b) becomes b − a.
        return make(Kind::Subtract, a->b, a->a);
    case Kind::Multiply:
    case Kind::Divide:
        return productOf(number(-1), 1, a, 1);
    case Kind::Add:
        // 0 − a goes through sumOf, so each term of the sum flips its sign: −(x + 1) becomes −x −
        // 1.
        return sumOf(number(0), a, -1);
    default:
        return make(Kind::Negate, a);
    }
}

Tree add(const Tree &a, const Tree &b) { return sumOf(a, b, 1); }

Tree subtract(const Tree &a, const Tree &b) { return sumOf(a, b, -1); }

Tree multiply(const Tree &a, const Tree &b) { return productOf(a, 1, b, 1); }

Tree divide(const Tree &a, const Tree &b) { return productOf(a, 1, b, -1); }

Tree power(const Tree &base, const Tree &exponent)
{
    if (exponent->kind != Kind::Number)
        return make(Kind::Power, base, exponent);
    const double k = exponent->value;
    if (k == 1)
        return base;
    // Any exponent of 0 gives 1, whatever the base.
    if (k == 0)
        return number(1);
    if (base->kind == Kind::Number) {
        const double folded = std::pow(base->value, k);
        // A number base is folded when the exponent is whole (2³ = 8) or the result is whole
        // (4^0.5 = 2). 2^0.5 is not folded and falls to squareRoot, giving √2.
        if (std::isfinite(folded) && (isInteger(k) || isInteger(folded)))
            return number(folded);
    }
    if (k == 0.5)
        return squareRoot(base);
    // A whole power of a product, quotient, negation or power is distributed over its factors:
    // (2x)² becomes 4x².
    if (isInteger(k) && (base->kind == Kind::Multiply || base->kind == Kind::Divide ||
                         base->kind == Kind::Negate || base->kind == Kind::Power)) {
        Product p;
        collect(base, k, p);
        return build(std::move(p));
    }
    return make(Kind::Power, base, exponent);
}

Tree squareRoot(const Tree &a)
{
    // Only perfect squares fold: √9 gives 3, while √8 stays a call.
    if (a->kind == Kind::Number && a->value >= 0 && isInteger(std::sqrt(a->value)))
        return number(std::sqrt(a->value));
    return rawCall(Function::Sqrt, a);
}

Tree call(Function f, const Tree &a) { return f == Function::Sqrt ? squareRoot(a) : rawCall(f, a); }

namespace {

// Rebuilds `t` with new children through the simplifying constructors, so the result is normalized
// again. Other kinds, ± nodes included, are copied with their index and function and given the new
// children.
Tree rebuilt(const Tree &t, const Tree &a, const Tree &b)
{
    switch (t->kind) {
    case Kind::Negate:
        return negate(a);
    case Kind::Add:
        return add(a, b);
    case Kind::Subtract:
        return subtract(a, b);
    case Kind::Multiply:
        return multiply(a, b);
    case Kind::Divide:
        return divide(a, b);
    case Kind::Power:
        return power(a, b);
    case Kind::Call:
        return call(t->function, a);
    default: {
        auto copy = std::make_shared<Node>(*t);
        copy->a = a;
        copy->b = b;
        return copy;
    }
    }
}

} // namespace

// Writes a sum over a common denominator, working bottom-up. The denominator takes each base that
// any term divides by, at its largest power. Each term and the constant are then multiplied by it.
// For 1/x + 1/x² the denominator is x², and the numerator is 0 + x + 1, which gives (x + 1)/x².
Tree together(const Tree &t)
{
    if (!t->a)
        return t;
    // Leaf nodes have no children and return at once. Only nodes with a first child reach this
    // line.
    Tree u = rebuilt(t, together(t->a), t->b ? together(t->b) : Tree());
    if (u->kind != Kind::Add && u->kind != Kind::Subtract)
        return u;
    std::vector<Term> terms;
    double constant = 0;
    collectTerms(u, 1, terms, constant);
    Product common;
    for (const Term &term : terms) {
        Product p;
        collect(term.rest, 1, p);
        for (const Factor &f : p.factors) {
            if (f.exponent >= 0)
                continue;
            const auto known = std::find_if(common.factors.begin(), common.factors.end(),
                                            [&](const Factor &c) { return same(c.base, f.base); });
            if (known == common.factors.end())
                common.factors.push_back({f.base, -f.exponent});
            else
                known->exponent = std::max(known->exponent, -f.exponent);
        }
    }
    if (common.factors.empty())
        return u;
    const Tree denominator = build(common);
    Tree numerator = multiply(number(constant), denominator);
    for (const Term &term : terms)
        numerator =
            add(numerator, multiply(number(term.coefficient), multiply(term.rest, denominator)));
    return divide(numerator, denominator);
}

// Multiplies two sums out term by term, with each constant taking part as a term whose rest is 1.
// (x + 1)(x − 1) gives x², −x, x and −1; the x terms cancel in add, leaving x² − 1.
Tree expanded(const Tree &a, const Tree &b)
{
    std::vector<Term> x, y;
    double cx = 0, cy = 0;
    collectTerms(a, 1, x, cx);
    collectTerms(b, 1, y, cy);
    if (cx != 0)
        x.push_back({cx, number(1)});
    if (cy != 0)
        y.push_back({cy, number(1)});
    Tree result = number(0);
    for (const Term &s : x)
        for (const Term &t : y)
            result = add(result,
                         multiply(number(s.coefficient * t.coefficient), multiply(s.rest, t.rest)));
    return result;
}

namespace {

// Keeps only the bases that `p` also has with a positive power, each at the smaller power. The
// coefficient becomes the gcd of the two magnitudes when both are whole and 1 otherwise; since
// gcd(0, b) = b, a zero takes the other value.
void intersect(Product &common, const Product &p)
{
    std::erase_if(common.factors, [&](Factor &c) {
        const auto f = std::find_if(p.factors.begin(), p.factors.end(),
                                    [&](const Factor &x) { return same(x.base, c.base); });
        if (f == p.factors.end() || f->exponent <= 0)
            return true;
        c.exponent = std::min(c.exponent, f->exponent);
        return false;
    });
    const double a = std::abs(common.coefficient), b = std::abs(p.coefficient);
    common.coefficient =
        isInteger(a) && isInteger(b)
            ? static_cast<double>(std::gcd(static_cast<long long>(a), static_cast<long long>(b)))
            : 1;
}

} // namespace

// Finds the largest factor shared by every term of every tree. Trees that are exactly 0 are
// skipped. For 6x² and 4x the seed is 6·x², and intersecting with 4·x leaves gcd 2 and x¹, so the
// result is 2x. With no usable term, or a coefficient of 0, the result is 1.
Tree commonFactor(std::span<const Tree> trees)
{
    std::optional<Product> common;
    for (const Tree &tree : trees) {
        if (isNumber(tree, 0))
            continue;
        std::vector<Term> terms;
        double constant = 0;
        collectTerms(tree, 1, terms, constant);
        if (constant != 0)
            terms.push_back({constant, number(1)});
        for (const Term &term : terms) {
            Product p;
            collect(term.rest, 1, p);
            p.coefficient *= term.coefficient;
            if (common) {
                intersect(*common, p);
                continue;
            }
            common = p;
            // The seed keeps only positive powers, and a coefficient that is not whole becomes 1,
            // so only whole numbers and factors above the line are shared.
            common->coefficient = isInteger(p.coefficient) ? std::abs(p.coefficient) : 1;
            std::erase_if(common->factors, [](const Factor &f) { return f.exponent <= 0; });
        }
    }
    if (!common || common->coefficient == 0)
        return number(1);
    // Any "±" picked up while collecting is left out of the shared factor.
    common->plusMinusBit = -1;
    return build(*common);
}

// Divides each term of `sum` separately and adds the results: (2x² + 4x)/(2x) gives x + 2, with
// the constant 0 divided to 0.
Tree dividedTerms(const Tree &sum, const Tree &factor)
{
    std::vector<Term> terms;
    double constant = 0;
    collectTerms(sum, 1, terms, constant);
    Tree result = divide(number(constant), factor);
    for (const Term &t : terms)
        result = add(result, divide(multiply(number(t.coefficient), t.rest), factor));
    return result;
}

// The number in front of a term: 5 for a number 5, −3 for −3x, and 1 for anything that is not a
// product, quotient or negation.
double coefficientOf(const Tree &t)
{
    if (t->kind == Kind::Number)
        return t->value;
    if (t->kind != Kind::Multiply && t->kind != Kind::Divide && t->kind != Kind::Negate)
        return 1;
    Product p;
    collect(t, 1, p);
    return p.coefficient;
}

Tree signPlusMinus(const Tree &a, int bit)
{
    Tree t = make(Kind::SignPlusMinus, a);
    // `index` is the bit of the branch number that picks the sign for this "±".
    std::const_pointer_cast<Node>(t)->index = bit;
    return t;
}

Tree plusMinus(const Tree &a, const Tree &b, int bit)
{
    Tree t = make(Kind::PlusMinus, a, b);
    std::const_pointer_cast<Node>(t)->index = bit;
    return t;
}

namespace {

// Replays the program's stack steps through the simplifying constructors. For the given branch
// each "±" step becomes a plain + or −, so no ± node is created here. Unary steps replace the top
// of the stack; binary steps pop b and combine it into the new top a.
Tree fromSteps(const Program &program, unsigned branch)
{
    using Op = Step::Op;
    std::vector<Tree> stack;
    for (const Step &s : program.steps()) {
        // Only read by the ± steps. For other ops the index bit is computed but unused.
        const bool minus = ((branch >> s.index) & 1U) != 0;
        switch (s.op) {
        case Op::Number:
            stack.push_back(number(s.value));
            continue;
        case Op::Variable:
            stack.push_back(variable(s.index));
            continue;
        case Op::Negate:
            stack.back() = negate(stack.back());
            continue;
        case Op::SignPlusMinus:
            stack.back() = minus ? negate(stack.back()) : stack.back();
            continue;
        case Op::PowerConstant:
            stack.back() = power(stack.back(), number(s.value));
            continue;
        case Op::Scale: // the degree sign: π/180
            // The degree factor is built as π/180 rather than its rounded decimal, so it prints as
            // π/180: the coefficient 1/180 gives {1, 180} in asFraction.
            stack.back() =
                s.value == std::numbers::pi / 180
                    ? multiply(stack.back(), divide(number(std::numbers::pi), number(180)))
                    : multiply(stack.back(), number(s.value));
            continue;
        case Op::Call:
            stack.back() = call(s.function, stack.back());
            continue;
        default:
            break;
        }
        const Tree b = stack.back();
        stack.pop_back();
        Tree &a = stack.back();
        switch (s.op) {
        case Op::Add:
            a = add(a, b);
            break;
        case Op::Subtract:
            a = subtract(a, b);
            break;
        case Op::PlusMinus:
            a = minus ? subtract(a, b) : add(a, b);
            break;
        case Op::Multiply:
            a = multiply(a, b);
            break;
        case Op::Divide:
            a = divide(a, b);
            break;
        default: // Op::Power
            a = power(a, b);
            break;
        }
    }
    // A program that leaves anything but one value, an empty one included, yields 0.
    return stack.size() == 1 ? stack.front() : number(0);
}

} // namespace

std::pair<Tree, Tree> sidesOf(const Equation &equation, unsigned branch)
{
    // An entry without "=" is solved against zero, so its right side is 0.
    return {fromSteps(equation.left(), branch),
            equation.hasEquals() ? fromSteps(equation.right(), branch) : number(0)};
}

bool contains(const Tree &t, int v)
{
    if (t->kind == Kind::Variable)
        return t->index == v;
    return (t->a && contains(t->a, v)) || (t->b && contains(t->b, v));
}

bool same(const Tree &x, const Tree &y)
{
    // The same pointer, or two null children, match at once. Otherwise kinds must agree, then the
    // fields that kind uses, then both children recursively.
    if (x == y)
        return true;
    if (!x || !y || x->kind != y->kind)
        return false;
    switch (x->kind) {
    case Kind::Number:
        // Numbers match by ==, so 0 and −0 are equal and a NaN matches nothing, itself included.
        return x->value == y->value;
    case Kind::Variable:
    case Kind::PlusMinus:
    case Kind::SignPlusMinus:
        if (x->index != y->index)
            return false;
        break;
    case Kind::Call:
        if (x->function != y->function)
            return false;
        break;
    default:
        break;
    }
    return same(x->a, y->a) && same(x->b, y->b);
}

bool isNumber(const Tree &t, double value) { return t->kind == Kind::Number && t->value == value; }

// Returns one more than the highest ± bit index, which is the number of bits needed to list every
// branch. ± nodes with indexes 0 and 2 give 3, so there are 2³ branches.
int plusMinusCount(const Tree &t)
{
    if (!t)
        return 0;
    const int here =
        t->kind == Kind::PlusMinus || t->kind == Kind::SignPlusMinus ? t->index + 1 : 0;
    return std::max({here, plusMinusCount(t->a), plusMinusCount(t->b)});
}

// Evaluates in long double. Variables are indexed by node index into `values`, and each ± node
// reads its own bit of `branch`. Values outside a function's domain and division by zero follow
// floating-point rules, so the result can be infinite or NaN.
long double evaluate(const Tree &t, std::span<const double> values, unsigned branch)
{
    // The lambda reads t->index only when called, and only the ± kinds call it.
    const auto minus = [&] { return ((branch >> t->index) & 1U) != 0; };
    switch (t->kind) {
    case Kind::Number:
        return t->value;
    case Kind::Pi:
        return std::numbers::pi_v<long double>;
    case Kind::E:
        return std::numbers::e_v<long double>;
    case Kind::Variable:
        return values[static_cast<std::size_t>(t->index)];
    case Kind::Call:
        return applyFunction(t->function, evaluate(t->a, values, branch));
    case Kind::Negate:
        return -evaluate(t->a, values, branch);
    case Kind::SignPlusMinus:
        return minus() ? -evaluate(t->a, values, branch) : evaluate(t->a, values, branch);
    default:
        break;
    }
    const long double a = evaluate(t->a, values, branch);
    const long double b = evaluate(t->b, values, branch);
    switch (t->kind) {
    case Kind::Add:
        return a + b;
    case Kind::Subtract:
        return a - b;
    case Kind::PlusMinus:
        return minus() ? a - b : a + b;
    case Kind::Multiply:
        return a * b;
    case Kind::Divide:
        return a / b;
    default: // Kind::Power
        return std::pow(a, b);
    }
}

} // namespace solve::formula
