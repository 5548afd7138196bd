#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// A solve's results as they go into a report: LaTeX with siunitx, and Markdown.
namespace solve {

// A result in siunitx: "\qty{98.1}{\kilo\pascal}", "\qty{2.55}{\milli\ampere}", with `digits`
// significant digits of `value` (a number in `unitText`); "\num{0.25}" without a unit. The unit
// is written with siunitx's macros where it has them (uncertain_text.h's siunitxUnit), else as
// literal text.
QString siunitxQuantity(double value, int digits, const QString &unitText);

// Text with Markdown's special characters escaped, so that it reads as it stands.
QString markdownEscaped(const QString &text);

// "*p* = 98.1 kPa": the variable in italics; an expression's value alone ("= 12").
QString markdownResult(const QString &variable, const QString &valueText);

// A value as a row was given it, with the row's unit where it is a bare number: "2" in a row of
// kg is "2 kg"; "2000 g" and "g_n" stay as typed.
QString givenWithUnit(const QString &typed, const QString &unitText);

// A whole solve: the entry's name (may be empty), its equation, the values given (variable and
// text, in the rows' order) and the results (variable and value text, as the window shows them).
struct SolveReport
{
    QString name;
    QString equation;
    QList<QPair<QString, QString>> given;
    QString variable;
    QStringList results;
};

// The solve as a Markdown block: the name in bold, the equation as code, "Given:" and a list of
// the values, "Result:" and a list of the results.
QString markdownSolve(const SolveReport &report);

} // namespace solve
