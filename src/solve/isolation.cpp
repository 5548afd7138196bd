/*
 * Solves an equation for one of its variables by rewriting trees, then keeps only the answers that
 * agree with a numeric root search. For each "±" choice of the equation, an Isolator undoes the
 * operations around the unknown one at a time. Each undone operation moves onto the other side,
 * and the isolator records guards that side must meet. Where the unknown appears twice, it clears
 * fractions into a polynomial of degree up to two, or a quadratic in x², after squaring away a
 * lone square root if needed. isolate turns the candidates into a Formula, and checkedFormula then
 * calls check once per sample point and settle last.
 */
#include "solve/isolation.h"

#include "solve/formula_text.h"
#include "solve/root_search.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <random>

namespace solve {

using namespace formula;

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr double HalfPi = std::numbers::pi / 2;

// How each function is undone: by its inverse (with "±" where the function is even), and
// where the inverse's values are limited, the range the other side must lie in. Found by name,
// so that functions the table gains later (the hyperbolic ones) are undone once they are read.
struct Inverse
{
    const char *name;
    const char *inverse;
    bool plusMinus; // cos(x) = y: x = ±acos(y)
    // Added as a guard only when one end is finite, so inverses defined everywhere add none.
    double low = -Infinity, high = Infinity;
    // Appended to the isolator's notes once, however many paths pass through the row.
    const char *note = nullptr;
};

// Looked up in peelCall by the called function's name; a function with no row, or whose inverse
// name functionNamed does not find, ends that path with no candidate.
const Inverse Inverses[] = {
    {"exp", "ln", false},
    {"ln", "exp", false},
    {"sin", "asin", false, -Infinity, Infinity,
     "asin gives the angle from −π/2 to π/2; sin repeats, so there are more solutions"},
    {"cos", "acos", true, -Infinity, Infinity,
     "acos gives the angle from 0 to π; cos repeats, so there are more solutions"},
    {"tan", "atan", false, -Infinity, Infinity,
     "atan gives the angle from −π/2 to π/2; tan repeats every π, so there are more solutions"},
    {"asin", "sin", false, -HalfPi, HalfPi},
    {"acos", "cos", false, 0, std::numbers::pi},
    {"atan", "tan", false, -HalfPi, HalfPi},
    // The hyperbolic functions and their inverses.
    {"sinh", "asinh", false},
    {"cosh", "acosh", true},
    {"tanh", "atanh", false},
    {"asinh", "sinh", false},
    {"acosh", "cosh", false, 0, Infinity},
    {"atanh", "tanh", false},
};

// At most as many "±" as the equation reader takes in one equation, so that the syntax reads
// back.
constexpr int MaxPlusMinus = Equation::MaxPlusMinus;

// A value found for the unknown, with the ranges its guard expressions must fall in when
// evaluated; both come from one peeling path.
struct Candidate
{
    Tree value;
    std::vector<FormulaGuard> guards;
};

using Poly = std::vector<Tree>; // the coefficient of x^i at i

// A fraction of two polynomials in the unknown, whose coefficients are trees without it.
struct Rational
{
    Poly top, bottom;
};

// One isolator serves every branch of an equation, so candidates and notes gather across branches
// and a value reached from two branches is kept once.
class Isolator
{
public:
    explicit Isolator(int variable) : m_variable(variable) {}

    void solve(Tree left, Tree right);
    std::vector<Candidate> candidates;
    QStringList notes;

private:
    bool has(const Tree &t) const { return contains(t, m_variable); }
    // `bits` counts the "±" this path has already introduced; a new one takes bit `bits` and the
    // path continues with bits + 1, so no path goes past MaxPlusMinus.
    void peel(const Tree &lhs, const Tree &rhs, std::vector<FormulaGuard> guards, int bits);
    void peelPower(const Tree &lhs, const Tree &rhs, std::vector<FormulaGuard> guards, int bits);
    void peelCall(const Tree &lhs, const Tree &rhs, std::vector<FormulaGuard> guards, int bits);
    void polynomial(const Tree &zero, const std::vector<FormulaGuard> &guards, int bits,
                    bool squared = false);
    bool radical(const Tree &zero, const std::vector<FormulaGuard> &guards, int bits);
    std::vector<Tree> quadraticRoots(const Poly &c, int bits) const;
    std::optional<Rational> rational(const Tree &t) const;
    std::optional<Rational> rationalOf(const Tree &t) const;
    void offer(const Tree &value, std::vector<FormulaGuard> guards);

    int m_variable;
};

// With the unknown on both sides, left − right = 0 goes to the polynomial solver; otherwise the
// side holding it is moved to the left and peeled. If neither side holds it, nothing is offered.
void Isolator::solve(Tree left, Tree right)
{
    if (has(left) && has(right)) {
        polynomial(subtract(left, right), {}, 0);
        return;
    }
    if (has(right))
        std::swap(left, right);
    if (has(left))
        peel(left, right, {}, 0);
}

// A value structurally the same as an earlier candidate is dropped, so the first path's guards are
// the ones kept.
void Isolator::offer(const Tree &value, std::vector<FormulaGuard> guards)
{
    for (const Candidate &c : candidates)
        if (same(c.value, value))
            return;
    candidates.push_back({value, std::move(guards)});
}

// Undoes lhs's outermost operation on rhs and recurses until lhs is the bare unknown. Example: 2x
// + 3 = 7 is Add with the unknown in a, so peel(2x, 7 − 3) folds to peel(2x, 4), then Multiply
// gives peel(x, 4/2), and 2 is offered.
void Isolator::peel(const Tree &lhs, const Tree &rhs, std::vector<FormulaGuard> guards, int bits)
{
    if (lhs->kind == Kind::Variable) {
        offer(rhs, std::move(guards));
        return;
    }
    const bool inA = lhs->a && has(lhs->a);
    const bool inB = lhs->b && has(lhs->b);
    // Both operands hold the unknown, so no single operation can be undone; the whole difference
    // goes to the polynomial solver.
    if (inA && inB) {
        polynomial(subtract(lhs, rhs), guards, bits);
        return;
    }
    const Tree &a = lhs->a;
    const Tree &b = lhs->b;
    switch (lhs->kind) {
    case Kind::Negate:
        return peel(a, negate(rhs), std::move(guards), bits);
    case Kind::Add:
        return inA ? peel(a, subtract(rhs, b), std::move(guards), bits)
                   : peel(b, subtract(rhs, a), std::move(guards), bits);
    // a − x = r gives x = a − r, not r − a.
    case Kind::Subtract:
        return inA ? peel(a, add(rhs, b), std::move(guards), bits)
                   : peel(b, subtract(a, rhs), std::move(guards), bits);
    case Kind::Multiply:
        return inA ? peel(a, divide(rhs, b), std::move(guards), bits)
                   : peel(b, divide(rhs, a), std::move(guards), bits);
    // a / x = r gives x = a / r.
    case Kind::Divide:
        return inA ? peel(a, multiply(rhs, b), std::move(guards), bits)
                   : peel(b, divide(a, rhs), std::move(guards), bits);
    case Kind::Power:
        return peelPower(lhs, rhs, std::move(guards), bits);
    case Kind::Call:
        return peelCall(lhs, rhs, std::move(guards), bits);
    default:
        return; // a "±" of the equation is chosen before this
    }
}

// Three cases: the unknown only in the exponent, undone by a logarithm; a numeric exponent; and an
// exponent that is not a number, treated like a non-integer power.
void Isolator::peelPower(const Tree &lhs, const Tree &rhs, std::vector<FormulaGuard> guards,
                         int bits)
{
    const Tree &base = lhs->a;
    const Tree &exponent = lhs->b;
    if (!has(base)) { // base^x = y: x = ln y / ln base
        // Example: 2^x = 8 gives x = ln 8 / ln 2, while e^x = y gives ln y and 10^x = y gives log
        // y.
        const Tree logarithm = base->kind == Kind::E ? call(Function::Ln, rhs)
                               : isNumber(base, 10)
                                   ? call(Function::Log, rhs)
                                   : divide(call(Function::Ln, rhs), call(Function::Ln, base));
        return peel(exponent, logarithm, std::move(guards), bits);
    }
    // Parity of a numeric exponent: 2 is even; 3 and −3 are odd since fmod keeps the sign (−1);
    // 1.5 and any non-numeric exponent are neither.
    const bool constant = exponent->kind == Kind::Number;
    const double k = constant ? exponent->value : 0;
    const bool even = constant && std::fmod(k, 2.0) == 0;
    const bool odd = constant && std::abs(std::fmod(k, 2.0)) == 1;
    // The k-th root as a power: x³ = 8 gives x = 8^(1/3).
    const Tree root =
        constant ? power(rhs, number(1 / k)) : power(rhs, divide(number(1), exponent));
    if (even) { // x² = y: x = ±√y
        // No bit is left for another "±", so this path yields nothing.
        if (bits == MaxPlusMinus)
            return;
        // x² = y gives x = ±√y, with the new sign on bit `bits`.
        return peel(base, signPlusMinus(root, bits), std::move(guards), bits + 1);
    }
    if (!odd) // x^1.5 = y, x^n = y: the power of a negative number is not real
        guards.push_back({rhs, 0, Infinity});
    peel(base, root, std::move(guards), bits);
}

void Isolator::peelCall(const Tree &lhs, const Tree &rhs, std::vector<FormulaGuard> guards,
                        int bits)
{
    const Tree &a = lhs->a;
    const Function f = lhs->function;
    // √a = r gives a = r², but only where r ≥ 0, since squaring alone would also accept a negative
    // r.
    if (f == Function::Sqrt) {
        guards.push_back({rhs, 0, Infinity});
        return peel(a, power(rhs, number(2)), std::move(guards), bits);
    }
    // log is base 10 here, so it is undone by 10^r.
    if (f == Function::Log)
        return peel(a, power(number(10), rhs), std::move(guards), bits);
    // |a| = r gives a = ±r where r ≥ 0.
    if (f == Function::Abs) {
        if (bits == MaxPlusMinus)
            return;
        guards.push_back({rhs, 0, Infinity});
        return peel(a, signPlusMinus(rhs, bits), std::move(guards), bits + 1);
    }
    const QString name = functionName(f);
    for (const Inverse &row : Inverses) {
        if (name != QLatin1String(row.name))
            continue;
        const auto inverse = functionNamed(QLatin1String(row.inverse));
        if (!inverse || (row.plusMinus && bits == MaxPlusMinus))
            return;
        // asin(x) = y, for instance, is solved only where −π/2 ≤ y ≤ π/2.
        if (row.low != -Infinity || row.high != Infinity)
            guards.push_back({rhs, row.low, row.high});
        if (row.note && !notes.contains(QLatin1String(row.note)))
            notes.append(QString::fromUtf8(row.note));
        const Tree undone = call(*inverse, rhs);
        // cos(x) = y gives x = ±acos(y), with the sign on bit `bits`.
        if (row.plusMinus)
            return peel(a, signPlusMinus(undone, bits), std::move(guards), bits + 1);
        return peel(a, undone, std::move(guards), bits);
    }
}

// Drops zero coefficients from the top end so that the size is degree + 1, keeping at least one:
// [3, 0, 0] becomes [3].
Poly trimmed(Poly p)
{
    while (p.size() > 1 && isNumber(p.back(), 0))
        p.pop_back();
    return p;
}

// Adds or subtracts coefficient by coefficient, a missing one counting as 0.
Poly sum(const Poly &x, const Poly &y, bool minus)
{
    Poly r(std::max(x.size(), y.size()), number(0));
    for (std::size_t i = 0; i < r.size(); ++i) {
        const Tree a = i < x.size() ? x[i] : number(0);
        const Tree b = i < y.size() ? y[i] : number(0);
        r[i] = minus ? subtract(a, b) : add(a, b);
    }
    return trimmed(std::move(r));
}

// Higher powers than this are never needed on the way to a quadratic.
constexpr std::size_t MaxTerms = 5;

// Refuses a result past MaxTerms coefficients before multiplying: a cubic (4) times a quadratic
// (3) would need 6.
std::optional<Poly> product(const Poly &x, const Poly &y)
{
    if (x.size() + y.size() - 1 > MaxTerms)
        return std::nullopt;
    Poly r(x.size() + y.size() - 1, number(0));
    for (std::size_t i = 0; i < x.size(); ++i)
        for (std::size_t j = 0; j < y.size(); ++j)
            r[i + j] = add(r[i + j], multiply(x[i], y[j]));
    return trimmed(std::move(r));
}

bool isOne(const Poly &p) { return p.size() == 1 && isNumber(p[0], 1); }

std::optional<Rational> product(const Rational &x, const Rational &y)
{
    auto top = product(x.top, y.top);
    auto bottom = product(x.bottom, y.bottom);
    if (!top || !bottom)
        return std::nullopt;
    return Rational{*top, *bottom};
}

// Denominators that are both 1 add directly; otherwise the two sides are cross-multiplied.
// Example: 1/x + 1 gives top 1·1 + 1·x and bottom x, that is (1 + x)/x.
std::optional<Rational> sum(const Rational &x, const Rational &y, bool minus)
{
    if (isOne(x.bottom) && isOne(y.bottom))
        return Rational{sum(x.top, y.top, minus), x.bottom};
    auto left = product(x.top, y.bottom);
    auto right = product(y.top, x.bottom);
    auto bottom = product(x.bottom, y.bottom);
    if (!left || !right || !bottom)
        return std::nullopt;
    return Rational{sum(*left, *right, minus), *bottom};
}

// A negative k swaps top and bottom first, then |k| factors are multiplied in. k = 0 gives 1/1,
// and a product past MaxTerms ends the loop with nullopt. Example: x^−2 becomes 1/x², bottom [0,
// 0, 1].
std::optional<Rational> integerPower(Rational r, double k)
{
    if (k < 0)
        std::swap(r.top, r.bottom);
    std::optional<Rational> result = Rational{{number(1)}, {number(1)}};
    for (int i = 0; i < static_cast<int>(std::abs(k)) && result; ++i)
        result = product(*result, r);
    return result;
}

// A constant denominator divides the coefficients: a t²/2 has the coefficient a/2.
std::optional<Rational> reduced(std::optional<Rational> r)
{
    if (!r || r->bottom.size() != 1 || isNumber(r->bottom[0], 1))
        return r;
    for (Tree &c : r->top)
        c = divide(c, r->bottom[0]);
    r->bottom = {number(1)};
    return r;
}

// Each level of rationalOf recurses through this, so constant denominators are folded into the
// coefficients as they appear.
std::optional<Rational> Isolator::rational(const Tree &t) const { return reduced(rationalOf(t)); }

// Anything free of the unknown is a constant coefficient, and the unknown itself is [0, 1]; a
// call, a "±" node or any other kind that holds it makes the whole tree non-rational.
std::optional<Rational> Isolator::rationalOf(const Tree &t) const
{
    if (!has(t))
        return Rational{{t}, {number(1)}};
    if (t->kind == Kind::Variable)
        return Rational{{number(0), number(1)}, {number(1)}};
    if (t->kind == Kind::Negate) {
        auto r = rational(t->a);
        if (r)
            for (Tree &c : r->top)
                c = negate(c);
        return r;
    }
    if (t->kind == Kind::Power) {
        // Only integer numeric exponents from −4 to 4 pass. A non-numeric exponent takes 0.5 here
        // and fails the integer test, and one holding the unknown leaves no base.
        const double k = t->b->kind == Kind::Number ? t->b->value : 0.5;
        auto base = has(t->b) ? std::nullopt : rational(t->a);
        if (!base || k != std::floor(k) || std::abs(k) > 4)
            return std::nullopt;
        return integerPower(*base, k);
    }
    const bool binary = t->kind == Kind::Add || t->kind == Kind::Subtract ||
                        t->kind == Kind::Multiply || t->kind == Kind::Divide;
    if (!binary)
        return std::nullopt;
    auto x = rational(t->a);
    // The right operand is read only when the left succeeded.
    auto y = x ? rational(t->b) : std::nullopt;
    if (!y)
        return std::nullopt;
    switch (t->kind) {
    case Kind::Add:
        return sum(*x, *y, false);
    case Kind::Subtract:
        return sum(*x, *y, true);
    case Kind::Multiply:
        return product(*x, *y);
    default:
        // x / y is x times y with top and bottom swapped.
        return product(*x, Rational{y->bottom, y->top});
    }
}

// Whether a tree starts with a minus: a negation or a negative number; every other form counts as
// not negative.
bool leadsNegative(const Tree &t)
{
    return t->kind == Kind::Negate || (t->kind == Kind::Number && t->value < 0);
}

// zero = 0 where it is a polynomial of the unknown of degree one or two, after its fractions
// are cleared.
void Isolator::polynomial(const Tree &zero, const std::vector<FormulaGuard> &guards, int bits,
                          bool squared)
{
    // A zero that is not rational is tried as a square-root equation, but not when it came from
    // squaring one, so radical and this method cannot call each other again and again. A top with
    // fewer than two coefficients no longer holds the unknown and gives nothing.
    const auto r = rational(zero);
    if (!r && !squared && radical(zero, guards, bits))
        return;
    if (!r || r->top.size() < 2)
        return;
    Poly c = r->top;
    // Every coefficient is divided by the factor they share, so coefficients 2a and 4a become 1
    // and 2.
    if (const Tree g = commonFactor(c); !isNumber(g, 1))
        for (Tree &t : c)
            t = dividedTerms(t, g);
    // Negating all coefficients when the leading one starts with a minus keeps the roots and gives
    // the quadratic formula an a without a leading minus.
    if (leadsNegative(c.back()))
        for (Tree &t : c)
            t = negate(t);
    // Degree one or two.
    if (c.size() <= 3) {
        for (const Tree &x : quadraticRoots(c, bits))
            offer(x, guards);
        return;
    }
    // a x⁴ + b x² + c = 0: a quadratic in x², then x = ±√(x²).
    if (c.size() != 5 || !isNumber(c[1], 0) || !isNumber(c[3], 0) || bits + 1 >= MaxPlusMinus)
        return;
    // Needs x and x³ absent and two free bits: one for the quadratic's "±" and one for x = ±√(x²).
    // The outer sign takes the bit after the square's own "±", and never one below `bits`.
    for (const Tree &square : quadraticRoots({c[0], c[2], c[4]}, bits))
        offer(signPlusMinus(squareRoot(square), std::max(bits, plusMinusCount(square))), guards);
}

// The roots of c0 + c1 x (+ c2 x²), the quadratic's with a "±" of bit `bits`.
std::vector<Tree> Isolator::quadraticRoots(const Poly &c, int bits) const
{
    // Linear: c = [−6, 2] gives −(−6)/2 = 3.
    if (c.size() == 2)
        return {divide(negate(c[0]), c[1])};
    if (isNumber(c[1], 0)) { // a x² + c = 0
        if (bits == MaxPlusMinus)
            return {};
        return {signPlusMinus(squareRoot(divide(negate(c[0]), c[2])), bits)};
    }
    // No "±" is needed here, so this case works even with no bit left.
    if (isNumber(c[0], 0)) // x (a x + b) = 0
        return {number(0), divide(negate(c[1]), c[2])};
    if (bits == MaxPlusMinus)
        return {};
    // With an even b, the halved form: x = (−b/2 ± √((b/2)² − a c))/a.
    const double k = coefficientOf(c[1]);
    // Example: x² + 6x + 5 has k = 6, so b = 3, the discriminant is 9 − 5 = 4, a = 1, and x = (−3
    // ± 2)/1, that is −1 or −5. x² + 3x + 2 takes the full form instead: discriminant 9 − 8 = 1
    // and x = (−3 ± 1)/2, giving −1 or −2.
    const bool even = k == std::floor(k) && std::fmod(k, 2.0) == 0;
    const Tree b = even ? divide(c[1], number(2)) : c[1];
    // expanded multiplies out sums so that like terms in the discriminant can cancel.
    const Tree discriminant =
        even ? subtract(expanded(b, b), expanded(c[2], c[0]))
             : subtract(expanded(b, b), expanded(multiply(number(4), c[2]), c[0]));
    const Tree a = even ? c[2] : multiply(number(2), c[2]);
    return {divide(plusMinus(negate(b), squareRoot(discriminant), bits), a)};
}

// Terms of a sum, each with its sign.
void termsOf(const Tree &t, bool negative, std::vector<Tree> &terms)
{
    if (t->kind == Kind::Add || t->kind == Kind::Subtract) {
        termsOf(t->a, negative, terms);
        termsOf(t->b, t->kind == Kind::Subtract ? !negative : negative, terms);
    } else if (t->kind == Kind::Negate) {
        termsOf(t->a, !negative, terms);
    } else {
        terms.push_back(negative ? negate(t) : t);
    }
}

// The square root of something with the unknown among a product's factors; `below` tells
// whether it divides.
Tree rootFactor(const Tree &t, int variable, bool &below)
{
    if (t->kind == Kind::Call && t->function == Function::Sqrt)
        return contains(t->a, variable) ? t : Tree();
    if (t->kind != Kind::Multiply && t->kind != Kind::Divide && t->kind != Kind::Negate)
        return Tree();
    if (Tree r = rootFactor(t->a, variable, below))
        return r;
    if (!t->b)
        return Tree();
    const bool flips = t->kind == Kind::Divide;
    Tree r = rootFactor(t->b, variable, below);
    if (r && flips)
        below = !below;
    return r;
}

// F·√X + rest = 0 or F/√X + rest = 0, the root alone on one side and squared: X = (rest/F)²
// where −rest/F ≥ 0, or X = (F/rest)² where −F/rest ≥ 0. F and the rest may hold the
// unknown, but no root of it.
bool Isolator::radical(const Tree &zero, const std::vector<FormulaGuard> &guards, int bits)
{
    std::vector<Tree> terms;
    termsOf(zero, false, terms);
    Tree root, factor, rest = number(0);
    bool below = false;
    // Only the first term holding such a root is taken as F·√X; every later term goes into rest.
    for (const Tree &t : terms) {
        bool under = false;
        const Tree r = has(t) && !root ? rootFactor(t, m_variable, under) : Tree();
        if (r) {
            root = r;
            below = under;
            // F is the term with the root taken out: divided out when it multiplies, multiplied
            // back when it divides.
            factor = below ? multiply(t, r) : divide(t, r);
        } else {
            rest = add(rest, t);
        }
    }
    if (!root)
        return false;
    // Example: √x − 3 = 0 gives alone = 3, the guard 3 ≥ 0, and the zero x − 9, so x = 9.
    const Tree alone = negate(below ? divide(factor, rest) : divide(rest, factor));
    std::vector<FormulaGuard> more = guards;
    more.push_back({alone, 0, Infinity});
    polynomial(subtract(root->a, power(alone, number(2))), more, bits, true);
    // True once a root is found, even if the squared polynomial offers nothing.
    return true;
}

// The tree with every "±" chosen as `bits` says.
Tree resolved(const Tree &t, unsigned bits)
{
    // Leaves have no "±" below them and are returned as they are.
    if (!t->a)
        return t;
    // index names a bit only on "±" nodes; for other kinds this value goes unused.
    const bool minus = ((bits >> t->index) & 1U) != 0;
    const Tree a = resolved(t->a, bits);
    switch (t->kind) {
    case Kind::SignPlusMinus:
        return minus ? negate(a) : a;
    case Kind::PlusMinus: {
        const Tree b = resolved(t->b, bits);
        return minus ? subtract(a, b) : add(a, b);
    }
    default:
        break;
    }
    if (t->b) {
        const Tree b = resolved(t->b, bits);
        // Unchanged children mean the node itself is returned, so untouched subtrees stay shared.
        if (a == t->a && b == t->b)
            return t;
        auto copy = std::make_shared<Node>(*t);
        copy->a = a;
        copy->b = b;
        return copy;
    }
    if (a == t->a)
        return t;
    auto copy = std::make_shared<Node>(*t);
    copy->a = a;
    return copy;
}

// A guard may name the unknown itself (the root's other side after squaring): it is read with
// the branch's value in the unknown's place.
double branchValue(const FormulaBranch &branch, std::span<const double> known, int variable)
{
    const long double precise = evaluate(branch.value, known);
    if (!(std::abs(precise) <= std::numeric_limits<double>::max()))
        return std::nan(""); // not real, or beyond a double
    const auto v = static_cast<double>(precise);
    if (branch.guards.empty())
        return v;
    // The unknown's slot in a copy of `known` takes the branch value, so `known` must have an
    // entry at that index; any guard that is NaN or outside [low, high] makes the branch NaN.
    std::vector<double> at(known.begin(), known.end());
    at[static_cast<std::size_t>(variable)] = v;
    for (const FormulaGuard &g : branch.guards) {
        const long double x = evaluate(g.expression, at);
        if (!(x >= g.low && x <= g.high))
            return std::nan("");
    }
    return v;
}

} // namespace

// Fails on an equation without "=" or an index outside its variables; every "±" choice of the
// equation is solved by the same isolator.
std::optional<Formula> isolate(const Equation &equation, int variable)
{
    if (!equation.hasEquals() || variable < 0 || variable >= equation.variables().size())
        return std::nullopt;
    Isolator isolator(variable);
    for (unsigned branch = 0; branch < equation.branchCount(); ++branch) {
        auto [left, right] = sidesOf(equation, branch);
        isolator.solve(left, right);
    }
    if (isolator.candidates.empty())
        return std::nullopt;
    Formula f;
    f.m_variable = variable;
    f.m_names = equation.variables();
    f.m_notes = isolator.notes;
    for (const Candidate &c : isolator.candidates) {
        // Sums of fractions are made one fraction before the length is measured and branches are
        // built.
        const Tree value = together(c.value);
        // Longer than the equation box could hold, it would not read back: not worth reading.
        if (f.variableName().size() + 3 + formula::syntaxText(value, f.m_names).size() >
            Equation::MaxLength)
            continue;
        // Each branch keeps this index to tie it back to the tree it was resolved from.
        const std::size_t solution = f.m_solutions.size();
        f.m_solutions.push_back(value);
        // One branch per choice of the value's own signs: two "±" give four branches, each with
        // the candidate's guards.
        const unsigned count = 1U << plusMinusCount(value);
        for (unsigned bits = 0; bits < count; ++bits)
            f.m_branches.push_back({resolved(value, bits), c.guards, solution, bits});
    }
    if (f.m_solutions.empty())
        return std::nullopt;
    return f;
}

// One value per branch in order, NaN where the branch is not real or fails a guard.
std::vector<double> Formula::values(std::span<const double> known) const
{
    std::vector<double> result;
    result.reserve(m_branches.size());
    for (const FormulaBranch &b : m_branches)
        result.push_back(branchValue(b, known, m_variable));
    return result;
}

// At one point, a branch within relative Tolerance of any root is marked checked, and one with a
// real value matching no root is removed. A NaN branch is kept as it is. A mark, once set, stays
// through later points.
void Formula::check(std::span<const double> known, std::span<const double> roots)
{
    std::erase_if(m_branches, [&](FormulaBranch &b) {
        const double v = branchValue(b, known, m_variable);
        if (std::isnan(v))
            return false;
        for (double r : roots)
            if (std::abs(v - r) <= Tolerance * std::max(std::abs(v), std::abs(r))) {
                b.checked = true;
                return false;
            }
        return true;
    });
}

// Drops branches that check never marked; false when none remain.
bool Formula::settle()
{
    std::erase_if(m_branches, [](const FormulaBranch &b) { return !b.checked; });
    return !m_branches.empty();
}

// For each solution: when every branch of it survived, the "±" tree is shown once; otherwise each
// surviving branch is shown by its resolved value.
std::vector<std::pair<Tree, int>> Formula::shown() const
{
    std::vector<std::pair<Tree, int>> result; // the tree, and −1 or the branch's bits
    for (std::size_t s = 0; s < m_solutions.size(); ++s) {
        std::vector<const FormulaBranch *> left;
        for (const FormulaBranch &b : m_branches)
            if (b.solution == s)
                left.push_back(&b);
        if (left.empty())
            continue;
        if (left.size() == 1U << plusMinusCount(m_solutions[s])) {
            result.emplace_back(m_solutions[s], -1);
            continue;
        }
        for (const FormulaBranch *b : left)
            result.emplace_back(b->value, -1);
    }
    return result;
}

QString Formula::text() const
{
    QStringList parts;
    const QString lhs = formula::unicodeName(variableName());
    for (const auto &[tree, unused] : shown()) {
        // Each choice of signs is written as its own equation, passing the choice as bits; a tree
        // without "±" passes −1.
        const unsigned count = 1U << plusMinusCount(tree);
        for (unsigned bits = 0; bits < count; ++bits)
            parts.append(
                lhs + QStringLiteral(" = ") +
                formula::unicodeText(tree, m_names, count > 1 ? static_cast<int>(bits) : -1));
    }
    return parts.join(QStringLiteral(" or "));
}

// The LaTeX, syntax and spoken forms keep each "±" tree whole and differ only in notation and
// joining words.
QString Formula::latex() const
{
    QStringList parts;
    for (const auto &[tree, unused] : shown())
        parts.append(formula::latexName(variableName()) + QStringLiteral(" = ") +
                     formula::latexText(tree, m_names));
    return parts.join(QStringLiteral(" \\quad\\text{or}\\quad "));
}

// The form whose length isolate limits to what the equation reader takes.
QString Formula::syntax() const
{
    QStringList parts;
    for (const auto &[tree, unused] : shown())
        parts.append(variableName() + QStringLiteral(" = ") + formula::syntaxText(tree, m_names));
    return parts.join(QStringLiteral(" or "));
}

QString Formula::spoken() const
{
    QStringList parts;
    for (const auto &[tree, unused] : shown())
        parts.append(formula::spokenName(variableName()) + QStringLiteral(" equals ") +
                     formula::spokenText(tree, m_names));
    return parts.join(QStringLiteral(", or "));
}

// For each branch of the equation, searches over the unknown with the other values held at
// `known`; the roots of all branches are returned together and may repeat.
std::vector<double> numericRoots(const Equation &equation, int variable,
                                 std::span<const double> known)
{
    std::vector<double> values(known.begin(), known.end());
    const auto index = static_cast<std::size_t>(variable);
    std::vector<double> roots;
    for (unsigned branch = 0; branch < equation.branchCount(); ++branch) {
        RootSearch search([&](double x) {
            values[index] = x;
            return equation.evaluate(values, branch);
        });
        const SearchResult found = search.find();
        roots.insert(roots.end(), found.roots.begin(), found.roots.end());
    }
    return roots;
}

// Runs isolate, then check at every point, then settle, in that order, and gives up as soon as a
// point leaves no branch. With no points, settle removes every branch and nullopt is returned.
std::optional<Formula> checkedFormula(const Equation &equation, int variable,
                                      const std::vector<std::vector<double>> &points)
{
    auto f = isolate(equation, variable);
    if (!f)
        return std::nullopt;
    for (const std::vector<double> &known : points) {
        f->check(known, numericRoots(equation, variable, known));
        if (f->branches().empty())
            return std::nullopt;
    }
    return f->settle() ? f : std::nullopt;
}

} // namespace solve

namespace solve {

// The same seed gives the same points. Each coordinate is drawn uniformly, or log-uniformly when
// the range is positive and spans more than a factor of 10: low 1, high 1000 and u = 0.5 give
// 1000^0.5 ≈ 31.6.
std::vector<std::vector<double>> pointsInside(std::span<const ValueRange> ranges, int count,
                                              unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<std::vector<double>> points;
    for (int i = 0; i < count; ++i) {
        std::vector<double> point;
        for (const ValueRange &r : ranges) {
            const double u = unit(rng);
            const bool logarithmic = r.low > 0 && r.high > 10 * r.low;
            point.push_back(logarithmic ? r.low * std::pow(r.high / r.low, u)
                                        : r.low + u * (r.high - r.low));
        }
        points.push_back(std::move(point));
    }
    return points;
}

} // namespace solve
