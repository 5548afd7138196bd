// The root search: every real root and only roots, on the equations that used to fool it.
#include "solve/root_search.h"
#include "solve/solve_error.h"
#include "solve/solver.h"

#include <QTest>

#include <cmath>
#include <numbers>

using namespace solve;

namespace {

// Turns "name=value" strings into the solver's box map. Each string is split at its first "=" and
// both sides are trimmed, so "s=56" gives s → "56".
QHash<QString, QString> boxes(const QStringList &values)
{
    QHash<QString, QString> texts;
    for (const QString &v : values) {
        const qsizetype eq = v.indexOf(u'=');
        texts.insert(v.left(eq).trimmed(), v.mid(eq + 1).trimmed());
    }
    return texts;
}

// What the window shows for a solve, or the message it gives instead.
QString shown(const QString &equation, const QString &variables, const QStringList &values,
              const QString &guess = QString())
{
    // Returns either the solution's text or the SolveError's message, so each expected string
    // below may be a result or an error.
    try {
        const Solver solver(equation, variables);
        SolveRequest request;
        request.values = boxes(values);
        request.guess = guess;
        return solver.solve(request).text();
    } catch (const SolveError &e) {
        return e.message();
    }
}

// The roots in SI, as found with or without a guess.
QList<double> roots(const QString &equation, const QString &guess = QString())
{
    // No definitions are given, so the values carry no units. Used to compare the roots found with
    // and without a guess.
    SolveRequest request;
    request.guess = guess;
    QList<double> found;
    for (const Quantity &q : Solver(equation, QString()).solve(request).values)
        found << q.si;
    return found;
}

// Whether `values` are the multiples of `period` from k0 to k0 + n − 1, in any order.
bool consecutiveMultiples(QList<double> values, double period)
{
    // Sorted first, because the solver orders roots by distance from the guess rather than by
    // value.
    std::sort(values.begin(), values.end());
    for (qsizetype i = 0; i < values.size(); ++i) {
        // k is the nearest multiple, and the value must lie within 1e-9 of k·period, relative
        // above 1. With period π, the values 0, π, 2π give k = 0, 1, 2 and pass; 0 and 2π give k =
        // 0, 2 and fail at the second.
        const double k = std::round(values[i] / period);
        if (std::abs(values[i] - k * period) > 1e-9 * std::max(1.0, std::abs(values[i])))
            return false;
        if (i > 0 && k != std::round(values[i - 1] / period) + 1)
            return false;
    }
    return true;
}

// Definitions shared by both capacitor rows, CRLF-separated, each with its unit.
const QString Charging = QStringLiteral(
    "V = voltage: V\r\nV0 = supply: V\r\nt = time: s\r\nR = resistor: ohm\r\nC = capacitor: F");

} // namespace

// Tests of the root search, mostly through Solver, so the shown text and error messages are
// checked as the window gives them.
class TestRootSearch : public QObject
{
    Q_OBJECT

private slots:
    // Every root in the searched interval, and nothing that is not one.
    void findsEveryRootAndOnlyRoots_data()
    {
        QTest::addColumn<QString>("equation");
        QTest::addColumn<QString>("variables");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("guess");
        QTest::addColumn<QString>("expected");

        // Close roots must come out separately, including when they fall off the sampling grid or
        // several lie inside one step.
        QTest::newRow("two roots 1e-5 apart")
            << "(x - 1)(x - 1.00001) = 0" << QString() << QStringList() << QString()
            << "x = 1 or x = 1.00001";
        QTest::newRow("two roots 1e-6 apart")
            << "(x - 1)(x - 1.000001) = 0" << QString() << QStringList() << QString()
            << "x = 1 or x = 1.000001";
        QTest::newRow("two roots 1e-6 apart, off the grid")
            << "(x - 3.7)(x - 3.7000037) = 0" << QString() << QStringList() << QString()
            << "x = 3.7 or x = 3.7000037";
        QTest::newRow("three roots 1e-7 apart, inside one step")
            << "(x - 3.7)(x - 3.7000001)(x - 3.7000002) = 0" << QString() << QStringList()
            << QString() << "x = 3.7 or x = 3.7000001 or x = 3.7000002";
        QTest::newRow("three roots 1e-7 apart, one on the grid")
            << "(x - 1)(x - 1.0000001)(x - 1.0000002) = 0" << QString() << QStringList()
            << QString() << "x = 1 or x = 1.0000001 or x = 1.0000002";
        // A touching root has no sign change, yet it must be found alongside the crossing at 2.
        QTest::newRow("touching root at zero beside a crossing")
            << "x²(x - 2) = 0" << QString() << QStringList() << QString() << "x = 0 or x = 2";
        // 56 = 15t − t² rearranges to t² − 15t + 56 = 0, with roots 7 and 8. The guess row below
        // solves the same quadratic and lists 8 first, since it is nearer 7.9.
        QTest::newRow("distance under constant acceleration")
            << "s = v0 t + 0.5 a t²"
            << "s = distance: m\r\nv0 = start speed: m/s\r\na = acceleration: m/s^2\r\nt = time: s"
            << QStringList{"s=56", "v0=15", "a=-2"} << QString() << "t = 7 s or t = 8 s";
        QTest::newRow("a quadratic with a guess")
            << "x² - 15x + 56 = 0" << QString() << QStringList() << "7.9"
            << "x = 8 or x = 7";
        // The roots are ±1e150. x² stays finite at 1e300, so the search must reach that far out.
        QTest::newRow("roots far out")
            << "x² = 1e300" << QString() << QStringList() << QString() << "x = 1e150 or x = −1e150";
        // With V equal to V0, the residual reaches zero only through rounding at large t. That
        // stretch is reported as no real solution, not as roots.
        QTest::newRow("charged capacitor: the tail of the exponential")
            << "V = V0 (1 - exp(-t/(R C)))" << Charging
            << QStringList{"V=9", "V0=9", "R=10000", "C=4.7e-05"} << QString()
            << "there is no real solution: the two sides agree only to rounding, over a stretch "
               "of values of t";
        // exp underflows to zero for large t, so V = 0 holds in double over a stretch that
        // contains no real root.
        QTest::newRow("discharged capacitor: the exponential underflows")
            << "V = V0 exp(-t/(R C))" << Charging
            << QStringList{"V=0", "V0=9", "R=10000", "C=4.7e-05"} << QString()
            << "there is no real solution: the two sides agree only to rounding, over a stretch "
               "of values of t";
        QTest::newRow("x = x + 1 holds only in rounding")
            << "x = x + 1" << QString() << QStringList() << QString()
            << "there is no real solution: the two sides agree only to rounding, over a stretch "
               "of values of x";
        // x^x rounds close to 1 near zero, yet x = 1 is the only root.
        QTest::newRow("x^x = 1: rounding near zero hides no root")
            << "x^x = 1" << QString() << QStringList() << QString() << "x = 1";
        QTest::newRow("x³ = 0 crosses at zero")
            << "x³ = 0" << QString() << QStringList() << QString() << "x = 0";
        QTest::newRow("touching root away from the grid")
            << "(x² - 2)² = 0" << QString() << QStringList() << QString()
            << "x = 1.414213562 or x = −1.414213562";
        QTest::newRow("touching root written out")
            << "x² - 6x + 9 = 0" << QString() << QStringList() << QString() << "x = 3";
        // sqrt is defined only from 0 upward, so this root sits on the edge of the domain.
        QTest::newRow("root on the edge of the domain")
            << "sqrt(x) = 0" << QString() << QStringList() << QString() << "x = 0";
        QTest::newRow("tanh") << "y = tanh(x)" << QString() << QStringList{"y=0.5"} << QString()
                              << "x = 0.5493061443";
        QTest::newRow("acosh has two branches")
            << "cosh(x) = 2" << QString() << QStringList() << QString()
            << "x = 1.316957897 or x = −1.316957897";
        // At x = 2 the residual changes sign through the pole. That change must not be reported as
        // a root, which leaves only x = 3.
        QTest::newRow("a pole is not a root")
            << "y = 1/(x - 2)" << QString() << QStringList{"y=1"} << QString() << "x = 3";
    }
    void findsEveryRootAndOnlyRoots()
    {
        QFETCH(QString, equation);
        QFETCH(QString, variables);
        QFETCH(QStringList, values);
        QFETCH(QString, guess);
        QFETCH(QString, expected);
        // The shown text is compared exactly, so number formatting, units, "or" and the minus sign
        // are checked too.
        QCOMPARE(shown(equation, variables, values, guess), expected);
    }

    // A root closer to a pole than the range's samples lie apart: the residual keeps its sign at
    // both samples around the pole, and jumps in between. Every root in the range is listed,
    // worked out by hand: atan(±1000) + kπ, 2 ± 1/1000, and cot x = 1000 at atan(1/1000) + kπ.
    void rootsBesidePolesInARange_data()
    {
        QTest::addColumn<QString>("equation");
        QTest::addColumn<QString>("low");
        QTest::addColumn<QString>("high");
        QTest::addColumn<QList<double>>("expected");

        // before = atan(1000) ≈ 1.5698. Over [0, 20] the roots before + kπ for k = 0…5 end near
        // 17.28, and k = 6 gives about 20.42, past the range; hence six.
        const double pi = std::numbers::pi, before = std::atan(1000.0);
        const auto tanRoots = [&](double first, int count) {
            QList<double> xs;
            for (int k = 0; k < count; ++k)
                xs << first + k * pi;
            return xs;
        };
        QTest::newRow("tan x = 1000 over [0, 6]") << "tan(x) = 1000"
                                                  << "0"
                                                  << "6" << tanRoots(before, 2);
        QTest::newRow("tan x = 1000 over [0, 20]") << "tan(x) = 1000"
                                                   << "0"
                                                   << "20" << tanRoots(before, 6);
        QTest::newRow("tan x = -1000 over [0, 20]") << "tan(x) = -1000"
                                                    << "0"
                                                    << "20" << tanRoots(pi - before, 6);
        QTest::newRow("tan x = 1e6 over [0, 20]") << "tan(x) = 1e6"
                                                  << "0"
                                                  << "20" << tanRoots(std::atan(1e6), 6);
        // Squaring gives 1/(x − 2) = ±1000, so the two roots lie 1e-3 either side of the pole at
        // 2.
        QTest::newRow("1/(x - 2) = ±1000 over [0, 10]")
            << "(1/(x - 2))² = 1e6"
            << "0"
            << "10" << QList<double>{2 - 1e-3, 2 + 1e-3};
        // The first root, atan(1e-3) ≈ 0.001, lies below the low end 1. The list therefore starts
        // one period later, near 3.1426, and ends near 18.85.
        QTest::newRow("cot x = 1000 over [1, 20]") << "1/tan(x) = 1000"
                                                   << "1"
                                                   << "20" << tanRoots(pi + std::atan(1e-3), 6);
    }
    void rootsBesidePolesInARange()
    {
        QFETCH(QString, equation);
        QFETCH(QString, low);
        QFETCH(QString, high);
        QFETCH(QList<double>, expected);
        SolveRequest request;
        request.low = low;
        request.high = high;
        const Solution solution = Solver(equation, QString()).solve(request);
        QList<double> found;
        for (const Quantity &q : solution.values)
            found << q.si;
        // Sorted so each found root pairs with the expected root of the same rank. The count is
        // compared first, so no root is missing or extra.
        std::sort(found.begin(), found.end());
        QCOMPARE(found.size(), expected.size());
        for (qsizetype i = 0; i < found.size(); ++i)
            QVERIFY2(std::abs(found[i] - expected[i]) <=
                         1e-9 * std::max(1.0, std::abs(expected[i])),
                     qPrintable(solution.text()));
        // Within a bounded range the list must be complete, with no further values flagged.
        QVERIFY(!solution.moreValues);
    }

    // Periodic equations: the roots nearest the guess (or zero), with none skipped, then more.
    void periodicRootsHaveNoGaps_data()
    {
        QTest::addColumn<QString>("equation");
        QTest::addColumn<QString>("guess");
        QTest::addColumn<double>("period");
        QTest::addColumn<double>("nearest");

        const double pi = std::numbers::pi;
        QTest::newRow("sin x = 0") << "sin(x) = 0" << QString() << pi << 0.0;
        // From 100 the nearest multiple of π is 32π ≈ 100.53, since 31π ≈ 97.39 is farther.
        QTest::newRow("sin x = 0 from 100") << "sin(x) = 0"
                                            << "100" << pi << 32 * pi;
        // From -1000, 318π ≈ 999.03 is nearer than 319π ≈ 1002.17.
        QTest::newRow("sin x = 0 from -1000") << "sin(x) = 0"
                                              << "-1000" << pi << -318 * pi;
        QTest::newRow("cos x = 1 touches at 0, not 1e-40")
            << "cos(x) = 1" << QString() << 2 * pi << 0.0;
        // 16π ≈ 50.27 is the multiple nearest 50. sin² only touches zero, so every root here is a
        // touching one.
        QTest::newRow("sin² x = 0 touches") << "sin(x)² = 0"
                                            << "50" << pi << 16 * pi;
    }
    void periodicRootsHaveNoGaps()
    {
        QFETCH(QString, equation);
        QFETCH(QString, guess);
        QFETCH(double, period);
        QFETCH(double, nearest);
        const Solver solver(equation, QString());
        SolveRequest request;
        request.guess = guess;
        const Solution solution = solver.solve(request);
        QList<double> found;
        for (const Quantity &q : solution.values)
            found << q.si;
        // The search returns MaxRoots roots on each side of the guess, so the list is twice that
        // long and flagged as having more.
        QCOMPARE(found.size(), qsizetype(2 * RootSearch::MaxRoots)); // on each side
        QVERIFY(solution.moreValues);
        QVERIFY(solution.text().endsWith(QStringLiteral(" or more")));
        // No multiple of the period may be skipped between the smallest and the largest root
        // found.
        QVERIFY2(consecutiveMultiples(found, period), qPrintable(solution.text()));
        QVERIFY2(std::any_of(found.cbegin(), found.cend(),
                             [&](double x) {
                                 return std::abs(x - nearest) <=
                                        1e-9 * std::max(1.0, std::abs(nearest));
                             }),
                 qPrintable(solution.text()));
    }

    // A guess orders the roots; it never changes which are found.
    void aGuessOrdersTheSameRoots_data()
    {
        QTest::addColumn<QString>("equation");
        QTest::addColumn<QString>("guess");
        QTest::newRow("cubic") << "x³ = x"
                               << "0.4";
        QTest::newRow("quadratic") << "x² - 15x + 56 = 0"
                                   << "100";
        QTest::newRow("close pair") << "(x - 1)(x - 1.00001) = 0"
                                    << "-5";
        QTest::newRow("guess on a root") << "x³ - 4x = 0"
                                         << "2";
    }
    void aGuessOrdersTheSameRoots()
    {
        QFETCH(QString, equation);
        QFETCH(QString, guess);
        QList<double> plain = roots(equation);
        QList<double> guessed = roots(equation, guess);
        const double g = guess.toDouble();
        // is_sorted checks that no root is nearer the guess than the one listed before it.
        QVERIFY(std::is_sorted(guessed.cbegin(), guessed.cend(), [g](double a, double b) {
            return std::abs(a - g) < std::abs(b - g);
        }));
        // Once both lists are sorted by value they must be equal, because the guess changes only
        // the order.
        std::sort(plain.begin(), plain.end());
        std::sort(guessed.begin(), guessed.end());
        QCOMPARE(guessed, plain);
    }

    void hyperbolicFunctions_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("expected");
        QTest::newRow("sinh") << "sinh(1)"
                              << "1.175201194";
        QTest::newRow("cosh") << "cosh(1)"
                              << "1.543080635";
        QTest::newRow("tanh") << "tanh(1)"
                              << "0.761594156";
        QTest::newRow("asinh") << "asinh(1)"
                               << "0.881373587";
        QTest::newRow("acosh") << "acosh(2)"
                               << "1.316957897";
        QTest::newRow("atanh") << "atanh(0.5)"
                               << "0.5493061443";
        QTest::newRow("acosh below 1") << "acosh(0.5)"
                                       << "acosh is not defined for 0.5: it needs 1 or more";
        QTest::newRow("atanh at 1")
            << "atanh(1)"
            << "atanh is not defined for 1: it needs a value between −1 and 1";
    }
    void hyperbolicFunctions()
    {
        QFETCH(QString, expression);
        QFETCH(QString, expected);
        // An expression without "=" shows its value. A value outside a function's domain shows the
        // error message instead.
        QCOMPARE(shown(expression, QString(), {}), expected);
    }

    // A search its limits stop says so, and how far it got.
    void aStoppedSearchSaysSo()
    {
        // sin x = 0.5 has roots without end, so this search can only end at the limits given here.
        RootSearch search([](double x) { return std::sin(x) - 0.5; },
                          SearchLimits{300, std::chrono::milliseconds(250)});
        const SearchResult result = search.find();
        QVERIFY(result.stopped);
        QVERIFY(result.evaluations >= 300);
        // Even when stopped, the result reports a finite extent searched.
        QVERIFY(std::isfinite(result.searchedWithin));

        // Stopped after the first roots were found: they are shown, marked.
        const Solver solver(QStringLiteral("sin(x) = 0.5"), QString());
        // With the default limits this solve is not stopped.
        QVERIFY(!solver.solve(SolveRequest{}).searchStopped);
        // With 2500 evaluations, some roots are found before the limit. They are returned with
        // searchStopped set.
        const Solution cut =
            solver.solve(SolveRequest{}, SearchLimits{2500, std::chrono::milliseconds(250)});
        QVERIFY(!cut.values.isEmpty());
        QVERIFY(cut.searchStopped);
        // Stopped before any: the message says so.
        try {
            // With 500, no root has been found yet, so the solve throws this message instead of
            // returning values.
            solver.solve(SolveRequest{}, SearchLimits{500, std::chrono::milliseconds(250)});
            QFAIL("a search stopped before any root gave no message");
        } catch (const SolveError &e) {
            QCOMPARE(e.message(),
                     QStringLiteral("the search for a solution took too long and was stopped"));
        }
    }

    // A range whose middle sample falls within rounding of the root, where the residual in
    // double and in extended precision disagree on its sign there: the root is still found.
    void aSampleWithinRoundingOfTheRoot()
    {
        const Solver solver(QStringLiteral("A = P(1 + r/n)^(n t)"),
                            QStringLiteral("r = rate: 1/yr\nn = periods/year: 1/yr\nt = time: yr"));
        SolveRequest request;
        // A = 149.624… × (1 + 0.05/12)^120 ≈ 149.624 × 1.6470 ≈ 246.43. That is the root checked
        // below, and it lies inside the given range.
        request.values = boxes({"P = 149.62406015037594", "r = 0.05", "n = 12", "t = 10"});
        request.low = QStringLiteral("164.70094976902828");
        request.high = QStringLiteral("328.16354653227449");
        const Solution s = solver.solve(request);
        QCOMPARE(s.values.size(), 1);
        // Checked in SI against the root, to 1e-9 absolute.
        QVERIFY(std::abs(s.values[0].si - 246.432248150651) < 1e-9);
    }

    // A stretch where the residual only rounds to zero is reported as such, not as roots.
    void roundingStretchIsFlagged()
    {
        // 1 − (1 − e^−t) equals e^−t, which is never zero. For large t, though, the inner
        // difference rounds to 1 and the residual to exactly 0.
        RootSearch search([](double t) { return 1 - (1 - std::exp(-t)); });
        const SearchResult result = search.find();
        QVERIFY(result.roots.empty());
        // That stretch is flagged rather than turned into roots.
        QVERIFY(result.roundingStretch);
    }
};

QTEST_GUILESS_MAIN(TestRootSearch)
#include "test_root_search.moc"
