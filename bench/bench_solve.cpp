// Solve's costs beside the floor they cannot go below, measured in the same run: a solve of a
// catalogue equation against one evaluation of the same equation; the first use (the unit
// database read, the equation and its definitions read, the values read with their units and
// one solve) against the database read alone.
#include "solve/equation.h"
#include "solve/quantity.h"
#include "solve/solver.h"
#include "solve/units.h"

#include "solve_cases.h"

#include <benchmark/benchmark.h>

using namespace solve;
using namespace benchcases;

namespace {

const Case Cases[] = {
    KineticEnergy,
    {"p·V = n·R·T",
     "T = temperature in K",
     "T",
     {{"p", "100 kPa"}, {"V", "0.024942 m^3"}, {"n", "1 mol"}, {"R", "8.314 J/(mol K)"}}},
    Gravitation,
    {"T = 2 pi sqrt(L/g)", "L = length: m", "L", {{"T", "2 s"}, {"g", "9.81 m/s²"}}},
    CompoundInterest,
    Quadratic,
    {"x + cos(x) = 2", "", "x", {}},
};

QHash<QString, Quantity> knownValues(const Solver &solver, const Case &c)
{
    QHash<QString, Quantity> known;
    for (const auto &[name, text] : c.values) {
        const QString n = QString::fromUtf8(name);
        const std::optional<Unit> unit = rowUnit(solver, n);
        known.insert(n, readQuantity(QString::fromUtf8(text), Units::shared(), unit));
    }
    return known;
}

void BM_EvaluateBaseline(benchmark::State &state)
{
    const Case &c = Cases[state.range(0)];
    const Solver solver(QString::fromUtf8(c.equation), QString::fromUtf8(c.variables));
    std::vector<double> values(static_cast<std::size_t>(solver.equation().variables().size()), 1.5);
    state.SetLabel(c.equation);
    for (auto _ : state)
        benchmark::DoNotOptimize(solver.equation().evaluate(values));
}
BENCHMARK(BM_EvaluateBaseline)->DenseRange(0, std::size(Cases) - 1);

void BM_Solve(benchmark::State &state)
{
    const Case &c = Cases[state.range(0)];
    const Solver solver(QString::fromUtf8(c.equation), QString::fromUtf8(c.variables));
    const QHash<QString, Quantity> known = knownValues(solver, c);
    const QString unknown = QString::fromUtf8(c.unknown);
    state.SetLabel(c.equation);
    for (auto _ : state)
        benchmark::DoNotOptimize(solver.solveFor(unknown, known));
}
BENCHMARK(BM_Solve)->DenseRange(0, std::size(Cases) - 1)->Unit(benchmark::kMicrosecond);

// The floor of the first use: UDUNITS-2 reading its XML database.
void BM_UnitDatabaseBaseline(benchmark::State &state)
{
    for (auto _ : state) {
        Units units;
        benchmark::DoNotOptimize(&units);
    }
}
BENCHMARK(BM_UnitDatabaseBaseline)->Unit(benchmark::kMillisecond);

// What the Solve window's first opening pays: a fresh unit database, the entry read, its
// values with units read and one solve with the result's unit choices.
void BM_FirstUse(benchmark::State &state)
{
    const Case &c = Cases[1];
    for (auto _ : state) {
        Units units;
        const Solver solver(QString::fromUtf8(c.equation), QString::fromUtf8(c.variables), units);
        SolveRequest request;
        for (const auto &[name, text] : c.values)
            request.values.insert(QString::fromUtf8(name), QString::fromUtf8(text));
        benchmark::DoNotOptimize(solver.solve(request));
    }
}
BENCHMARK(BM_FirstUse)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
