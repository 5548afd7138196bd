// The formula beside what the window already pays for the same pair, measured in the same run:
// isolating every (equation, variable) pair of the Library, with and without its four texts and
// the check against given roots, against one evaluation of each equation (the floor) and the
// numeric solve of each pair (what the window does anyway); the public physics tables beside
// the source tree, when there; then the slowest single pair of all.
#include "solve/definitions.h"
#include "solve/isolation.h"
#include "solve/library.h"

#include <benchmark/benchmark.h>

#include <QFile>

#include <chrono>
#include <vector>

using namespace solve;

namespace {

struct Pair
{
    Equation equation;
    int variable;
    std::vector<double> known; // the entry's check values
    std::vector<double> roots; // the search's, found once
};

const std::vector<Pair> &pairs()
{
    static const std::vector<Pair> all = [] {
        std::vector<Pair> result;
        for (const LibraryEntry &e : Library::shared().entries()) {
            QStringList names;
            for (const Definition &d : readDefinitions(e.variables))
                names << d.name;
            const Equation eq = Equation::read(e.equation, names);
            std::vector<double> known;
            for (const QString &n : eq.variables()) {
                double v = 1;
                for (const auto &[name, value] : e.check)
                    if (name == n)
                        v = value;
                known.push_back(v);
            }
            for (int var = 0; var < eq.variables().size(); ++var)
                result.push_back({eq, var, known, numericRoots(eq, var, known)});
        }
        return result;
    }();
    return all;
}

// The public physics tables beside the source tree, each "Output = Formula" at the middle of
// its ranges; none when they are not there.
std::vector<Pair> tablePairs()
{
    std::vector<Pair> result;
    for (const auto &[file, column] :
         {std::pair("FeynmanEquations.csv", 2), std::pair("BonusEquations.csv", 4)}) {
        QFile f(QStringLiteral(VONTREL_FEYNMAN_TABLES "/") + QLatin1String(file));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QStringList cells = lines.at(i).split(u',');
            QString formula = cells.at(column + 1);
            formula.replace(QStringLiteral("arcsin"), QStringLiteral("asin"))
                .replace(QStringLiteral("arccos"), QStringLiteral("acos"));
            const Equation eq = Equation::read(cells.at(column) + QStringLiteral(" = ") + formula);
            std::vector<double> known(static_cast<std::size_t>(eq.variables().size()), 1.5);
            for (qsizetype c = column + 3; c + 2 < cells.size(); c += 3) {
                const qsizetype k = eq.variables().indexOf(cells.at(c).trimmed());
                if (k >= 0)
                    known[static_cast<std::size_t>(k)] =
                        (cells.at(c + 1).toDouble() + cells.at(c + 2).toDouble()) / 2;
            }
            for (int var = 0; var < eq.variables().size(); ++var)
                result.push_back({eq, var, known, {}});
        }
    }
    return result;
}

const std::vector<Pair> &allPairs()
{
    static const std::vector<Pair> all = [] {
        std::vector<Pair> result = pairs();
        const std::vector<Pair> more = tablePairs();
        result.insert(result.end(), more.begin(), more.end());
        return result;
    }();
    return all;
}

void perPair(benchmark::State &state)
{
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(pairs().size()));
    state.counters["per pair"] = benchmark::Counter(
        static_cast<double>(state.iterations() * static_cast<std::int64_t>(pairs().size())),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_EvaluateBaseline(benchmark::State &state)
{
    for (auto _ : state)
        for (const Pair &p : pairs())
            benchmark::DoNotOptimize(p.equation.evaluate(p.known));
    perPair(state);
}
BENCHMARK(BM_EvaluateBaseline)->Unit(benchmark::kMicrosecond);

void BM_Isolate(benchmark::State &state)
{
    for (auto _ : state)
        for (const Pair &p : pairs())
            benchmark::DoNotOptimize(isolate(p.equation, p.variable));
    perPair(state);
}
BENCHMARK(BM_Isolate)->Unit(benchmark::kMillisecond);

void BM_IsolateTables(benchmark::State &state)
{
    const std::vector<Pair> &table = allPairs();
    for (auto _ : state)
        for (std::size_t i = pairs().size(); i < table.size(); ++i)
            benchmark::DoNotOptimize(isolate(table[i].equation, table[i].variable));
    const auto count = static_cast<std::int64_t>(table.size() - pairs().size());
    state.counters["per pair"] =
        benchmark::Counter(static_cast<double>(state.iterations() * count),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_IsolateTables)->Unit(benchmark::kMillisecond);

// What the window adds to a solve: isolation, the check against the roots it found, and the
// four texts.
void BM_FormulaShown(benchmark::State &state)
{
    for (auto _ : state)
        for (const Pair &p : pairs()) {
            auto f = isolate(p.equation, p.variable);
            if (!f)
                continue;
            f->check(p.known, p.roots);
            if (f->settle()) {
                benchmark::DoNotOptimize(f->text());
                benchmark::DoNotOptimize(f->latex());
                benchmark::DoNotOptimize(f->syntax());
                benchmark::DoNotOptimize(f->spoken());
            }
        }
    perPair(state);
}
BENCHMARK(BM_FormulaShown)->Unit(benchmark::kMillisecond);

void BM_SolveBaseline(benchmark::State &state)
{
    for (auto _ : state)
        for (const Pair &p : pairs())
            benchmark::DoNotOptimize(numericRoots(p.equation, p.variable, p.known));
    perPair(state);
}
BENCHMARK(BM_SolveBaseline)->Unit(benchmark::kMillisecond)->Iterations(3);

// The pair of the Library and the tables that takes longest to isolate, found by timing each
// up front.
std::size_t slowestPair()
{
    static const std::size_t slowest = [] {
        std::size_t worst = 0;
        double worstTime = 0;
        for (std::size_t i = 0; i < allPairs().size(); ++i) {
            const Pair &p = allPairs()[i];
            const auto start = std::chrono::steady_clock::now();
            for (int k = 0; k < 200; ++k)
                benchmark::DoNotOptimize(isolate(p.equation, p.variable));
            const double t =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (t > worstTime)
                worst = i, worstTime = t;
        }
        return worst;
    }();
    return slowest;
}

void BM_IsolateSlowestPair(benchmark::State &state)
{
    const Pair &p = allPairs()[slowestPair()];
    state.SetLabel(
        (p.equation.text() + QStringLiteral(" for ") + p.equation.variables().at(p.variable))
            .toStdString());
    for (auto _ : state)
        benchmark::DoNotOptimize(isolate(p.equation, p.variable));
}
BENCHMARK(BM_IsolateSlowestPair)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
