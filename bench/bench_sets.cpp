// Sets of equations solved together, beside the floor measured in the same run: one equation of
// the same set solved for one unknown. Each Library set is timed for one choice of unknowns, and
// a sweep over every set and every choice its equations can settle reports the median and the
// slowest solve.
#include "solve/equation_sets.h"
#include "solve/set_solver.h"
#include "solve/solve_error.h"
#include "solve/solver.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <algorithm>
#include <bit>
#include <chrono>
#include <numbers>
#include <vector>

using namespace solve;

namespace {

QString number(double x) { return QString::number(x, 'g', 17); }

// Every choice of as many unknowns as the set has equations, with the others given their check
// values.
std::vector<SetRequest> choices(const EquationSetEntry &set, const SetSolver &solver)
{
    std::vector<SetRequest> list;
    const auto &rows = solver.set().rows();
    const auto n = static_cast<unsigned>(rows.size());
    for (unsigned mask = 0; mask < (1U << n); ++mask) {
        if (std::popcount(mask) != set.equations.size())
            continue;
        SetRequest request;
        for (unsigned i = 0; i < n; ++i)
            if (!(mask & (1U << i)))
                for (const auto &[name, value] : set.check)
                    if (name == rows[i].row.name)
                        request.values.insert(name, number(value) + u' ' + rows[i].row.unitText);
        list.push_back(request);
    }
    return list;
}

bool solves(const SetSolver &solver, const SetRequest &request)
{
    try {
        solver.solve(request);
        return true;
    } catch (const SolveError &) {
        return false;
    }
}

// The floor: the projectile's flight time alone, solved for t.
void BM_OneEquationBaseline(benchmark::State &state)
{
    const Solver solver(QStringLiteral("t = 2 v sin(theta)/g"),
                        QStringLiteral("t = flight time: s\r\nv = launch speed: m/s\r\n"
                                       "theta = elevation: rad\r\ng = gravity: m/s^2"));
    SolveRequest request;
    request.values = {{QStringLiteral("v"), QStringLiteral("20")},
                      {QStringLiteral("theta"), QStringLiteral("0.6")},
                      {QStringLiteral("g"), QStringLiteral("9.81")}};
    for (auto _ : state)
        benchmark::DoNotOptimize(solver.solve(request));
}
BENCHMARK(BM_OneEquationBaseline)->Unit(benchmark::kMillisecond);

// The projectile pair for launch angle and flight time, the angle between 0 and a right angle.
void BM_ProjectileAngleAndTime(benchmark::State &state)
{
    const SetSolver solver(EquationSets::shared().sets().front().entries());
    SetRequest request;
    request.values = {{QStringLiteral("v"), QStringLiteral("20 m/s")},
                      {QStringLiteral("g"), QStringLiteral("9.81 m/s^2")},
                      {QStringLiteral("R"), QStringLiteral("38.0036 m")}};
    request.hints.insert(QStringLiteral("theta"),
                         {QStringLiteral("0"), number(std::numbers::pi / 2), QString()});
    for (auto _ : state)
        benchmark::DoNotOptimize(solver.solve(request));
}
BENCHMARK(BM_ProjectileAngleAndTime)->Unit(benchmark::kMillisecond);

// Each Library set for the first choice of unknowns it can settle.
void BM_LibrarySet(benchmark::State &state)
{
    const EquationSetEntry &set = EquationSets::shared().sets()[state.range(0)];
    const SetSolver solver(set.entries());
    SetRequest request;
    for (const SetRequest &r : choices(set, solver))
        if (solves(solver, r)) {
            request = r;
            break;
        }
    state.SetLabel(set.name.toStdString());
    for (auto _ : state)
        benchmark::DoNotOptimize(solves(solver, request));
}

// Every set, every choice: the median and the slowest, in milliseconds, and how many choices the
// equations settle (the others are refused with a message).
void BM_EveryChoice(benchmark::State &state)
{
    std::vector<double> times;
    int settled = 0;
    for (auto _ : state) {
        times.clear();
        settled = 0;
        for (const EquationSetEntry &set : EquationSets::shared().sets()) {
            const SetSolver solver(set.entries());
            for (const SetRequest &request : choices(set, solver)) {
                const auto start = std::chrono::steady_clock::now();
                settled += solves(solver, request) ? 1 : 0;
                times.push_back(std::chrono::duration<double, std::milli>(
                                    std::chrono::steady_clock::now() - start)
                                    .count());
            }
        }
    }
    std::sort(times.begin(), times.end());
    state.counters["choices"] = static_cast<double>(times.size());
    state.counters["solved"] = settled;
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["slowest_ms"] = times.back();
}
BENCHMARK(BM_EveryChoice)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

// The Library's sets are registered once the program's resources are in place.
int main(int argc, char **argv)
{
    for (qsizetype i = 0; i < EquationSets::shared().sets().size(); ++i)
        benchmark::RegisterBenchmark("BM_LibrarySet", BM_LibrarySet)
            ->Arg(static_cast<int>(i))
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
