#pragma once

#include "solve/expression.h"

#include <QString>
#include <QStringList>

#include <span>

namespace solve {

// An equation or expression as typed in the equation box, read once: "E = 0.5 * m * v^2",
// "p·V = n·R·T", "A = pi r²", "T = 2 pi sqrt(L/g)". With one "=" it stands for
// left − right = 0; without, it is an expression to evaluate.
class Equation
{
public:
    // Longer than any equation box (50 characters), short enough that no text can exhaust the
    // evaluation stack.
    static constexpr qsizetype MaxLength = 200;
    // Each "±" doubles the number of equations solved.
    static constexpr int MaxPlusMinus = 3;

    // `variableNames` are the names the entry defines: a definition of "e" or "pi" makes it a
    // variable instead of the constant. Throws SolveError with a message that shows where the
    // text could not be read.
    static Equation read(const QString &text, const QStringList &variableNames = {});

    const QString &text() const { return m_text; }
    bool hasEquals() const { return !m_right.isEmpty(); }
    // The variables in order of first appearance.
    const QStringList &variables() const { return m_variables; }
    // One reading for each choice of + or − at every "±".
    unsigned branchCount() const { return 1U << m_plusMinusCount; }

    const Program &left() const { return m_left; }
    const Program &right() const { return m_right; }

    // left − right, or the expression's value; `values` in the order of variables(). NaN
    // outside the domain of a function.
    double evaluate(std::span<const double> values, unsigned branch = 0) const;
    long double evaluatePrecise(std::span<const double> values, unsigned branch = 0) const;
    // left − right in extended precision with a bound on its rounding error: a value within
    // its bound of zero is zero as far as the arithmetic can tell.
    Bounded evaluateBounded(std::span<const double> values, unsigned branch = 0) const;

private:
    friend class EquationReader;
    QString m_text;
    QStringList m_variables;
    Program m_left, m_right;
    int m_plusMinusCount = 0;
};

} // namespace solve
