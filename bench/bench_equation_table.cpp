// Solving every variable of every equation of the public physics table beside the repository,
// from values drawn inside its ranges, against the floor of the same search in the same run:
// the residual evaluated once at each point of the root search's wide grid (1,935 points), which
// any search that finds every root without a range has to look at. Median and worst per solve.
#include "solve/equation.h"
#include "solve/equation_table.h"
#include "solve/solve_error.h"
#include "solve/solver.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace solve;
using namespace equationtable;

namespace {

constexpr int Draws = 3;

// The wide grid's points: 0, and ±10^(k/12) for k from −480 to 480, and four far points a sign.
std::vector<double> gridPoints()
{
    std::vector<double> points{0};
    for (int k = -480; k <= 480; ++k) {
        const double x = std::pow(10.0, k / 12.0);
        points.push_back(x);
        points.push_back(-x);
    }
    for (double x : {1e60, 1e100, 1e200, 1e300}) {
        points.push_back(x);
        points.push_back(-x);
    }
    return points;
}

struct Figures
{
    double median, worst;
};

Figures summarise(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

volatile double sink = 0;

// This thread's processor time in milliseconds: the machine's other work does not count.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

} // namespace

int main()
{
    const QList<Row> rows = read(QStringLiteral(VONTREL_EQUATION_TABLES));
    const std::vector<double> grid = gridPoints();
    Draw draw;
    std::vector<double> solves, floors, solveWalls, floorWalls;
    int found = 0, cases = 0;
    QString slowest;
    for (const Row &row : rows) {
        const Solver solver(row.equationText(), QString());
        const Equation &equation = solver.equation();
        const Equation output = Equation::read(row.formulaText());
        for (int d = 0; d < Draws; ++d) {
            QHash<QString, Quantity> values;
            for (const Variable &v : row.variables)
                values.insert(v.name, Quantity{v.low + (v.high - v.low) * draw.next(), {}});
            std::vector<double> inputs;
            for (const QString &name : output.variables())
                inputs.push_back(values.value(name).si);
            values.insert(row.output, Quantity{output.evaluate(inputs), {}});
            for (qsizetype unknown = 0; unknown < equation.variables().size(); ++unknown) {
                const QString name = equation.variables()[unknown];
                QHash<QString, Quantity> known = values;
                const double expected = known.take(name).si;
                std::vector<double> all;
                for (const QString &n : equation.variables())
                    all.push_back(values.value(n).si);

                QElapsedTimer timer;
                timer.start();
                double cpu = cpuMs();
                for (double x : grid) {
                    all[static_cast<std::size_t>(unknown)] = x;
                    sink = sink + equation.evaluate(all);
                }
                floors.push_back(cpuMs() - cpu);
                floorWalls.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);

                timer.restart();
                cpu = cpuMs();
                bool hit = false;
                try {
                    for (const Quantity &q : solver.solveFor(name, known).values)
                        hit = hit || std::abs(q.si - expected) <= 1e-9 * std::abs(expected);
                } catch (const SolveError &) {
                }
                const double ms = cpuMs() - cpu;
                solveWalls.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
                if (solves.empty() || ms > *std::max_element(solves.begin(), solves.end()))
                    slowest = row.id + QStringLiteral(" for ") + name;
                solves.push_back(ms);
                ++cases;
                found += hit ? 1 : 0;
            }
        }
    }
    const Figures solve = summarise(solves), floor = summarise(floors),
                  solveWall = summarise(solveWalls), floorWall = summarise(floorWalls);
    std::printf("%d solves (%d equations, %d draws each), the value drawn found in %d\n", cases,
                static_cast<int>(rows.size()), Draws, found);
    std::printf("%-32s %10s %10s %12s %10s\n", "", "cpu median", "cpu worst", "wall median",
                "wall worst");
    const auto line = [](const char *what, Figures cpu, Figures wall) {
        std::printf("%-32s %7.3f ms %7.3f ms %9.3f ms %7.3f ms\n", what, cpu.median, cpu.worst,
                    wall.median, wall.worst);
    };
    line("solve (every real root)", solve, solveWall);
    line("baseline: the wide grid alone", floor, floorWall);
    std::printf("%-32s %10.1f\n", "ratio of the cpu medians", solve.median / floor.median);
    std::printf("slowest: %s\n", qPrintable(slowest));
    return 0;
}
