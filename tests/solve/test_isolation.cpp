// The equation solved for its unknown as a formula: what isolation gives for the common forms,
// in each of its texts; that a branch which does not give the search's roots is never shown;
// and over the Library and a public table of physics equations, the share of (equation,
// variable) pairs with a formula, every value a shown formula gives being a root at random
// points, and the program's own syntax reading back to the same values.
#include "solve/definitions.h"
#include "solve/isolation.h"
#include "solve/library.h"
#include "solve/solve_error.h"

#include <QDebug>
#include <QFile>
#include <QHash>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

using namespace solve;

namespace {

// Values near `center`, each drawn by `draw` (the unknown's own slot is drawn too and ignored).
using Draw = std::function<std::vector<double>(std::mt19937 &)>;

// Whether `v` is a root of the equation for `variable` with the others at `known`: one the
// search lists (to 1e-9), or one it left out (a periodic equation lists the nearest dozen):
// the residual is zero there or changes sign across it.
bool isRoot(const Equation &eq, int variable, std::vector<double> known, double v)
{
    const auto index = static_cast<std::size_t>(variable);
    for (unsigned branch = 0; branch < eq.branchCount(); ++branch) {
        known[index] = v;
        const long double at = eq.evaluatePrecise(known, branch);
        if (at == 0)
            return true;
        const double h = v == 0 ? 1e-300 : 1e-9 * std::abs(v);
        known[index] = v - h;
        const long double below = eq.evaluatePrecise(known, branch);
        known[index] = v + h;
        const long double above = eq.evaluatePrecise(known, branch);
        if ((below < 0 && above > 0) || (below > 0 && above < 0))
            return true;
    }
    for (double r : numericRoots(eq, variable, known))
        if (std::abs(v - r) <= 1e-9 * std::max(std::abs(v), std::abs(r)))
            return true;
    return false;
}

// The values the syntax form gives when read back: each "or" part an equation "VAR = …".
std::vector<double> readBack(const Formula &f, const Equation &eq, std::span<const double> known)
{
    std::vector<double> values;
    for (const QString &part : f.syntax().split(QStringLiteral(" or "))) {
        const Equation back = Equation::read(part, eq.variables());
        if (back.left().steps().size() != 1 || back.variables().value(0) != f.variableName())
            throw SolveError(QStringLiteral("'%1' does not start with its variable").arg(part));
        std::vector<double> mapped;
        for (const QString &name : back.variables())
            mapped.push_back(known[static_cast<std::size_t>(eq.variables().indexOf(name))]);
        if (back.variables().indexOf(f.variableName(), 1) > 0)
            throw SolveError(QStringLiteral("'%1' has its variable on the right").arg(part));
        for (unsigned branch = 0; branch < back.branchCount(); ++branch)
            values.push_back(back.right().run(mapped, branch));
    }
    return values;
}

struct Tally
{
    int pairs = 0;
    int shown = 0;
    int valuesChecked = 0;
    QStringList faults;
    QStringList numericOnly;
};

// One (equation, variable) pair: a formula checked at three draws, then every value it gives
// at ten more tried as a root, and its syntax read back.
void measure(const QString &label, const Equation &eq, int variable, const Draw &draw,
             unsigned seed, Tally &tally)
{
    std::mt19937 rng(seed);
    ++tally.pairs;
    std::vector<std::vector<double>> points;
    for (int i = 0; i < 3; ++i)
        points.push_back(draw(rng));
    const auto f = checkedFormula(eq, variable, points);
    const QString pair = label + QStringLiteral(" for ") + eq.variables().at(variable);
    if (!f) {
        tally.numericOnly << pair;
        return;
    }
    ++tally.shown;
    for (int i = 0; i < 10; ++i) {
        const std::vector<double> known = draw(rng);
        std::vector<double> back;
        try {
            back = readBack(*f, eq, known);
        } catch (const SolveError &e) {
            tally.faults << pair + QStringLiteral(": ") + f->syntax() + QStringLiteral(": ") +
                                e.message();
            return;
        }
        for (double v : f->values(known)) {
            if (std::isnan(v))
                continue;
            ++tally.valuesChecked;
            if (!isRoot(eq, variable, known, v))
                tally.faults << pair + QStringLiteral(": %1 gives %2, not a root")
                                           .arg(f->text())
                                           .arg(v, 0, 'g', 17);
            // Read back, the formula is worked in double precision, not extended.
            const bool readsBack = std::any_of(back.begin(), back.end(), [&](double b) {
                return std::abs(b - v) <= 1e-8 * std::abs(v);
            });
            if (!readsBack)
                tally.faults << pair + QStringLiteral(": '%1' reads back without %2")
                                           .arg(f->syntax())
                                           .arg(v, 0, 'g', 17);
        }
    }
}

void report(const char *table, const Tally &t)
{
    qInfo().noquote() << QStringLiteral("%1: a formula for %2 of %3 pairs (%4 %), %5 values tried")
                             .arg(QLatin1String(table))
                             .arg(t.shown)
                             .arg(t.pairs)
                             .arg(100.0 * t.shown / std::max(t.pairs, 1), 0, 'f', 1)
                             .arg(t.valuesChecked);
    for (const QString &p : t.numericOnly)
        qInfo().noquote() << "  numeric only:" << p;
}

// A row of the public table: "Output = Formula" with each input's range.
struct TableRow
{
    QString label;
    QString equation;
    QHash<QString, std::pair<double, double>> ranges;
    QString output, formula;
};

// The table's own spelling of two functions; "**" is read as it stands.
QString programSyntax(QString formula)
{
    return formula.replace(QStringLiteral("arcsin"), QStringLiteral("asin"))
        .replace(QStringLiteral("arccos"), QStringLiteral("acos"));
}

QList<TableRow> readTable(const QString &path, int outputColumn)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<TableRow> rows;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList cells = lines.at(i).split(u',');
        TableRow row;
        row.label = cells.at(0);
        row.output = cells.at(outputColumn);
        row.formula = programSyntax(cells.at(outputColumn + 1));
        row.equation = row.output + QStringLiteral(" = ") + row.formula;
        for (qsizetype c = outputColumn + 3; c + 2 < cells.size(); c += 3)
            if (!cells.at(c).trimmed().isEmpty())
                row.ranges.insert(cells.at(c).trimmed(),
                                  {cells.at(c + 1).toDouble(), cells.at(c + 2).toDouble()});
        rows.append(row);
    }
    return rows;
}

} // namespace

class TestIsolation : public QObject
{
    Q_OBJECT

private slots:
    // What isolation gives for the common forms, as the window shows it and as it copies.
    void formulas_data()
    {
        QTest::addColumn<QString>("equation");
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("syntax");
        QTest::newRow("product") << "F = m a"
                                 << "a"
                                 << "a = F/m"
                                 << "a = F/m";
        QTest::newRow("square, two branches") << "E = 0.5 * m * v^2"
                                              << "v"
                                              << "v = +√(2E/m) or v = −√(2E/m)"
                                              << "v = ±sqrt(2*E/m)";
        QTest::newRow("under a root") << "T = 2 pi sqrt(L/g)"
                                      << "L"
                                      << "L = T²·g/(4π²)"
                                      << "L = T^2*g/(4*pi^2)";
        QTest::newRow("in an exponent") << "A = P(1 + r/n)^(n t)"
                                        << "t"
                                        << "t = ln(A/P)/(n·ln((n + r)/n))"
                                        << "t = ln(A/P)/(n*ln((n + r)/n))";
        QTest::newRow("quadratic form")
            << "s = v0 t + 0.5 a t²"
            << "t"
            << "t = (−v0 + √(v0² + 2s·a))/a or t = (−v0 − √(v0² + 2s·a))/a"
            << "t = (-v0 ± sqrt(v0^2 + 2*s*a))/a";
        QTest::newRow("quadratic without a constant") << "x^2 = 4 x"
                                                      << "x"
                                                      << "x = 0 or x = 4"
                                                      << "x = 0 or x = 4";
        QTest::newRow("linear after clearing the fraction") << "v1 = (u + v)/(1 + u v/c^2)"
                                                            << "u"
                                                            << "u = c²·(v1 − v)/(c² − v1·v)"
                                                            << "u = c^2*(v1 - v)/(c^2 - v1*v)";
        QTest::newRow("one fraction") << "y = 1/(1/d1 + n/d2)"
                                      << "d1"
                                      << "d1 = y·d2/(d2 − y·n)"
                                      << "d1 = y*d2/(d2 - y*n)";
        QTest::newRow("like factors merged") << "Ef = q1*r/(4*pi*epsilon*r**3)"
                                             << "q1"
                                             << "q1 = 4π·Ef·r²·epsilon"
                                             << "q1 = 4*pi*Ef*r^2*epsilon";
        QTest::newRow("inverse function") << "y = 3 sin(x)"
                                          << "x"
                                          << "x = asin(y/3)"
                                          << "x = asin(y/3)";
        QTest::newRow("degrees") << "y = sin(x°)"
                                 << "x"
                                 << "x = 180asin(y)/π"
                                 << "x = 180*asin(y)/pi";
        QTest::newRow("pi as a variable") << "c = pi d"
                                          << "d"
                                          << "d = c/pi"
                                          << "d = c/pi";
    }

    void formulas()
    {
        QFETCH(QString, equation);
        QFETCH(QString, variable);
        QFETCH(QString, text);
        QFETCH(QString, syntax);
        const QStringList defined = equation.contains(QStringLiteral("pi d"))
                                        ? QStringList{QStringLiteral("pi")}
                                        : QStringList();
        const Equation eq = Equation::read(equation, defined);
        std::vector<double> known;
        for (qsizetype i = 0; i < eq.variables().size(); ++i)
            known.push_back(0.3 + 0.2 * static_cast<double>(i));
        const int index = static_cast<int>(eq.variables().indexOf(variable));
        const auto f = checkedFormula(eq, index, {known});
        QVERIFY(f);
        QCOMPARE(f->text(), text);
        QCOMPARE(f->syntax(), syntax);
    }

    // LaTeX and the spoken form of one formula with each kind of part.
    void otherForms()
    {
        const Equation eq = Equation::read(QStringLiteral("E_n = 0.5 m omega_0^2 x1^2"));
        const int x = static_cast<int>(eq.variables().indexOf(QStringLiteral("x1")));
        auto f = isolate(eq, x);
        QVERIFY(f);
        QCOMPARE(f->latex(),
                 QStringLiteral("x_{1} = \\pm \\sqrt{\\frac{2 E_{n}}{m {\\omega_{0}}^{2}}}"));
        QCOMPARE(f->spoken(),
                 QStringLiteral("x1 equals plus or minus the square root of open bracket 2 E n "
                                "over open bracket m times omega 0 squared close bracket close "
                                "bracket"));
    }

    // An inverse function gives one value of many, and the formula says so.
    void principalValueNoted()
    {
        const Equation eq = Equation::read(QStringLiteral("y = 3 sin(x)"));
        const auto f = isolate(eq, 1);
        QVERIFY(f);
        QCOMPARE(f->notes(), QStringList{QStringLiteral(
                                 "asin gives the angle from −π/2 to π/2; sin repeats, so there "
                                 "are more solutions")});
        QVERIFY(isolate(Equation::read(QStringLiteral("F = m a")), 1)->notes().isEmpty());
    }

    // Where no closed form is found, nothing is offered.
    void numericOnly_data()
    {
        QTest::addColumn<QString>("equation");
        QTest::addColumn<QString>("variable");
        QTest::newRow("inside and outside a function") << "x + cos(x) = 2"
                                                       << "x";
        QTest::newRow("too long to read back") << "y = (a + b + c + d + e1 + f + g + h + k) x^2 + "
                                                  "(a + b + c + d + e1 + f + g + h + k + l) x + "
                                                  "(a + b + c + d + e1 + f + g + h + k + l + m)"
                                               << "x";
        QTest::newRow("a power of itself") << "x^x = 4"
                                           << "x";
        QTest::newRow("cubic") << "x^3 + x = 4"
                               << "x";
        QTest::newRow("an expression, not an equation") << "2 x"
                                                        << "x";
    }

    void numericOnly()
    {
        QFETCH(QString, equation);
        QFETCH(QString, variable);
        const Equation eq = Equation::read(equation);
        QVERIFY(!isolate(eq, static_cast<int>(eq.variables().indexOf(variable))));
    }

    // A branch whose value is not one of the search's roots is dropped; the others stay, and a
    // formula none of whose branches agrees is "numeric only".
    void wrongBranchDropped()
    {
        const Equation eq = Equation::read(QStringLiteral("E = 0.5 m v^2"));
        const int v = static_cast<int>(eq.variables().indexOf(QStringLiteral("v")));
        auto f = isolate(eq, v);
        QVERIFY(f);
        QCOMPARE(f->branches().size(), 2U);
        const std::vector<double> known{9, 2, 0}; // E, m, v
        const std::vector<double> onlyPositive{3};
        f->check(known, onlyPositive);
        QVERIFY(f->settle());
        QCOMPARE(f->text(), QStringLiteral("v = √(2E/m)"));
        QCOMPARE(f->syntax(), QStringLiteral("v = sqrt(2*E/m)"));

        auto g = isolate(eq, v);
        const std::vector<double> elsewhere{3.0000001, -3.0000001};
        g->check(known, elsewhere);
        QVERIFY(!g->settle());
    }

    // An undone root holds only where its other side is not negative: √x = y gives x = y²
    // for y ≥ 0 and nothing for y < 0, where y² would not be a root.
    void guardsGiveNoValue()
    {
        const Equation eq = Equation::read(QStringLiteral("sqrt(x) = y"));
        auto f = isolate(eq, 0);
        QVERIFY(f);
        const std::vector<double> positive{0, 3}, negative{0, -3};
        QCOMPARE(f->values(positive).front(), 9.0);
        QVERIFY(std::isnan(f->values(negative).front()));
        const std::vector<double> atPositive{9};
        f->check(positive, atPositive);
        f->check(negative, {});
        QVERIFY(f->settle());
        QCOMPARE(f->text(), QStringLiteral("x = y²"));
    }

    // The hyperbolic functions are undone by their inverses once the reader knows them.
    void hyperbolic_data()
    {
        QTest::addColumn<QString>("equation");
        QTest::addColumn<QString>("text");
        QTest::newRow("sinh") << "y = sinh(2 x)"
                              << "x = asinh(y)/2";
        QTest::newRow("cosh, both signs") << "y = cosh(x)"
                                          << "x = +acosh(y) or x = −acosh(y)";
        QTest::newRow("tanh") << "y = tanh(x) + 1"
                              << "x = atanh(y − 1)";
        QTest::newRow("atanh") << "y = atanh(x)"
                               << "x = tanh(y)";
    }

    void hyperbolic()
    {
        QFETCH(QString, equation);
        QFETCH(QString, text);
        if (!functionNamed(QStringLiteral("tanh")) || !functionNamed(QStringLiteral("acosh")))
            QSKIP("the hyperbolic functions are not in the function table yet");
        const Equation eq = Equation::read(equation);
        const int x = static_cast<int>(eq.variables().indexOf(QStringLiteral("x")));
        const std::vector<ValueRange> ranges(2, ValueRange{1.1, 1.9});
        const auto f = checkedFormula(eq, x, pointsInside(ranges, 3));
        QVERIFY(f);
        QCOMPARE(f->text(), text);
    }

    // Points for the check where the rows hold no values: inside their ranges, the same each
    // time, spread in the logarithm over decades.
    void pointsInsideRanges()
    {
        const std::vector<ValueRange> ranges{{1, 3}, {1e-6, 1e6}, {-5, 5}};
        const auto points = pointsInside(ranges, 200);
        QCOMPARE(points.size(), 200U);
        int belowOne = 0;
        for (const auto &p : points) {
            for (std::size_t i = 0; i < ranges.size(); ++i)
                QVERIFY(p[i] >= ranges[i].low && p[i] <= ranges[i].high);
            belowOne += p[1] < 1 ? 1 : 0;
        }
        QVERIFY(belowOne > 60 && belowOne < 140); // half the decades lie below 1
        QCOMPARE(pointsInside(ranges, 200), points);
    }

    // Every (equation, variable) pair of the Library, around the values each entry is checked
    // with.
    void library()
    {
        const QList<LibraryEntry> &entries = Library::shared().entries();
        Tally tally;
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const LibraryEntry &e = entries.at(i);
            QStringList names;
            for (const Definition &d : readDefinitions(e.variables))
                names << d.name;
            const Equation eq = Equation::read(e.equation, names);
            QHash<QString, double> center;
            for (const auto &[name, value] : e.check)
                center.insert(name, value);
            const Draw draw = [&](std::mt19937 &rng) {
                std::uniform_real_distribution<double> factor(0.7, 1.4);
                std::vector<double> v;
                for (const QString &n : eq.variables()) {
                    const double c = center.value(n, 1);
                    v.push_back(c == 0 ? factor(rng) - 1 : c * factor(rng));
                }
                return v;
            };
            for (int var = 0; var < eq.variables().size(); ++var)
                measure(e.name, eq, var, draw, static_cast<unsigned>(1000 * i + var), tally);
        }
        report("Library", tally);
        QVERIFY2(tally.faults.isEmpty(), qPrintable(tally.faults.join(u'\n')));
        QVERIFY(tally.shown >= 0.85 * tally.pairs);
    }

    // Every pair of the AI Feynman benchmark's tables, at random points inside their ranges.
    void feynman_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("outputColumn");
        QTest::newRow("FeynmanEquations") << "FeynmanEquations.csv" << 2;
        QTest::newRow("BonusEquations") << "BonusEquations.csv" << 4;
    }

    void feynman()
    {
        QFETCH(QString, file);
        QFETCH(int, outputColumn);
        const QList<TableRow> rows =
            readTable(QStringLiteral(VONTREL_FEYNMAN_TABLES "/") + file, outputColumn);
        if (rows.isEmpty())
            QSKIP("the equation tables are not beside the source tree");
        Tally tally;
        QStringList unread;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const TableRow &row = rows.at(i);
            const Equation eq = Equation::read(row.equation);
            const Equation output = Equation::read(row.formula);
            const QStringList &names = eq.variables();
            if (std::any_of(names.begin() + 1, names.end(),
                            [&](const QString &n) { return !row.ranges.contains(n); })) {
                unread << row.label; // a function the reader does not know yet
                continue;
            }
            const Draw draw = [&](std::mt19937 &rng) {
                std::vector<double> v(static_cast<std::size_t>(names.size()));
                for (qsizetype k = 1; k < names.size(); ++k) {
                    const auto [low, high] = row.ranges.value(names.at(k));
                    v[static_cast<std::size_t>(k)] =
                        std::uniform_real_distribution<double>(low, high)(rng);
                }
                std::vector<double> inputs;
                for (const QString &n : output.variables())
                    inputs.push_back(v[static_cast<std::size_t>(names.indexOf(n))]);
                v[0] = output.evaluate(inputs);
                return v;
            };
            for (int var = 0; var < names.size(); ++var)
                measure(row.label, eq, var, draw, static_cast<unsigned>(1000 * i + var), tally);
        }
        report(qPrintable(file), tally);
        if (!unread.isEmpty())
            qInfo().noquote() << "  not read yet:" << unread.join(QStringLiteral(", "));
        QVERIFY2(tally.faults.isEmpty(), qPrintable(tally.faults.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TestIsolation)
#include "test_isolation.moc"
