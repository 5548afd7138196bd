// A public table of physics equations nobody here wrote: every variable of every equation is
// solved from values drawn at random inside the table's ranges, with no range and no guess, and
// the value drawn must be among the roots.
#include "solve/equation.h"
#include "solve/solve_error.h"
#include "solve/solver.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <cmath>
#include <cstdint>

using namespace solve;

namespace {

constexpr double RelativeTolerance = 1e-9;
constexpr int Draws = 3;

struct TableVariable
{
    QString name;
    double low = 0, high = 0;
};

struct TableEquation
{
    QString file, id, output, formula;
    QList<TableVariable> variables;
};

// The table's formulas are written in Python: ** for powers, arcsin for asin.
QString equationText(const TableEquation &e)
{
    QString formula = e.formula;
    formula.replace(QStringLiteral("**"), QStringLiteral("^"));
    formula.replace(QStringLiteral("arcsin"), QStringLiteral("asin"));
    formula.replace(QStringLiteral("arccos"), QStringLiteral("acos"));
    return e.output + QStringLiteral(" = ") + formula;
}

// Rows of one CSV file; the columns are found by their names (the two files differ).
QList<TableEquation> readTable(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    QStringList header = lines.takeFirst().remove(QChar(0xFEFF)).trimmed().split(u',');
    const qsizetype id = header.indexOf(QStringLiteral("Filename"));
    const qsizetype output = header.indexOf(QStringLiteral("Output"));
    const qsizetype formula = header.indexOf(QStringLiteral("Formula"));
    const qsizetype first = header.indexOf(QStringLiteral("v1_name"));
    QList<TableEquation> equations;
    for (const QString &line : lines) {
        const QStringList cells = line.trimmed().split(u',');
        if (cells.size() <= first)
            continue;
        TableEquation e{QFileInfo(path).fileName(), cells[id], cells[output], cells[formula], {}};
        for (qsizetype c = first; c + 2 < cells.size() && !cells[c].isEmpty(); c += 3)
            e.variables.append({cells[c], cells[c + 1].toDouble(), cells[c + 2].toDouble()});
        equations.append(e);
    }
    return equations;
}

// A fixed sequence of numbers in [0, 1), the same on every machine.
class Draw
{
public:
    double next()
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(m_state >> 11) * 0x1p-53;
    }

private:
    std::uint64_t m_state = 20261213;
};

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
        const QDir tables(QStringLiteral(VONTREL_EQUATION_TABLES));
        QList<TableEquation> equations;
        for (const QString &name :
             {QStringLiteral("FeynmanEquations.csv"), QStringLiteral("BonusEquations.csv")})
            equations += readTable(tables.filePath(name));
        QCOMPARE(equations.size(), 120);

        Draw draw;
        int cases = 0;
        QStringList failures;
        for (const TableEquation &e : equations) {
            const Solver solver(equationText(e), QString());
            const Equation output = Equation::read(equationText(e).section(u'=', 1));
            for (int d = 0; d < Draws; ++d) {
                QHash<QString, Quantity> values;
                for (const TableVariable &v : e.variables)
                    values.insert(v.name, Quantity{v.low + (v.high - v.low) * draw.next(), {}});
                std::vector<double> inputs;
                for (const QString &name : output.variables())
                    inputs.push_back(values.value(name).si);
                values.insert(e.output, Quantity{output.evaluate(inputs), {}});
                for (const QString &name : solver.equation().variables()) {
                    ++cases;
                    if (const QString failure = solveOne(solver, name, values); !failure.isEmpty())
                        failures << QStringLiteral("%1 %2 (%3) for %4: %5")
                                        .arg(e.file, e.id, equationText(e), name, failure);
                }
            }
        }
        qInfo("%d of %d cases found the value drawn", cases - static_cast<int>(failures.size()),
              cases);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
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
