#pragma once

#include "solve/quantity.h"
#include "solve/units.h"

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
    // It stands for a change (its meaning says so, or its name starts with "Δ"): °C and °F in it
    // are differences, never shifted by their zero point.
    bool difference = false;
};

// The unit a row's bare numbers are in and its results are shown in: its definition's (without
// a zero point in a difference), a label for a unit the program does not know ("dollars"), or
// nothing for a row no definition gives a unit.
std::optional<Unit> rowUnit(const VariableRow &row);

// How a row names itself: "R, gas constant (J/(mol K))".
QString rowCaption(const VariableRow &row);

// Whether the definition fixes the row's kind: any unit it names, a known one or a label on a
// plain number.
bool rowHasKind(const VariableRow &row);

// A value typed into a row's box (or its range and guess), read in the row's terms. With units
// checked: a bare number is in the row's unit; a typed unit must be of the row's kind ("R is a
// resistance (ohm); '12 volts' is a voltage"); a turn (rpm) is one cycle in a frequency and 2π
// rad in an angular speed. Without: the number as typed in the row's unit, a typed unit turned
// into the row's. Throws SolveError, its message starting with the row's name.
Quantity readRowValue(const VariableRow &row, const QString &text, const Units &units,
                      bool unitsChecked);

} // namespace solve
