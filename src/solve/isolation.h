#pragma once

#include "solve/equation.h"
#include "solve/formula_tree.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <span>
#include <vector>

namespace solve {

// Where an undone operation holds: low ≤ expression ≤ high ("x = y²" undoes √x = y only
// where y ≥ 0).
struct FormulaGuard
{
    formula::Tree expression;
    double low, high;
};

// One value of the unknown, every "±" chosen.
struct FormulaBranch
{
    formula::Tree value; // in the other variables; no "±" left
    std::vector<FormulaGuard> guards;
    std::size_t solution = 0; // the solution (with its "±") it comes from
    unsigned bits = 0;        // its choice at each "±" of that solution
    bool checked = false;     // it gave a value that was a root
};

// The equation solved for one variable, as a formula: "v = ±√(2E/m)". Made by isolate(); a
// branch is shown only once check() has seen it give a root and never anything else.
class Formula
{
public:
    // Agreement with a root the numeric search found: relative.
    static constexpr double Tolerance = 1e-10;

    int variable() const { return m_variable; }
    const QString &variableName() const { return m_names.at(m_variable); }
    const QStringList &names() const { return m_names; }
    const std::vector<FormulaBranch> &branches() const { return m_branches; }
    // Remarks on the branches: which value an inverse function gives.
    const QStringList &notes() const { return m_notes; }

    // The value of each branch at `known` (in the equation's order, in SI; the unknown's own
    // slot is not read), NaN where that branch gives none there.
    std::vector<double> values(std::span<const double> known) const;

    // Drops every branch whose value at `known` is not one of `roots` (the numeric search's,
    // to Tolerance); a branch that has a value there and agrees is marked checked.
    void check(std::span<const double> known, std::span<const double> roots);
    // After the checks, drops the branches never checked. False when none remains: "numeric
    // only".
    bool settle();

    // "v = +√(2E/m) or v = −√(2E/m)": Unicode, each branch named.
    QString text() const;
    // "v = \pm\sqrt{\frac{2E}{m}}"
    QString latex() const;
    // "v = ±sqrt(2*E/m)": the program's own syntax, which Equation::read() reads back; several
    // equations are joined by " or ".
    QString syntax() const;
    // "v equals plus or minus the square root of 2 E over m", for screen readers.
    QString spoken() const;

private:
    friend std::optional<Formula> isolate(const Equation &equation, int variable);
    // What is shown: each solution whole when all its branches stand, else the branches left.
    std::vector<std::pair<formula::Tree, int>> shown() const;

    int m_variable = 0;
    QStringList m_names;
    std::vector<formula::Tree> m_solutions; // with their "±"
    std::vector<FormulaBranch> m_branches;
    QStringList m_notes;
};

// The equation solved for `variable` (an index into equation.variables()) by undoing the
// operations around it, or by the quadratic formula where it occurs in a quadratic form.
// Nothing when no closed form is found ("numeric only"). The branches are not yet checked.
std::optional<Formula> isolate(const Equation &equation, int variable);

// The roots the numeric search finds for `variable` with the others at `known` (every "±" of
// the equation). For tests, and where the caller has not solved already.
std::vector<double> numericRoots(const Equation &equation, int variable,
                                 std::span<const double> known);

// A range a variable's value is looked for in, for the points a formula is checked at when the
// rows hold no values.
struct ValueRange
{
    double low, high;
};

// `count` points inside `ranges` (one for each variable, in the equation's order), the same for
// the same seed: evenly spread in the logarithm where a positive range spans more than a decade,
// else evenly.
std::vector<std::vector<double>> pointsInside(std::span<const ValueRange> ranges, int count,
                                              unsigned seed = 1);

// isolate(), then check() at each point of `points` against numericRoots(), then settle():
// a formula only when one stands.
std::optional<Formula> checkedFormula(const Equation &equation, int variable,
                                      const std::vector<std::vector<double>> &points);

} // namespace solve
