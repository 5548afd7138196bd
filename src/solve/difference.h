#pragma once

#include "solve/quantity.h"
#include "solve/solver.h"
#include "solve/units.h"

#include <QHash>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace solve {

// The two sides' difference (left − right, as the root search evaluates it) against the unknown,
// every other variable at its value: where it crosses zero are the roots. `known` as
// Solver::solveFor takes them; `roots` (SI) are marked and set the range, else `guess` does.
struct DifferenceRequest
{
    QString unknown;
    QHash<QString, Quantity> known;
    std::vector<double> roots;
    std::optional<double> guess;
    int count = 400;
};

// One column per reading of the "±" signs, NaN where the difference is not real. The roots are
// points of their own among the evenly spaced ones, so each is drawn exactly where it is.
struct DifferenceResult
{
    QString unknown;
    Unit unknownUnit;       // the unknown's row unit, else coherent SI
    Unit differenceUnit;    // the sides' unit when the check knows it, else a plain number
    std::vector<double> xs; // SI, ascending
    std::vector<std::vector<double>> columns; // [reading][point], SI
    std::vector<std::vector<bool>> joined;    // [reading][point]: drawn joined to the one before
    std::vector<double> roots;                // SI, ascending
    std::vector<int> rootPoints;              // each root's index in xs

    int pointCount() const { return static_cast<int>(xs.size()); }
};

// The unknown's values shown: every root with a quarter of their span (at least half the
// largest's size) beside them, or around the guess (1 without one) when there are none.
std::pair<double, double> differenceRange(const std::vector<double> &roots,
                                          std::optional<double> guess);

// Samples the difference over differenceRange(). Throws SolveError for an unknown the equation
// does not have, a value missing, or an expression without "=".
DifferenceResult sampleDifference(const Solver &solver, const DifferenceRequest &request);

// The same from what is typed: the values of `values` (its target, else the one row left
// empty, is the unknown; its guess and range centre the view when there is no root), the roots
// found as Solve finds them. Throws SolveError for values that cannot be read.
DifferenceResult sampleDifference(const Solver &solver, const SolveRequest &values, int count);

// The difference's points as CSV (RFC 4180, CR LF line ends), as sweepCsv() writes a sweep's:
// a header "UNKNOWN (UNIT),left − right (UNIT)" with one column per reading of "±", then every
// point in the units shown, 17 significant digits, a cell empty where the sides have no value.
QString differenceCsv(const DifferenceResult &result);

} // namespace solve
