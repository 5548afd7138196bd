#pragma once

#include "solve/definitions.h"
#include "solve/equation.h"
#include "solve/quantity.h"
#include "solve/root_search.h"
#include "solve/units.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace solve {

// One row of the Solve window: a variable of the equation with what its definition says.
struct VariableRow
{
    QString name;
    QString meaning;          // "" when no line defines it
    QString unitText;         // as the definition writes it; may be empty
    std::optional<Unit> unit; // that unit when it is known: bare numbers are in it
};

// What the window sends: the text of every value box by variable name, the row marked to
// solve (else the one left empty), and an optional range and first guess for it, each a
// number with an optional unit.
struct SolveRequest
{
    QHash<QString, QString> values;
    QString target;
    QString low, high, guess;
};

// The answer: every real solution, in the unit to show (the definition's when it fits, else
// coherent SI), and the other units the selector offers.
struct Solution
{
    QString variable; // empty for an expression's value
    QList<Quantity> values;
    QList<Unit> unitChoices; // the shown unit first
    bool moreValues = false; // a periodic equation has more than are listed
    bool searchStopped = false;
    bool definedUnitUnfit = false; // the definition names a unit of another kind: shown in SI

    // "v = 3 m/s or v = −3 m/s"; for an expression "9 J".
    QString text() const;
    // The same values shown in another unit of the same kind.
    Solution inUnit(const Unit &unit) const;
};

// Solves an entry's equation for any one of its variables, with units. Every failure is a
// SolveError whose message the window shows as it stands.
//
// A bare number is in the unit its definition names. Some entries name units the equation does
// not carry ("t = time: years" in A = P(1 + r/n)^(n t), where n is "per year" but says no
// unit): when every value is typed as a bare number and those units do not fit, the numbers are
// taken as they stand, with the definitions' units as labels, as the entry's author meant.
class Solver
{
public:
    // Reads the equation (with the definitions' names, so "e" can be a variable). Throws.
    Solver(const QString &equationText, const QString &variablesText,
           const Units &units = Units::shared());

    const Equation &equation() const { return m_equation; }
    const QList<VariableRow> &rows() const { return m_rows; }

    // Solves for the marked or the one empty value, or evaluates an expression.
    Solution solve(const SolveRequest &request, const SearchLimits &limits = {}) const;

    // The same from values already read (in SI), for a known variable to solve.
    Solution solveFor(const QString &variable, const QHash<QString, Quantity> &known,
                      const SearchHint &siHint = {}, const SearchLimits &limits = {}) const;
    Solution evaluate(const QHash<QString, Quantity> &known) const;

private:
    enum class Reading { WithUnits, AsLabels };

    Solution solveReading(const SolveRequest &request, const SearchLimits &limits,
                          Reading reading) const;
    Solution solveKnown(const QString &variable, const QHash<QString, Quantity> &known,
                        const SearchHint &siHint, const SearchLimits &limits,
                        Reading reading) const;
    Solution evaluateKnown(const QHash<QString, Quantity> &known, Reading reading) const;
    std::optional<Unit> bareUnit(qsizetype row, Reading reading) const;
    bool onlyBareNumbers(const SolveRequest &request) const;
    QHash<QString, Quantity> readValues(const SolveRequest &request, const QString &skip,
                                        Reading reading) const;
    std::vector<double> siValues(const QHash<QString, Quantity> &known, int unknown) const;
    Unit shownUnit(int variable, const std::optional<Dimension> &dimension, Reading reading) const;

    const Units &m_units;
    QList<Definition> m_definitions;
    Equation m_equation;
    QList<VariableRow> m_rows;
};

} // namespace solve
