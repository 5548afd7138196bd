#pragma once

#include "solve/row_value.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace solve {

// A physical constant as a value box may name it: its symbol ("k_B"), its name ("Boltzmann
// constant"), other names people write ("gas constant"), its value in the unit given (CODATA
// 2022; the constants that fix the SI since 2019, and those made from them alone, exact).
struct Constant
{
    QString symbol;
    QString name;
    QStringList otherNames; // other names and spellings, lower case
    double value = 0;
    QString unitText;   // as the unit reader reads it; "" for a plain number
    bool exact = false; // fixed by the SI or made from fixed ones alone
};

// Every constant the program knows, in one table.
const QList<Constant> &constants();

// The constant of a symbol (exact spelling: "G" is not "g") or a name (regardless of case and
// of a leading "the"); nullptr for none.
const Constant *findConstant(const QString &symbolOrName);

// The constant a variable's meaning names ("gravitational constant", "the speed of light",
// "gravity", "gas const."): the meaning is the constant's name or one of its other names,
// perhaps with words such as "universal" or "in vacuum" around it; a meaning of "constant"
// alone names the constant whose symbol is the variable's name ("G", "sigma", "µ0"). nullptr
// for none.
const Constant *constantOfMeaning(const QString &meaning, const QString &variable = {});

// The constant a row starts filled with: the one its meaning names, when it is of the row's kind
// (a row in m/s² named "gravity" takes g_n; one in N does not). nullptr for none.
const Constant *constantOfRow(const VariableRow &row);

// The value as the constant's table gives it, with every digit: "6.6743e-11 m^3/(kg s^2)".
QString constantValueText(const Constant &constant);

} // namespace solve
