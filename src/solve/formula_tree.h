#pragma once

#include "solve/equation.h"
#include "solve/expression.h"

#include <memory>
#include <span>
#include <utility>

namespace solve::formula {

// An expression as a tree, rebuilt from a side's steps so that it can be taken apart and put
// together again. Trees are immutable and share their parts.
struct Node;
using Tree = std::shared_ptr<const Node>;

struct Node
{
    enum class Kind : std::uint8_t {
        Number,
        Pi,
        E,
        Variable, // index into the equation's variables
        Negate,
        Add,
        Subtract,
        Multiply,
        Divide,
        Power,
        Call,
        PlusMinus,     // a ± b: + in branches without bit `index`, − in those with it
        SignPlusMinus, // ±a, likewise
    };
    Kind kind = Kind::Number;
    Function function = Function::Abs;
    int index = 0;
    double value = 0;
    Tree a, b;
};

using Kind = Node::Kind;

// Leaves.
Tree number(double value); // π and e exactly are shown by name
Tree variable(int index);

// Builders that tidy as they build: numbers folded, no "x·1", "x + 0", "−−x"; a product is one
// fraction with its number in front and like factors merged into powers ("2E/m", "4π ε r²");
// a sum has its like terms merged and its number last.
Tree negate(const Tree &a);
Tree add(const Tree &a, const Tree &b);
Tree subtract(const Tree &a, const Tree &b);
Tree multiply(const Tree &a, const Tree &b);
Tree divide(const Tree &a, const Tree &b);
Tree power(const Tree &base, const Tree &exponent);
Tree squareRoot(const Tree &a);
Tree call(Function f, const Tree &a);
// The same with each sum of fractions made one fraction: 1/y − n/d2 is (d2 − n·y)/(y·d2).
Tree together(const Tree &t);
// a·b with the sums in either multiplied out, so that like terms can cancel.
Tree expanded(const Tree &a, const Tree &b);
// The factor every term of every tree shares (2a in 4a·x and 2a²), and a sum divided by it
// term by term.
Tree commonFactor(std::span<const Tree> trees);
Tree dividedTerms(const Tree &sum, const Tree &factor);
// The number in front of a product: 2 in 2E/m, −1 in −x, 1 in a sum.
double coefficientOf(const Tree &t);
// ±a and a ± b with branch bit `bit`, as they stand.
Tree signPlusMinus(const Tree &a, int bit);
Tree plusMinus(const Tree &a, const Tree &b, int bit);

// The two sides of an equation with every "±" taken as `branch` says (see Equation).
std::pair<Tree, Tree> sidesOf(const Equation &equation, unsigned branch);

bool contains(const Tree &t, int variable);
bool same(const Tree &x, const Tree &y);
bool isNumber(const Tree &t, double value);
// The number of "±" in the tree (their bits are 0 … count − 1).
int plusMinusCount(const Tree &t);

// The value in extended precision; `values` in the equation's order, `branch` chooses at each
// "±". NaN outside a function's domain.
long double evaluate(const Tree &t, std::span<const double> values, unsigned branch = 0);

} // namespace solve::formula
