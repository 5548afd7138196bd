#pragma once

#include "solve/quantity.h"
#include "solve/set_solver.h"
#include "solve/solver.h"
#include "solve/uncertainty.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace cli {

// The equation solved for the unknown, in three forms ("v = ±sqrt(2*E/m)" reads back).
struct FormulaTexts
{
    QString text, latex, syntax;
};

// What a solve answered, as the command line prints it.
struct Answer
{
    QStringList unknowns;          // the variable found; "" for the value of an expression
    QList<solve::Quantity> values; // each in the unit to show
    // A set of equations: each solution a value for every unknown, in the order of `unknowns`.
    QList<QList<solve::Quantity>> sets;
    // With values typed with their uncertainty: each solution's, beside `values`.
    QList<solve::UncertainValue> uncertain;
    bool more = false;    // a periodic equation has more roots than are listed
    bool complete = true; // false when the search stopped at its limits
    bool unitsChecked = true;
    QStringList notes;
    int digits = 6;         // significant digits of the texts shown
    bool unitAsked = false; // shown in the unit --unit asked for, never with a prefix of its own
    bool formulaAsked = false;
    std::optional<FormulaTexts> formula; // none found: "formula": null
};

// The answer of a solve; values keep the unit the solver shows them in (the definition's, or
// coherent SI where the row has none).
Answer answerOf(const solve::Solution &solution);

// The answer of a set of equations.
Answer answerOf(const solve::SetSolution &solution);

// One solution a line, as the Solve window lists them: "v = 3 m/s"; an expression's value alone.
QByteArray plainSolutions(const Answer &answer);
// What goes beside the solutions, on standard error: the notes, "and more", a stopped search.
QByteArray plainRemarks(const Answer &answer);

// {"unknowns": […], "solutions": [{"v": {"value", "unit", "text", "si", "dimension"}}, …],
//  "more", "complete", "units_checked", "notes"[, "formula"]}, and a line feed.
QByteArray jsonAnswer(const Answer &answer);
// {"error": "…"} and a line feed.
QByteArray jsonError(const QString &message);

} // namespace cli
