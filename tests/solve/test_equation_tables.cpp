// A public table of physics equations nobody here wrote: every variable of every equation is
// solved from values drawn at random inside the table's ranges, with no range and no guess, and
// the value drawn must be among the roots.
#include "solve/equation.h"
#include "solve/equation_table.h"
#include "solve/solve_error.h"
#include "solve/solver.h"

#include <QFileInfo>
#include <QTest>

#include <cmath>
#include <cstdint>

using namespace solve;
using namespace equationtable;

namespace {

constexpr double RelativeTolerance = 1e-9;
constexpr int Draws = 3;

QString describe(const QList<Quantity> &values)
{
    QStringList texts;
    for (const Quantity &q : values)
        texts << QString::number(q.si, 'g', 17);
    return texts.join(QStringLiteral(", "));
}

} // namespace

class TestEquationTables : public QObject
{
    Q_OBJECT

private slots:
    void solvesEveryVariableOfEveryEquation()
    {
        // The tables stand beside the repository, not in it; a clone elsewhere says so.
        if (!QFileInfo::exists(QStringLiteral(VONTREL_EQUATION_TABLES "/FeynmanEquations.csv")))
            QSKIP("the public equation tables are not beside the source tree "
                  "(../shared/equation-tables/feynman)");
        const QList<Row> equations = read(QStringLiteral(VONTREL_EQUATION_TABLES));
        QCOMPARE(equations.size(), 120);

        Draw draw;
        int cases = 0;
        QStringList failures;
        for (const Row &e : equations) {
            const Solver solver(e.equationText(), QString());
            const Equation output = Equation::read(e.formulaText());
            for (int d = 0; d < Draws; ++d) {
                QHash<QString, Quantity> values;
                for (const Variable &v : e.variables)
                    values.insert(v.name, Quantity{v.low + (v.high - v.low) * draw.next(), {}});
                std::vector<double> inputs;
                for (const QString &name : output.variables())
                    inputs.push_back(values.value(name).si);
                values.insert(e.output, Quantity{output.evaluate(inputs), {}});
                for (const QString &name : solver.equation().variables()) {
                    ++cases;
                    if (const QString failure = solveOne(solver, name, values); !failure.isEmpty())
                        failures << QStringLiteral("%1 %2 (%3) for %4: %5")
                                        .arg(e.file, e.id, e.equationText(), name, failure);
                }
            }
        }
        qInfo("%d of %d cases found the value drawn", cases - static_cast<int>(failures.size()),
              cases);
        for (const QString &failure : failures)
            qWarning("%s", qPrintable(failure));
        QVERIFY2(failures.isEmpty(), "a value drawn was not among the roots (listed above)");
    }

private:
    // "" when the value of `name` in `values` is among the roots found from the others.
    static QString solveOne(const Solver &solver, const QString &name,
                            QHash<QString, Quantity> values)
    {
        const double expected = values.take(name).si;
        try {
            const Solution solution = solver.solveFor(name, values);
            for (const Quantity &q : solution.values)
                if (std::abs(q.si - expected) <= RelativeTolerance * std::abs(expected))
                    return QString();
            return QStringLiteral("expected %1, got %2%3")
                .arg(expected, 0, 'g', 17)
                .arg(describe(solution.values),
                     solution.searchStopped ? QStringLiteral(" (stopped)") : QString());
        } catch (const SolveError &error) {
            return QStringLiteral("expected %1, got \"%2\"")
                .arg(expected, 0, 'g', 17)
                .arg(error.message());
        }
    }
};

QTEST_GUILESS_MAIN(TestEquationTables)
#include "test_equation_tables.moc"
