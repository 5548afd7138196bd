#pragma once

#include "solve/uncertainty.h"
#include "solve/units.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace solve {

class Solver;
struct Solution;

// A value box's text with its uncertainty taken apart: "2.00 ± 0.02 mol", "2.00 +- 0.02 mol",
// "2.00 +/- 0.02 mol", "2.00(2) mol", "300 K ± 1%", "(9.81 ± 0.01) m/s^2", "300 K ± 500 mK".
struct TypedUncertainty
{
    QString valueText; // the value alone, as the value reader takes it: "2.00 mol", "G"
    // An absolute uncertainty as a value with its unit ("0.02 mol"); a bare number ("2.00 mol ±
    // 0.02") is in the unit of the value once that is worked out.
    QString uncertaintyText;
    double relative = 0; // a fraction of the value: 0.01 for "± 1%", a constant's own
    bool given() const { return !uncertaintyText.isEmpty() || relative > 0; }
};

// Takes the uncertainty off a text; a text without one comes back whole as the value. Throws
// SolveError for an uncertainty that cannot be read ("2 ± mol", "2(x) mol", "2 ± −1").
TypedUncertainty readUncertainText(const QString &text);

// The relative standard uncertainty of a value made of the table's constants ("G", "2 m_e",
// "h c", "G^2"): theirs added in quadrature (as independent), each times its power. 0 for exact
// constants and for text that is not a product of numbers and constants.
double constantUncertainty(const QString &valueText);

// The uncertainties typed into a solve's value boxes: each box's text goes through take() on its
// way to the solver, which then reads the value alone; inputs() reads them afterwards, as the
// solve read the values, for propagate(). A box worked out as the table's constants without an
// uncertainty typed brings theirs.
class TypedUncertainties
{
public:
    // The value alone, to send on (constants and arithmetic are worked out afterwards).
    QString take(const QString &variable, const QString &typed);
    void clear() { m_typed.clear(); }
    // Whether any box had an uncertainty typed. The Solve window carries uncertainties only
    // then: a solve of exact values stays exact, constants included.
    bool any() const;

    // Every known value of the solve with its uncertainty, in the solve's terms. Throws
    // SolveError with the row's name for an uncertainty of another kind than its value.
    QHash<QString, UncertainInput> inputs(const Solver &solver, const Solution &solution,
                                          const Units &units = Units::shared()) const;

private:
    QHash<QString, TypedUncertainty> m_typed;
};

// The three ways a value with its uncertainty is shown and copied: the uncertainty with two
// significant digits and the value rounded to the same place, in `unitText` (numbers already in
// that unit). Scientific notation only below 0.001 and from a million.
QString plusMinusText(double value, double uncertainty,
                      const QString &unitText);                                 // "99.8 ± 1.4 kPa"
QString conciseText(double value, double uncertainty, const QString &unitText); // "99.8(14) kPa"
// siunitx: "\qty{99.8(14)}{\kilo\pascal}"; a unit it has no macro for goes in as written, its
// LaTeX special characters escaped.
QString siunitxText(double value, double uncertainty, const QString &unitText);
// "\kilo\pascal", "\metre\per\second\squared", "\joule\per\mole\per\kelvin".
QString siunitxUnit(const QString &unitText);

// A solved value with its uncertainty for the answer line, in the unit `shown`: "p = 99.8 ±
// 1.4 kPa"; where first order cannot be trusted, the interval from the extremes and why:
// "y = 0, from −0.1 to 0.1 at the inputs' extremes (…)".
QString uncertainValueText(const QString &variable, const UncertainValue &value, const Unit &shown,
                           int digits);

// Which input adds how much of the variance, largest first: "n: 49 % (± 0.99 kPa)".
QStringList contributionLines(const UncertainValue &value, const Unit &shown);

} // namespace solve
