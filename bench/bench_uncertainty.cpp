// Uncertainties carried through a solve beside the same solve without them, in the same run:
// the derivatives, the curvature check and the contribution list are what the uncertainties
// add; the values are the catalogue equations of bench_solve, every known value with 1 %.
#include "solve/quantity.h"
#include "solve/solver.h"
#include "solve/uncertain_text.h"
#include "solve/uncertainty.h"
#include "solve/units.h"
#include "solve/value_text.h"

#include "solve_cases.h"

#include <benchmark/benchmark.h>

using namespace solve;
using namespace benchcases;

namespace {

// The gas law solved for p and the pendulum solved for g come first, with definitions that give
// each variable a unit; the shared cases follow. gasLawRequest reads Cases[0], so the gas law must
// stay first.
const Case Cases[] = {
    {"p*V = n*R*T",
     "p = pressure: Pa\nV = volume: m^3\nn = amount: mol\nR = gas constant: J/(mol K)\nT = "
     "temperature: K",
     "p",
     {{"n", "2.00 mol"}, {"T", "300.0 K"}, {"V", "0.0500 m^3"}, {"R", "8.314462618 J/(mol K)"}}},
    {"T = 2 pi sqrt(L/g)",
     "T = period: s\nL = length: m\ng = gravity: m/s^2",
     "g",
     {{"T", "2.006 s"}, {"L", "1.000 m"}}},
    KineticEnergy,
    Gravitation,
    CompoundInterest,
    Quadratic,
};

// Reads each case value in its row's unit and gives it an uncertainty of 1 % of the SI value's
// distance from that unit's offset; e.g. an SI value of 300 with offset 0 gets 3. With no row
// unit, a default Unit's offset is used.
QHash<QString, UncertainInput> inputs(const Solver &solver, const Case &c)
{
    QHash<QString, UncertainInput> known;
    for (const auto &[name, text] : c.values) {
        const QString n = QString::fromUtf8(name);
        const std::optional<Unit> unit = rowUnit(solver, n);
        const Quantity q = readQuantity(QString::fromUtf8(text), Units::shared(), unit);
        known.insert(n, UncertainInput{q, 0.01 * std::abs(q.si - unit.value_or(Unit{}).offset)});
    }
    return known;
}

// Drops the uncertainties, so the baseline solves exactly the quantities the other bench starts
// from.
QHash<QString, Quantity> values(const QHash<QString, UncertainInput> &inputs)
{
    QHash<QString, Quantity> known;
    for (auto it = inputs.cbegin(); it != inputs.cend(); ++it)
        known.insert(it.key(), it->value);
    return known;
}

void BM_SolveBaseline(benchmark::State &state)
{
    const Case &c = Cases[state.range(0)];
    const Solver solver(QString::fromUtf8(c.equation), QString::fromUtf8(c.variables));
    // The known values are built through inputs and values here too, so any difference between the
    // two benches is the propagation alone.
    const QHash<QString, Quantity> known = values(inputs(solver, c));
    const QString unknown = QString::fromUtf8(c.unknown);
    state.SetLabel(c.equation);
    for (auto _ : state)
        benchmark::DoNotOptimize(solver.solveFor(unknown, known));
}
BENCHMARK(BM_SolveBaseline)->DenseRange(0, std::size(Cases) - 1)->Unit(benchmark::kMicrosecond);

void BM_SolveWithUncertainties(benchmark::State &state)
{
    const Case &c = Cases[state.range(0)];
    const Solver solver(QString::fromUtf8(c.equation), QString::fromUtf8(c.variables));
    const QHash<QString, UncertainInput> given = inputs(solver, c);
    const QHash<QString, Quantity> known = values(given);
    const QString unknown = QString::fromUtf8(c.unknown);
    state.SetLabel(c.equation);
    for (auto _ : state) {
        // The solution is found inside the loop, as in the baseline, and propagate adds its
        // derivative and curvature work on top.
        const UncertainSolution s = propagate(solver, solver.solveFor(unknown, known), given);
        // A case whose first value is not marked firstOrder is reported as an error instead of a
        // time.
        if (!s.values.first().firstOrder)
            state.SkipWithError("first order not trusted");
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_SolveWithUncertainties)
    ->DenseRange(0, std::size(Cases) - 1)
    ->Unit(benchmark::kMicrosecond);

// The window's whole path for the gas law: the boxes' texts read, solved, and with "± 1%" typed
// in each, taken apart, read again for their uncertainties and carried through.
SolveRequest gasLawRequest(const QString &uncertainty)
{
    SolveRequest request;
    // Each box's text is the case value with the uncertainty text appended, e.g. "2.00 mol ± 1%".
    for (const auto &[name, text] : Cases[0].values)
        request.values.insert(QString::fromUtf8(name), QString::fromUtf8(text) + uncertainty);
    // This insert comes after the loop, so R's box holds the text R in place of the case's number
    // and gets no uncertainty appended.
    request.values.insert(QStringLiteral("R"), QStringLiteral("R"));
    return request;
}

void BM_TypedSolveBaseline(benchmark::State &state)
{
    const Solver solver(QString::fromUtf8(Cases[0].equation),
                        QString::fromUtf8(Cases[0].variables));
    const SolveRequest typed = gasLawRequest(QString());
    for (auto _ : state) {
        // The request is copied on each iteration because the loop rewrites its texts in place,
        // and every iteration must start from the typed texts.
        SolveRequest request = typed;
        for (auto it = request.values.begin(); it != request.values.end(); ++it)
            *it = workedValueText(*it, Units::shared());
        benchmark::DoNotOptimize(solver.solve(request));
    }
}
BENCHMARK(BM_TypedSolveBaseline)->Unit(benchmark::kMicrosecond);

void BM_TypedSolveWithUncertainties(benchmark::State &state)
{
    const Solver solver(QString::fromUtf8(Cases[0].equation),
                        QString::fromUtf8(Cases[0].variables));
    const SolveRequest typed = gasLawRequest(QStringLiteral(" ± 1%"));
    for (auto _ : state) {
        // A fresh object on each iteration, so no uncertainties carry over; take runs for every
        // box before inputs is asked for them.
        TypedUncertainties uncertainties;
        SolveRequest request = typed;
        for (auto it = request.values.begin(); it != request.values.end(); ++it)
            *it = workedValueText(uncertainties.take(it.key(), *it), Units::shared());
        const Solution solution = solver.solve(request);
        // inputs pairs the uncertainties taken with the solution, so it can only run after the
        // solve.
        benchmark::DoNotOptimize(
            propagate(solver, solution, uncertainties.inputs(solver, solution)));
    }
}
BENCHMARK(BM_TypedSolveWithUncertainties)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
