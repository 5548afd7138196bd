#pragma once

#include "solve/formula_tree.h"

#include <QString>
#include <QStringList>

namespace solve::formula {

// A formula's right side as text, with brackets only where they are needed. `names` are the
// equation's variables, by index.

// "√(2E/m)", "(15 ± √(225 − 4s))/2". With `branch` ≥ 0 each "±" is written as the sign that
// branch takes: "+√(2E/m)", "−√(2E/m)".
QString unicodeText(const Tree &t, const QStringList &names, int branch = -1);
// "\sqrt{\frac{2E}{m}}"
QString latexText(const Tree &t, const QStringList &names);
// "sqrt(2*E/m)": what the equation reader reads back to the same value. π and e are written
// as numbers where the entry names a variable "pi" or "e".
QString syntaxText(const Tree &t, const QStringList &names);
// "the square root of open bracket 2 E over m close bracket"
QString spokenText(const Tree &t, const QStringList &names);

// A variable's name in each form: "omega_0" is "\omega_{0}" in LaTeX and "omega 0" spoken.
QString unicodeName(const QString &name);
QString latexName(const QString &name);
QString spokenName(const QString &name);

} // namespace solve::formula
