#pragma once

// The catalogue equations the solve benches share: each with its variables' definitions, the
// unknown and the values given, as a user types them into the Solve window.
#include "solve/solver.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace benchcases {

struct Case
{
    const char *equation;
    const char *variables;
    const char *unknown;
    std::vector<std::pair<const char *, const char *>> values;
};

// A square, with definitions in the data file's line breaks.
inline const Case KineticEnergy = {"E = 0.5 * m * v^2",
                                   "E = energy: J\r\nm = mass: kg\r\nv = speed (m/s)",
                                   "v",
                                   {{"E", "9"}, {"m", "2"}}};
// An inverse square, with values in units of other sizes than the result's.
inline const Case Gravitation = {
    "F = G·m1·m2/r²",
    "r = distance: km",
    "r",
    {{"F", "9819.5 N"}, {"G", "6.674e-11 N m²/kg²"}, {"m1", "5.972e24 kg"}, {"m2", "1 t"}}};
// The unknown in an exponent.
inline const Case CompoundInterest = {"A = P(1 + r/n)^(n t)",
                                      "t = time in years",
                                      "t",
                                      {{"A", "1647"}, {"P", "1000"}, {"r", "0.05"}, {"n", "12"}}};
// Two roots from a ±.
inline const Case Quadratic = {
    "x = (-b ± sqrt(b² - 4a c))/(2a)", "", "b", {{"x", "3"}, {"a", "1"}, {"c", "6"}}};

// The unit the solver's row of `name` has from its definition, if any.
inline std::optional<solve::Unit> rowUnit(const solve::Solver &solver, const QString &name)
{
    for (const solve::VariableRow &row : solver.rows())
        if (row.name == name)
            return row.unit;
    return std::nullopt;
}

} // namespace benchcases
