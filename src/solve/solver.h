#pragma once

#include "solve/definitions.h"
#include "solve/dimension_check.h"
#include "solve/equation.h"
#include "solve/quantity.h"
#include "solve/root_search.h"
#include "solve/row_value.h"
#include "solve/units.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace solve {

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
// coherent SI), and the other units the selector offers. Notes say what the user should know
// beside it: units not checked, a guess taken from the solved row's box, a search cut short.
struct Solution
{
    QString variable; // empty for an expression's value
    QList<Quantity> values;
    QList<Unit> unitChoices; // the shown unit first
    bool moreValues = false; // a periodic equation has more than are listed
    bool searchStopped = false;
    bool definedUnitUnfit = false; // the definition names a unit of another kind: shown in SI
    // False when the definitions' units do not fit the equation: the numbers were then taken as
    // typed, each in its row's unit, and the result is in the solved row's unit as a label.
    bool unitsChecked = true;
    QStringList notes;
    // The values the search worked with, in coherent SI, in the order of the equation's
    // variables (the unknown's place holds nothing of use): what a formula or an uncertainty
    // is worked out at.
    std::vector<double> siKnown;

    // "v = 3 m/s or v = −3 m/s"; for an expression "9 J".
    QString text() const;
    // The same values shown in another unit of the same kind.
    Solution inUnit(const Unit &unit) const;
};

// Solves an entry's equation for any one of its variables, with units. Every failure is a
// SolveError whose message the window shows as it stands.
//
// Units are settled once, when the equation is read: the rows follow the definitions' order,
// then the variables no line defines in the equation's order, and the equation is checked
// against the definitions' units. A bare number is in its row's unit and a typed unit must be of
// the row's kind. Where the definitions' units do not fit the equation, unitsNote() names the
// mismatch and every solve takes the numbers as typed, each in its row's unit, marked "units not
// checked". Where two rows or more have no unit, the values typed into them settle the check,
// still before any search.
class Solver
{
public:
    // Reads the equation (with the definitions' names, so "e" can be a variable). Throws.
    Solver(const QString &equationText, const QString &variablesText,
           const Units &units = Units::shared());

    const Equation &equation() const { return m_equation; }
    const QList<VariableRow> &rows() const { return m_rows; }
    // Whether the definitions' units fit the equation (or leave it open); when not, the one
    // line that says where they do not.
    bool unitsChecked() const { return m_unitsNote.isEmpty(); }
    const QString &unitsNote() const { return m_unitsNote; }

    // Solves for the marked or the one empty value, or evaluates an expression. A value in the
    // marked row is not a known value: it only orders the solutions, nearest first, and a note
    // says so; the solutions are the same without it.
    Solution solve(const SolveRequest &request, const SearchLimits &limits = {}) const;

    // The same from values already read (in SI; with units not checked, numbers in their rows'
    // units), for a known variable to solve.
    // `nearMisses`, when given, gets where the search's residual came near zero without a root
    // (see SearchResult), also when there is no root: where roots may appear as values change.
    Solution solveFor(const QString &variable, const QHash<QString, Quantity> &known,
                      const SearchHint &siHint = {}, const SearchLimits &limits = {},
                      std::vector<std::pair<double, double>> *nearMisses = nullptr) const;
    Solution evaluate(const QHash<QString, Quantity> &known) const;

private:
    void checkDefinitions();
    const VariableRow &row(const QString &name) const;
    QString pickTarget(const SolveRequest &request) const;
    QHash<QString, Quantity> readValues(const SolveRequest &request, const QString &skip,
                                        bool checked) const;
    SearchHint readHint(const SolveRequest &request, const VariableRow &target, bool checked) const;
    std::optional<double> boxGuess(const SolveRequest &request, const VariableRow &target,
                                   bool checked, QStringList &notes) const;
    QString uncheckedNote(const QString &target, const QHash<QString, Quantity> &known) const;
    // With a note, units are not checked: it says why.
    Solution solveKnown(const QString &variable, const QHash<QString, Quantity> &known,
                        const SearchHint &siHint, const SearchLimits &limits,
                        const QString &uncheckedNote,
                        std::vector<std::pair<double, double>> *nearMisses = nullptr) const;
    std::vector<CheckedVariable> checkedValues(const QHash<QString, Quantity> &known) const;
    std::vector<double> siValues(const QHash<QString, Quantity> &known, int unknown) const;
    std::vector<double> findRoots(int unknown, std::vector<double> &values,
                                  const SearchHint &siHint, const SearchLimits &limits,
                                  Solution &solution,
                                  std::vector<std::pair<double, double>> *nearMisses) const;
    [[noreturn]] void failWithoutRoots(std::vector<double> &values, int unknown,
                                       const SearchHint &siHint, bool anyFinite,
                                       bool stopped) const;
    void showRoots(Solution &solution, const std::vector<double> &roots,
                   const std::optional<Dimension> &dimension, const QString &uncheckedNote) const;

    const Units &m_units;
    QList<Definition> m_definitions;
    Equation m_equation;
    QList<VariableRow> m_rows;
    QString m_unitsNote;
};

} // namespace solve
