// Solve's costs beside the floor they cannot go below, measured in the same run: a solve of a
// catalogue equation against one evaluation of the same equation; the first use (the unit
// database read, the equation and its definitions read, the values read with their units and
// one solve) against the database read alone.
#include "solve/equation.h"
#include "solve/quantity.h"
#include "solve/solver.h"
#include "solve/units.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace solve;

namespace {

struct Case
{
    const char *equation;
    const char *variables;
    const char *unknown;
    std::vector<std::pair<const char *, const char *>> values;
};

const Case Cases[] = {
    {"E = 0.5 * m * v^2",
     "E = energy: J\r\nm = mass: kg\r\nv = speed (m/s)",
     "v",
     {{"E", "9"}, {"m", "2"}}},
    {"p·V = n·R·T",
     "T = temperature in K",
     "T",
     {{"p", "100 kPa"}, {"V", "0.024942 m^3"}, {"n", "1 mol"}, {"R", "8.314 J/(mol K)"}}},
    {"F = G·m1·m2/r²",
     "r = distance: km",
     "r",
     {{"F", "9819.5 N"}, {"G", "6.674e-11 N m²/kg²"}, {"m1", "5.972e24 kg"}, {"m2", "1 t"}}},
    {"T = 2 pi sqrt(L/g)", "L = length: m", "L", {{"T", "2 s"}, {"g", "9.81 m/s²"}}},
    {"A = P(1 + r/n)^(n t)",
     "t = time in years",
     "t",
     {{"A", "1647"}, {"P", "1000"}, {"r", "0.05"}, {"n", "12"}}},
    {"x = (-b ± sqrt(b² - 4a c))/(2a)", "", "b", {{"x", "3"}, {"a", "1"}, {"c", "6"}}},
    {"x + cos(x) = 2", "", "x", {}},
};

QHash<QString, Quantity> knownValues(const Solver &solver, const Case &c)
{
    QHash<QString, Quantity> known;
    for (const auto &[name, text] : c.values) {
        const QString n = QString::fromUtf8(name);
        std::optional<Unit> unit;
        for (const VariableRow &row : solver.rows())
            if (row.name == n)
                unit = row.unit;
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
