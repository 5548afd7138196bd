// A sweep: the unknown solved across a range of another variable, its branches and gaps, its CSV,
// and the axes a plot of it is read by.
#include "solve/difference.h"
#include "solve/equation.h"
#include "solve/solve_error.h"
#include "solve/solver.h"
#include "solve/sweep.h"

#include <QTest>

#include <algorithm>
#include <chrono>
#include <cmath>

using namespace solve;

namespace {

// Csv holds a sweep's CSV text after parsing, with the header cells kept apart from the data rows
// so that tests can index rows from zero.
struct Csv
{
    // Cells of the first line, split on every comma. The split ignores quoting, so a quoted header
    // cell that holds a comma comes back in more than one piece.
    QStringList header;
    QList<QStringList> rows;
};

// Splits on CRLF, the line end that sweep CSV uses. The final CRLF leaves an empty last piece,
// which is dropped, so rows count only data lines. For example, "a,b\r\n1,2\r\n" splits to "a,b",
// "1,2" and "", giving header [a, b] and one row [1, 2]. The text needs at least a header line,
// because takeFirst needs a nonempty list.
Csv readCsv(const QString &text)
{
    Csv csv;
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (lines.last().isEmpty())
        lines.removeLast();
    csv.header = lines.takeFirst().split(u',');
    // An empty field between two commas stays as an empty string, and the tests read it as a
    // branch with no value at that point.
    for (const QString &line : lines)
        csv.rows << line.split(u',');
    return csv;
}

// Builds a SolveRequest from "name=value" strings. Both sides are trimmed, so "m = 2" and "m=2"
// give the same entry, and "x =" maps x to an empty value.
SolveRequest valuesOf(const QStringList &pairs)
{
    SolveRequest request;
    for (const QString &pair : pairs) {
        const qsizetype eq = pair.indexOf(u'=');
        // The value stays as text, unit included (for example "2 kg"), for the solver to read.
        request.values.insert(pair.left(eq).trimmed(), pair.mid(eq + 1).trimmed());
    }
    return request;
}

} // namespace

// Qt Test runs each slot that has a matching _data slot once per row of the table that the _data
// slot fills.
class TestSweep : public QObject
{
    Q_OBJECT

private slots:
    void pointsSatisfyTheEquation_data();
    void pointsSatisfyTheEquation();
    void csvHeaderAndCells();
    void foldEndsBothBranches();
    void poleBreaksTheCurve();
    void periodicBranchesNeverJoinAcrossAPole();
    void slicedSweepIsTheWholeSweep();
    void shortBranchesAreFound_data();
    void shortBranchesAreFound();
    void refusedSweeps_data();
    void refusedSweeps();
    void ticks_data();
    void ticks();
    void logAxisWanted();
    void differenceCrossesZeroAtTheRoots_data();
    void differenceCrossesZeroAtTheRoots();
    void differenceWithoutRootsCentresOnTheGuess();
};

// The definitions column holds "name = description: unit" lines joined by CRLF, or nothing. The
// columns value 0 means the branch count is not checked.
void TestSweep::pointsSatisfyTheEquation_data()
{
    QTest::addColumn<QString>("equation");
    QTest::addColumn<QString>("variables");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("across");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("logarithmic");
    QTest::addColumn<int>("columns");

    const QString kinetic =
        QStringLiteral("E = kinetic energy: J\r\nm = mass: kg\r\nv = speed: m/s");
    // Solving E = 0.5 m v² for v gives ±sqrt(2E/m), which is two branches at every E, so two
    // columns.
    QTest::newRow("two roots everywhere")
        << "E = 0.5 m v^2" << kinetic << QStringList{"m=2 kg"} << "E"
        << "1 J"
        << "1 kJ" << false << 2;
    // V is swept from 0.1 L to 1000 L, and the test converts each CSV value back through
    // acrossUnit. Only p is unknown, so there is one column.
    QTest::newRow("across in another unit, log spacing")
        << "p V = n R T" << QStringLiteral("p = pressure: kPa\r\nV = volume: L\r\nT = temp.: K")
        << QStringList{"n=1", "R=8.314", "T=300"} << "V"
        << "0.1 L"
        << "1000 L" << true << 1;
    // With b = 2, the discriminant 4 − 4c is positive only for c < 1, so the two roots exist over
    // part of the range and end where they meet.
    QTest::newRow("a root that begins and ends")
        << "x^2 + b x + c = 0" << QString() << QStringList{"b=2"} << "c"
        << "-5"
        << "5" << false << 2;
    // theta has roots in every period, so the column count is not checked.
    QTest::newRow("a periodic equation")
        << "tau = r F sin(theta)" << QString() << QStringList{"r=0.3", "F=120"} << "tau"
        << "-30"
        << "30" << false << 0;
    QTest::newRow("a periodic unknown, branches a period apart")
        << "sin(x) = k" << QString() << QStringList{} << "k"
        << "-0.9"
        << "0.9" << false << 0;
    // This expression has no '=', so the sweep gives the value of the expression itself, checked
    // with evaluate rather than with the two sides.
    QTest::newRow("the value of an expression") << "2 x + 1" << QString() << QStringList{} << "x"
                                                << "0"
                                                << "1" << false << 1;
}

// Every value of the CSV, read back from its seventeen digits, makes both sides agree.
void TestSweep::pointsSatisfyTheEquation()
{
    QFETCH(QString, equation);
    QFETCH(QString, variables);
    QFETCH(QStringList, values);
    QFETCH(QString, across);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, logarithmic);
    QFETCH(int, columns);

    const Solver solver(equation, variables);
    const SweepRequest request =
        readSweepRequest(solver, valuesOf(values), across, from, to, 400, logarithmic);
    const SweepResult result = sweep(solver, request);
    // On this path a failed sweep reports its error as text in result.error instead of throwing.
    QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
    if (columns > 0)
        QCOMPARE(result.columnCount(), columns);
    const Csv csv = readCsv(sweepCsv(result));
    // The CSV has one row per sweep point, 400 in all, however many branches there are.
    QCOMPARE(csv.rows.size(), 400);

    const QStringList &names = solver.equation().variables();
    // point is indexed in the order of equation().variables(), the order that run and evaluate
    // read, and the known values go in as SI.
    std::vector<double> point(static_cast<std::size_t>(names.size()));
    for (auto it = request.known.cbegin(); it != request.known.cend(); ++it)
        point[static_cast<std::size_t>(names.indexOf(it.key()))] = it.value().si;
    int cells = 0;
    for (const QStringList &row : csv.rows) {
        // The first cell is the across value in its shown unit (L in the gas-law row), so it is
        // turned back into SI before evaluating.
        point[static_cast<std::size_t>(names.indexOf(across))] =
            result.acrossUnit.toSi(row[0].toDouble());
        for (qsizetype c = 1; c < row.size(); ++c) {
            // An empty cell means this branch has no value at this point, so it is skipped and not
            // counted.
            if (row[c].isEmpty())
                continue;
            ++cells;
            const double shown = row[c].toDouble();
            // For a bare expression, the cell must equal the evaluated value within a relative
            // 1e-9.
            if (!solver.equation().hasEquals()) {
                QVERIFY(std::abs(solver.equation().evaluate(point) - shown) <=
                        1e-9 * std::abs(shown));
                continue;
            }
            // The cell shows the unknown in the column's unit, so it is converted to SI before it
            // is put into the point.
            point[static_cast<std::size_t>(names.indexOf(request.unknown))] =
                result.unknownUnit.toSi(shown);
            const double left = solver.equation().left().run(point);
            const double right = solver.equation().right().run(point);
            // The check is relative to the larger side, with an absolute 1e-12 fallback for when
            // both sides are near zero. An example is tau = 0 at theta = 0, where a relative bound
            // would need an exact zero.
            QVERIFY2(std::abs(left - right) <= 1e-9 * std::max(std::abs(left), std::abs(right)) ||
                         std::abs(left - right) < 1e-12,
                     qPrintable(row.join(u',')));
        }
    }
    // Filled cells must at least match the number of rows, so a sweep that leaves most cells empty
    // fails.
    QVERIFY(cells >= 400);
}

// The text overload goes straight from input text to CSV. With 3 points from 1 to 100 the step is
// 49.5, giving E = 1, 50.5 and 100.
void TestSweep::csvHeaderAndCells()
{
    const Solver solver(QStringLiteral("E = 0.5 m v^2"),
                        QStringLiteral("E = energy: J\r\nm = mass: kg\r\nv = speed: m/s"));
    const QString text = sweepCsv(solver, valuesOf({QStringLiteral("m=2")}), QStringLiteral("E"),
                                  QStringLiteral("1"), QStringLiteral("100"), 3, false);
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // The split gives the header, three rows and the empty piece after the final CRLF, so 5
    // pieces.
    QCOMPARE(lines.size(), 5); // a line end after the last row too
    // Each column is named with its unit in parentheses, and both branches of v carry the same
    // name.
    QCOMPARE(lines[0], QStringLiteral("E (J),v (m/s),v (m/s)"));
    // At E = 1 and m = 2, v = ±sqrt(2·1/2) = ±1, and the lower root comes first.
    QCOMPARE(lines[1], QStringLiteral("1,-1,1"));
    // Seventeen significant digits: the number reads back as the same double.
    const QStringList middle = lines[2].split(u',');
    // At the middle point E = 50.5, so v = ±sqrt(2·50.5/2) = ±sqrt(50.5).
    QCOMPARE(middle[0], QStringLiteral("50.5"));
    // The roots are the search's, right to the last digit or two; each cell is 17 digits, so it
    // reads back as exactly the double the search found.
    QVERIFY(std::abs(middle[1].toDouble() + std::sqrt(50.5)) <= 1e-15 * std::sqrt(50.5));
    QVERIFY(std::abs(middle[2].toDouble() - std::sqrt(50.5)) <= 1e-15 * std::sqrt(50.5));
    // Counts the digits of the positive root, leaving out the decimal point; there must be no more
    // than 17.
    QVERIFY(middle[2].size() - (middle[2].contains(u'.') ? 1 : 0) <= 17);
    QVERIFY(lines[4].isEmpty());

    // A unit with a comma is quoted; a branch without a value leaves its cell empty.
    const Solver quadratic(QStringLiteral("x^2 = c"), QStringLiteral("c = amount: mol/(kg,l)"));
    const Csv csv = readCsv(sweepCsv(quadratic, valuesOf({}), QStringLiteral("c"),
                                     QStringLiteral("-1"), QStringLiteral("1"), 3, false));
    // At c = −1, x² = −1 has no real root, so both value cells are empty.
    QCOMPARE(csv.rows[0], (QStringList{QStringLiteral("-1"), QString(), QString()}));
    // At c = 0 the double root 0 fills only the first column.
    QCOMPARE(csv.rows[1], (QStringList{QStringLiteral("0"), QStringLiteral("0"), QString()}));
    // At c = 1 both roots ±1 exist; only the row's width and its across value are checked.
    QCOMPARE(csv.rows[2].size(), 3);
    QCOMPARE(csv.rows[2][0], QStringLiteral("1"));
}

// x² + 2x + c = 0 has two roots for c < 1 that meet at c = 1 and none beyond.
void TestSweep::foldEndsBothBranches()
{
    // 61 points from −3 to 3 give a step of 0.1, so the fold at c = 1 falls on point 40.
    const Solver solver(QStringLiteral("x^2 + 2 x + c = 0"), QString());
    const SweepResult r =
        sweep(solver, readSweepRequest(solver, valuesOf({}), QStringLiteral("c"),
                                       QStringLiteral("-3"), QStringLiteral("3"), 61, false));
    QCOMPARE(r.columnCount(), 2);
    for (int i = 0; i < r.pointCount(); ++i) {
        const double c = r.xs[static_cast<std::size_t>(i)];
        // A 1e-9 band around c = 1 allows for the sampled c not being exactly 1; there the two
        // roots meet in a single value.
        const int expected = c < 1 - 1e-9 ? 2 : (c > 1 + 1e-9 ? 0 : 1);
        const int found = int(r.hasValue(0, i)) + int(r.hasValue(1, i));
        QVERIFY2(found == expected, qPrintable(QString::number(c)));
        // i > 0 because point 0 has no earlier point to be joined to.
        if (expected == 2 && i > 0) {
            // Each column keeps its own branch: the lower root stays the lower one.
            QVERIFY(r.value(0, i) < r.value(1, i));
            // joined[c][i] means column c is drawn as a line from point i − 1 to point i.
            QVERIFY(r.joined[0][static_cast<std::size_t>(i)]);
            QVERIFY(r.joined[1][static_cast<std::size_t>(i)]);
        }
    }
}

// y = 1/x across zero: the curve breaks at the pole and never joins its two halves.
void TestSweep::poleBreaksTheCurve()
{
    // With 100 points from −1 to 1 the step is 2/99, so x = 0 would fall between points 49 and 50
    // and no point lands on the pole.
    const Solver solver(QStringLiteral("y = 1/x"), QString());
    const SweepResult r =
        sweep(solver, readSweepRequest(solver, valuesOf({}), QStringLiteral("x"),
                                       QStringLiteral("-1"), QStringLiteral("1"), 100, false));
    // Any joined segment must stay on one side of the pole, so two joined neighbours have values
    // of one sign.
    for (int i = 1; i < r.pointCount(); ++i)
        for (int c = 0; c < r.columnCount(); ++c)
            if (r.joined[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)])
                QVERIFY(r.value(c, i) * r.value(c, i - 1) > 0);
    // y has one value for each x, and no point sits on the pole, so exactly one column is filled
    // at every point.
    for (int i = 0; i < r.pointCount(); ++i) {
        int found = 0;
        for (int c = 0; c < r.columnCount(); ++c)
            found += int(r.hasValue(c, i));
        QCOMPARE(found, 1);
    }
}

// tan x = k across k up to 50, where each root nears an asymptote: every value is a root, and a
// curve is never joined from one period into the next.
void TestSweep::periodicBranchesNeverJoinAcrossAPole()
{
    // tan(x) = k has the root atan(k) + nπ in each period.
    const Solver solver(QStringLiteral("tan(x) = k"), QString());
    const SweepResult r =
        sweep(solver, readSweepRequest(solver, valuesOf({}), QStringLiteral("k"),
                                       QStringLiteral("0.1"), QStringLiteral("50"), 400, false));
    // At least four columns means roots from several periods are kept.
    QVERIFY(r.columnCount() >= 4);
    // Gives the index of the interval between poles at π/2 + nπ. For example, x in (−π/2, π/2)
    // gives −1 and x in (π/2, 3π/2) gives 0.
    const auto period = [](double x) { return std::floor((x - M_PI / 2) / M_PI); };
    for (int c = 0; c < r.columnCount(); ++c) {
        int values = 0;
        for (int i = 0; i < r.pointCount(); ++i) {
            if (!r.hasValue(c, i))
                continue;
            ++values;
            const double k = r.xs[static_cast<std::size_t>(i)];
            // The tolerance scales with k, because near an asymptote a tiny error in x gives a
            // large one in tan x.
            QVERIFY(std::abs(std::tan(r.value(c, i)) - k) <= 1e-6 * k);
            if (i > 0 && r.joined[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)])
                QCOMPARE(period(r.value(c, i)), period(r.value(c, i - 1)));
        }
        QCOMPARE(values, r.pointCount()); // a root in every period at every k: no gap
    }
}

// A window that computes a piece at a time gets the same points as one sweep at once.
void TestSweep::slicedSweepIsTheWholeSweep()
{
    // The same request feeds both the sliced and the whole sweep, so the two outputs compare like
    // for like.
    const Solver solver(QStringLiteral("x^2 + 2 x + c = 0"), QString());
    const SweepRequest request =
        readSweepRequest(solver, valuesOf({}), QStringLiteral("c"), QStringLiteral("-3"),
                         QStringLiteral("3"), 200, false);
    // advance takes a time point and returns true once the sweep is done. Passed the current time,
    // each call must do only a slice, and the test expects more than five calls.
    Sweeper sweeper(solver, request);
    int slices = 0;
    while (!sweeper.advance(std::chrono::steady_clock::now()))
        ++slices;
    QVERIFY(slices > 5);
    // The comparison goes through CSV text whose cells hold 17 digits, so any difference in a
    // value shows.
    QCOMPARE(sweepCsv(sweeper.result()), sweepCsv(sweep(solver, request)));
}

// Branches that live only over a few points of the sweep, between points the sweep would search
// in full: at every point the sweep holds exactly the roots a solve from nothing finds there
// (for a periodic equation, within the unknown's range).
void TestSweep::shortBranchesAreFound_data()
{
    // low and high bound the unknown x; empty means unbounded.
    QTest::addColumn<QString>("equation");
    QTest::addColumn<QString>("low");
    QTest::addColumn<QString>("high");
    // Counts the sweep points where a solve from nothing finds any root, so a short branch shows
    // as a small count.
    QTest::addColumn<int>("pointsWithRoots");

    // t from 0 to 20 in 400 points: a step of 0.05.
    QTest::newRow("a pair that appears and vanishes")
        << "(x - 3)^2 + (t - 5)^2 = 0.01" << QString() << QString() << 4;
    // x = 0 is a root at every t, so all 400 points have a root, while the pair near x = 3 lives
    // only close to t = 11.
    QTest::newRow("a pair beside a branch that runs on")
        << "x ((x - 3)^2 + (t - 11)^2 - 0.01) = 0" << QString() << QString() << 400;
    // x² is never negative, so roots need the bump exp(…) to reach 0.5, which happens only close
    // to t = 7.
    QTest::newRow("a narrow bump crossing zero")
        << "x^2 = exp(-((t - 7)/0.1)^2) - 0.5" << QString() << QString() << 4;
    // Same shape as the first row, but the pair lies near x = 2000 instead of near zero.
    QTest::newRow("a pair far out")
        << "(x - 2000)^2 + (t - 13)^2 = 0.01" << QString() << QString() << 4;
    // The square root needs x ≥ 3 and a right side that is not negative, which holds only for |t −
    // 17| ≤ 0.1.
    QTest::newRow("a root from the edge of the domain")
        << "sqrt(x - 3) = 0.01 - (t - 17)^2" << QString() << QString() << 4;
    // sin x can reach the right side only where the bump brings it down to 1 or below, near t = 9.
    // The range [−10, 10] keeps the periodic roots finite in number.
    QTest::newRow("a periodic pair, in a range") << "sin(x) = 1.5 - exp(-((t - 9)/0.1)^2)"
                                                 << "-10"
                                                 << "10" << 4;
}

void TestSweep::shortBranchesAreFound()
{
    QFETCH(QString, equation);
    QFETCH(QString, low);
    QFETCH(QString, high);
    QFETCH(int, pointsWithRoots);

    const Solver solver(equation, QString());
    SolveRequest values = valuesOf({});
    // Naming x as the target makes t the swept variable and x the unknown.
    values.target = QStringLiteral("x");
    values.low = low;
    values.high = high;
    const SweepRequest request = readSweepRequest(
        solver, values, QStringLiteral("t"), QStringLiteral("0"), QStringLiteral("20"), 400, false);
    const SweepResult r = sweep(solver, request);
    int withRoots = 0;
    for (int i = 0; i < r.pointCount(); ++i) {
        std::vector<double> swept;
        for (int c = 0; c < r.columnCount(); ++c)
            if (r.hasValue(c, i))
                swept.push_back(r.value(c, i));
        // Both lists are sorted so that roots pair up by order, whichever column holds them.
        std::sort(swept.begin(), swept.end());
        std::vector<double> solved;
        // The known values are copied, with t set to this point's SI value; the empty braces leave
        // Quantity's other member at its default.
        QHash<QString, Quantity> known = request.known;
        known.insert(QStringLiteral("t"), Quantity{r.xs[static_cast<std::size_t>(i)], {}});
        try {
            // The solve gets the same range as the sweep, so a periodic equation yields the same
            // finite set of roots.
            const Solution s = solver.solveFor(QStringLiteral("x"), known, request.range);
            // moreValues false means the solve listed every root, so comparing counts is
            // meaningful.
            QVERIFY(!s.moreValues);
            for (const Quantity &q : s.values)
                solved.push_back(q.si);
        } catch (const SolveError &) {
        }
        std::sort(solved.begin(), solved.end());
        const QString where = QStringLiteral("t = %1: %2 swept, %3 solved")
                                  .arg(r.xs[static_cast<std::size_t>(i)])
                                  .arg(swept.size())
                                  .arg(solved.size());
        QVERIFY2(swept.size() == solved.size(), qPrintable(where));
        for (std::size_t k = 0; k < solved.size(); ++k)
            QVERIFY2(std::abs(swept[k] - solved[k]) <= 1e-6 * std::max(1.0, std::abs(solved[k])),
                     qPrintable(where));
        withRoots += solved.empty() ? 0 : 1;
    }
    QCOMPARE(withRoots, pointsWithRoots);
}

void TestSweep::refusedSweeps_data()
{
    QTest::addColumn<QString>("equation");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("across");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("logarithmic");
    QTest::addColumn<QString>("message");

    // Each row gives a request and the exact message that its SolveError must carry.
    QTest::newRow("not a variable") << "y = 2 x" << QStringList{} << "z"
                                    << "0"
                                    << "1" << 10 << false << "the equation has no variable z";
    // The message states the allowed range of 2 to 100000 points.
    QTest::newRow("too few points")
        << "y = 2 x" << QStringList{} << "x"
        << "0"
        << "1" << 1 << false << "a sweep takes 2 to 100000 points, not 1";
    // A logarithmic sweep needs both ends nonzero and of one sign.
    QTest::newRow("log across zero")
        << "y = 2 x" << QStringList{} << "x"
        << "-1"
        << "1" << 10 << true
        << "a logarithmic sweep of x needs both ends of one sign, neither of them zero";
    QTest::newRow("everything given")
        << "y = 2 x" << QStringList{"y=1"} << "x"
        << "0"
        << "1" << 10 << false << "every value is given: leave empty the one to plot";
    // With y and a both unknown there is more than one missing value, and they are listed in the
    // message.
    QTest::newRow("two missing") << "y = a x" << QStringList{} << "x"
                                 << "0"
                                 << "1" << 10 << false
                                 << "more than one value is missing (y, a): give all but one";
    // An end of only a space counts as not given.
    QTest::newRow("an end missing") << "y = 2 x" << QStringList{} << "x"
                                    << "0"
                                    << " " << 10 << false << "give both ends of the range of x";
    // Here y is swept over negative values only, and sqrt(x) is never negative, so no point has a
    // solution.
    QTest::newRow("no solution anywhere") << "y = sqrt(x)" << QStringList{} << "y"
                                          << "-2"
                                          << "-1" << 10 << false << "there is no real solution";
}

void TestSweep::refusedSweeps()
{
    QFETCH(QString, equation);
    QFETCH(QStringList, values);
    QFETCH(QString, across);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, count);
    QFETCH(bool, logarithmic);
    QFETCH(QString, message);

    const Solver solver(equation, QString());
    try {
        // This overload throws on a refused request instead of returning an error, so reaching
        // QFAIL means nothing was refused.
        sweepCsv(solver, valuesOf(values), across, from, to, count, logarithmic);
        QFAIL("the sweep was not refused");
    } catch (const SolveError &e) {
        QCOMPARE(e.message(), message);
    }
}

// Each row gives the axis range in SI, its spacing, the SI unit, and the unit text and labels
// expected on the axis.
void TestSweep::ticks_data()
{
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<bool>("logarithmic");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("shownUnit");
    QTest::addColumn<QStringList>("labels");

    // 0 to 200000 Pa is shown in kPa with a step of 50.
    QTest::newRow("kilopascals") << 0.0 << 200000.0 << false << "Pa"
                                 << "kPa" << QStringList{"0", "50", "100", "150", "200"};
    // 1 ms to 20 ms in steps of 5; 0 lies below the low end, so the first label is 5.
    QTest::newRow("milliseconds") << 0.001 << 0.02 << false << "s"
                                  << "ms" << QStringList{"5", "10", "15", "20"};
    QTest::newRow("twos") << 0.0 << 12.0 << false << "m"
                          << "m" << QStringList{"0", "2", "4", "6", "8", "10", "12"};
    // Negative labels use the minus sign U+2212, not a hyphen.
    QTest::newRow("signs") << -1.0 << 1.0 << false << ""
                           << "" << QStringList{"−1", "−0.5", "0", "0.5", "1"};
    // m/s takes no SI prefix, so a power of ten goes into the unit text instead: 3e8 m/s reads as
    // 300 × 10⁶ m/s.
    QTest::newRow("no prefix for m/s")
        << 0.0 << 3e8 << false << "m/s"
        << "10⁶ m/s" << QStringList{"0", "50", "100", "150", "200", "250", "300"};
    // A logarithmic axis gets one tick per decade, labelled with SI prefixes.
    QTest::newRow("decades") << 1.0 << 1e6 << true << "Hz"
                             << "Hz" << QStringList{"1", "10", "100", "1k", "10k", "100k", "1M"};
    // Without a unit, the small decades show as powers of ten, while 0.001 and above are written
    // as decimals.
    QTest::newRow("decades of a plain number")
        << 1e-6 << 1.0 << true << ""
        << "" << QStringList{"10⁻⁶", "10⁻⁵", "10⁻⁴", "0.001", "0.01", "0.1", "1"};
    // With only two decades, ticks at 2 and 5 are added within each decade.
    QTest::newRow("few decades: 2 and 5 between")
        << 1.0 << 100.0 << true << ""
        << "" << QStringList{"1", "2", "5", "10", "20", "50", "100"};
}

void TestSweep::ticks()
{
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(bool, logarithmic);
    QFETCH(QString, unit);
    QFETCH(QString, shownUnit);
    QFETCH(QStringList, labels);

    const AxisTicks t = axisTicks(low, high, logarithmic, unit);
    QCOMPARE(t.unitText, shownUnit);
    QCOMPARE(t.labels, labels);
    // at holds one position for each label.
    QCOMPARE(t.at.size(), static_cast<std::size_t>(labels.size()));
}

void TestSweep::logAxisWanted()
{
    // Per these cases, a log axis is wanted when both ends are positive and one exceeds the other
    // by more than 1000 times, in either order. A ratio of exactly 1000 is not enough, and an end
    // of zero or below rules it out.
    QVERIFY(wantsLogAxis(1, 1001));
    QVERIFY(wantsLogAxis(2e6, 1));
    QVERIFY(!wantsLogAxis(1, 1000));
    QVERIFY(!wantsLogAxis(-1, 1e6));
    QVERIFY(!wantsLogAxis(0, 1e6));
}

// Generates main, which runs every slot of TestSweep without a GUI application. The moc include
// supplies the Q_OBJECT code for a class defined in this .cpp, and the slots defined below are
// already declared in it.
QTEST_GUILESS_MAIN(TestSweep)
#include "test_sweep.moc"

void TestSweep::differenceCrossesZeroAtTheRoots_data()
{
    QTest::addColumn<QString>("equation");
    QTest::addColumn<QString>("definitions");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<int>("roots");
    QTest::addColumn<QString>("unit");
    // Poles at pole + n·period (a period of 0: one pole), none where NaN.
    QTest::addColumn<double>("pole");
    QTest::addColumn<double>("period");
    const double none = std::nan("");
    // These definitions are separated by plain \n, not CRLF.
    QTest::newRow("two roots, in the sides' unit")
        << "E = 0.5 m v^2"
        << "E = energy: J\nm = mass: kg\nv = speed: m/s" << QStringList{"E = 9", "m = 2"} << 2
        << "J" << none << 0.0;
    // With b = 2 and c = −3, the roots are x = 1 and x = −3.
    QTest::newRow("plain numbers")
        << "x^2 + b x + c = 0"
        << "" << QStringList{"b = 2", "c = -3"} << 2 << "" << none << 0.0;
    // y = 2 gives x = 1 from the + sign and x = 3 from the − sign, each on its own curve.
    QTest::newRow("each sign of ± its own curve")
        << "y = x ± 1"
        << "" << QStringList{"y = 2"} << 2 << "" << none << 0.0;
    // "x =" leaves x as the unknown, and −1 means the root count is not checked. Poles lie at π/2
    // + nπ.
    QTest::newRow("poles between the roots")
        << "tan(x) = k"
        << "" << QStringList{"k = 1", "x ="} << -1 << "" << M_PI / 2 << M_PI;
    // x − 1/x = 0 at x = ±1, with one pole at 0 between them; a period of 0 means a single pole.
    QTest::newRow("a pole between two roots")
        << "y = x - 1/x"
        << "" << QStringList{"y = 0"} << 2 << "" << 0.0 << 0.0;
}

// Every root is a point of its own where one curve is zero, with the sign changing about it; the
// curve is never drawn joined across a pole.
void TestSweep::differenceCrossesZeroAtTheRoots()
{
    QFETCH(QString, equation);
    QFETCH(QString, definitions);
    QFETCH(QStringList, values);
    QFETCH(int, roots);
    QFETCH(QString, unit);
    QFETCH(double, pole);
    QFETCH(double, period);
    const Solver solver(equation, definitions);
    const DifferenceResult r = sampleDifference(solver, valuesOf(values), 400);
    // A negative roots value skips the count check.
    if (roots >= 0)
        QCOMPARE(int(r.roots.size()), roots);
    QVERIFY(!r.roots.empty());
    QCOMPARE(r.differenceUnit.text, unit);
    // The samples reach past the outermost roots on both sides, so each root's sample has
    // neighbours at p − 1 and p + 1.
    QVERIFY(r.xs.front() < r.roots.front() && r.xs.back() > r.roots.back());
    QVERIFY(std::is_sorted(r.xs.begin(), r.xs.end()));
    QCOMPARE(r.rootPoints.size(), r.roots.size());
    for (std::size_t k = 0; k < r.roots.size(); ++k) {
        // rootPoints[k] is the index of the sample placed exactly at root k.
        const auto p = static_cast<std::size_t>(r.rootPoints[k]);
        QCOMPARE(r.xs[p], r.roots[k]);
        bool crosses = false;
        for (const std::vector<double> &column : r.columns) {
            // scale is the largest finite |value| in the column, so the zero test is relative and
            // ignores infinite values near poles.
            double scale = 0;
            for (double d : column)
                scale = std::isfinite(d) ? std::max(scale, std::abs(d)) : scale;
            crosses = crosses ||
                      (std::abs(column[p]) <= 1e-9 * scale && column[p - 1] * column[p + 1] < 0);
        }
        QVERIFY2(crosses, qPrintable(QString::number(r.roots[k])));
    }
    if (std::isnan(pole))
        return;
    int poles = 0;
    for (std::size_t i = 1; i < r.xs.size(); ++i) {
        // n is the smallest whole number of periods that puts pole + n·period at or after xs[i −
        // 1]; with period 0, only the pole itself is tested.
        const double n = period == 0 ? 0 : std::ceil((r.xs[i - 1] - pole) / period);
        // Intervals that do not contain a pole are skipped.
        if (pole + n * period > r.xs[i] || pole + n * period < r.xs[i - 1])
            continue;
        ++poles;
        for (std::size_t c = 0; c < r.columns.size(); ++c)
            QVERIFY2(!r.joined[c][i], qPrintable(QString::number(r.xs[i])));
    }
    // At least one pole must fall inside the sampled range for the check to mean anything.
    QVERIFY(poles > 0);
}

// x² + 1 = 0 has no real root: the difference is shown around the guess, above zero throughout.
void TestSweep::differenceWithoutRootsCentresOnTheGuess()
{
    const Solver solver(QStringLiteral("x^2 + 1 = 0"), QString());
    SolveRequest values = valuesOf({});
    // With no root to centre on, the guess 10 sets where the samples lie.
    values.guess = QStringLiteral("10");
    const DifferenceResult r = sampleDifference(solver, values, 101);
    QVERIFY(r.roots.empty());
    QCOMPARE(r.pointCount(), 101);
    const Csv csv = readCsv(differenceCsv(r));
    // The difference column's header uses the minus sign U+2212.
    QCOMPARE(csv.header, (QStringList{"x", "left − right"}));
    QCOMPARE(csv.rows.size(), 101);
    // 101 points from 0 to 20 give a step of 0.2, so row 5 is x = 1, with difference 1² + 1 = 2.
    QCOMPARE(csv.rows[5], (QStringList{"1", "2"}));
    // The range runs from 0 to 20, centred on the guess of 10.
    QCOMPARE(r.xs.front(), 0.0);
    QCOMPARE(r.xs.back(), 20.0);
    // x² + 1 is at least 1 for every x.
    for (double d : r.columns.front())
        QVERIFY(d >= 1);
    // An expression without '=' has no difference between two sides and is refused.
    QVERIFY_THROWS_EXCEPTION(
        SolveError, sampleDifference(Solver(QStringLiteral("2 x"), QString()), valuesOf({}), 10));
}
