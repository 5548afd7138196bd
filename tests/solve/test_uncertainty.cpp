// Measured values with their uncertainties: reading them as people type them, carrying them
// through a solve by first-order propagation with exact derivatives (and the interval from the
// inputs' extremes where first order is not enough), and showing the result.
#include "solve/constants.h"
#include "solve/result_text.h"
#include "solve/solve_error.h"
#include "solve/solver.h"
#include "solve/uncertain_text.h"
#include "solve/uncertainty.h"
#include "solve/value_text.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <cmath>
#include <numbers>
#include <random>

using namespace solve;

namespace {

// Tests the uncertainty path from typed text to displayed result: reading "value ± u" text,
// turning it into SI inputs, propagating through a Solver's solution, and formatting the result.
// Most tests go through solveTyped, which works like the window. Each box's text passes through
// TypedUncertainties::take, which keeps the uncertainty and returns the bare value text for the
// solver. After the solve, inputs() builds SI inputs from what was kept, checked against the
// solution, and propagate combines them. That order is required, because inputs() takes the
// Solution as an argument. close is relative, so wherever the expected value is zero the tests
// check for exact zero with QCOMPARE instead.
const Units &units() { return Units::shared(); }

// Relative comparison: passes when the gap is at most tolerance times |expected|; with expected 0
// only an exact 0 passes, so callers check zero separately.
bool close(double actual, double expected, double tolerance)
{
    return std::abs(actual - expected) <= tolerance * std::abs(expected);
}

// Failure text for QVERIFY2, with both numbers at 10 significant digits so small relative gaps are
// visible.
QString describe(double actual, double expected)
{
    return QStringLiteral("got %1, expected %2")
        .arg(QString::number(actual, 'g', 10), QString::number(expected, 'g', 10));
}

// A solve as the window makes it: the boxes' texts ("x = 2 ± 0.1"), uncertainties taken off on
// the way to the solver, then carried through.
UncertainSolution solveTyped(const Solver &solver, const QStringList &boxes,
                             const QString &target = QString())
{
    // Collects the uncertainty from each box as the box is read; it is turned into inputs only
    // after the solve.
    TypedUncertainties typed;
    SolveRequest request;
    request.target = target;
    for (const QString &box : boxes) {
        // Splits each box at its first '=': the left side is the variable name and the right side
        // is the typed value with its uncertainty.
        const qsizetype eq = box.indexOf(u'=');
        const QString name = box.left(eq).trimmed();
        // take removes the uncertainty and returns the value text; no row unit is passed here, so
        // a bare number is read as it stands.
        request.values.insert(name, workedValueText(typed.take(name, box.mid(eq + 1)), units()));
    }
    // The solve must come first, because inputs() needs the Solution to place each typed
    // uncertainty.
    const Solution solution = solver.solve(request);
    return propagate(solver, solution, typed.inputs(solver, solution));
}

// Linear search of the solver's rows by name; returns nullopt when no row has that name, so the
// caller reads the value with no row unit.
std::optional<Unit> unitOf(const Solver &solver, const QString &variable)
{
    for (const VariableRow &row : solver.rows())
        if (row.name == variable)
            return row.unit;
    return std::nullopt;
}

// Shared by the gas-law rows and tests: each variable has a unit, and R is meant to come from the
// constants table with "R = R".
const QString GasLaw = QStringLiteral("p*V = n*R*T");
const QString GasLawVariables = QStringLiteral("p = pressure: Pa\nV = volume: m^3\nn = amount: "
                                               "mol\nR = gas constant: J/(mol K)\nT = "
                                               "temperature: K");

} // namespace

class TestUncertainty : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the typed text, the value text expected back, the uncertainty text kept as
    // typed, and a relative uncertainty. The relative column is non-zero only for percent forms,
    // which leave the uncertainty text empty: 1% gives 0.01. In the concise form the bracketed
    // digits count in the value's last places, so "99.8(14)" gives 1.4; "1.5(0.2)" has a decimal
    // point and is taken as written. An exponent applies to both parts.
    void readsTypedUncertainties_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("uncertainty");
        QTest::addColumn<double>("relative");
        QTest::newRow("plus-minus sign") << "2.00 ± 0.02 mol"
                                         << "2.00 mol"
                                         << "0.02 mol" << 0.0;
        QTest::newRow("+-") << "2.00 +- 0.02 mol"
                            << "2.00 mol"
                            << "0.02 mol" << 0.0;
        QTest::newRow("+/-") << "2.00 +/- 0.02 mol"
                             << "2.00 mol"
                             << "0.02 mol" << 0.0;
        // The uncertainty text keeps its spacing as typed ("0.02mol"), while the value text is
        // normalised to "2.00 mol".
        QTest::newRow("no spaces") << "2.00±0.02mol"
                                   << "2.00 mol"
                                   << "0.02mol" << 0.0;
        QTest::newRow("concise") << "2.00(2) mol"
                                 << "2.00 mol"
                                 << "0.02 mol" << 0.0;
        QTest::newRow("concise, two digits") << "99.8(14) kPa"
                                             << "99.8 kPa"
                                             << "1.4 kPa" << 0.0;
        QTest::newRow("concise, with a point") << "1.5(0.2) m"
                                               << "1.5 m"
                                               << "0.2 m" << 0.0;
        QTest::newRow("concise, exponent") << "6.67430(15)e-11 m^3/(kg s^2)"
                                           << "6.67430e-11 m^3/(kg s^2)"
                                           << "0.00015e-11 m^3/(kg s^2)" << 0.0;
        QTest::newRow("percent") << "300 K ± 1%"
                                 << "300 K"
                                 << "" << 0.01;
        QTest::newRow("percent, spaced") << "300 K +- 0.5 %"
                                         << "300 K"
                                         << "" << 0.005;
        QTest::newRow("brackets") << "(9.81 ± 0.01) m/s^2"
                                  << "9.81 m/s^2"
                                  << "0.01 m/s^2" << 0.0;
        QTest::newRow("a unit of its own") << "300 K ± 500 mK"
                                           << "300 K"
                                           << "500 mK" << 0.0;
        // A bare uncertainty after a unit is kept bare; its unit is decided later, when the
        // solve's terms are known.
        QTest::newRow("the value's unit") << "2.00 mol ± 0.02"
                                          << "2.00 mol"
                                          << "0.02" << 0.0;
        QTest::newRow("negative, bare") << "−1.5 ± 0.1"
                                        << "−1.5"
                                        << "0.1" << 0.0;
        // With no uncertainty given, both the uncertainty text and the relative column stay empty
        // or zero.
        QTest::newRow("none") << "2 kg"
                              << "2 kg"
                              << "" << 0.0;
        QTest::newRow("a constant") << "G"
                                    << "G"
                                    << "" << 0.0;
    }
    void readsTypedUncertainties()
    {
        QFETCH(QString, typed);
        QFETCH(QString, value);
        QFETCH(QString, uncertainty);
        QFETCH(double, relative);
        const TypedUncertainty read = readUncertainText(typed);
        QCOMPARE(read.valueText, value);
        QCOMPARE(read.uncertaintyText, uncertainty);
        QCOMPARE(read.relative, relative);
    }

    // Malformed forms all share one message naming the whole typed text; a negative uncertainty
    // gets its own message asking for its size.
    void anUnreadableUncertaintySaysSo_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing after") << "2 ±"
                                       << "the uncertainty in '2 ±' cannot be read";
        QTest::newRow("nothing before") << "± 1"
                                        << "the uncertainty in '± 1' cannot be read";
        QTest::newRow("not a number") << "2 ± x"
                                      << "the uncertainty in '2 ± x' cannot be read";
        QTest::newRow("percent of nothing") << "2 ± %"
                                            << "the uncertainty in '2 ± %' cannot be read";
        QTest::newRow("two") << "2 ± 1 ± 1"
                             << "the uncertainty in '2 ± 1 ± 1' cannot be read";
        QTest::newRow("negative") << "2 ± −1"
                                  << "the uncertainty in '2 ± −1' is negative: give its size";
    }
    // The QFAIL runs only if reading did not throw, so the test passes only through the SolveError
    // branch.
    void anUnreadableUncertaintySaysSo()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        try {
            readUncertainText(typed);
            QFAIL("read");
        } catch (const SolveError &e) {
            QCOMPARE(e.message(), message);
        }
    }

    // Each row's uncertainty in the solve's terms: SI, a difference never shifted by a zero
    // point, a constant's own from the table.
    void uncertaintiesAreReadInTheSolvesTerms_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("uncertainty");
        // 10 g of a kg value is 0.01 kg in SI.
        QTest::newRow("grams of kilograms") << "m = 2 kg ± 10 g" << 2.0 << 0.01;
        // Bare numbers take the row's unit, grams, so 2000 ± 10 becomes 2 ± 0.01 kg.
        QTest::newRow("a bare number in the row's unit") << "m = 2000 ± 10" << 2.0 << 0.01;
        // An uncertainty is a difference, so 0.5 degC stays 0.5 K while the value moves by 273.15
        // to 293.15 K.
        QTest::newRow("degrees Celsius") << "T = 20 degC ± 0.5 degC" << 293.15 << 0.5;
        // The percent is taken of the typed 20 degC, giving 0.2 K, and not of 293.15 K, which
        // would give about 2.93 K.
        QTest::newRow("percent of degrees Celsius") << "T = 20 degC ± 1%" << 293.15 << 0.2;
        QTest::newRow("millikelvin") << "T = 300 K ± 500 mK" << 300.0 << 0.5;
        QTest::newRow("the gas constant is exact") << "R = R" << 8.314462618 << 0.0;
        QTest::newRow("the gravitational constant") << "G = G" << 6.6743e-11 << 1.5e-15;
        // A multiple of a constant scales the constant's table uncertainty by the same factor.
        QTest::newRow("twice the electron mass")
            << "m = 2 m_e" << 2 * 9.1093837139e-31 << 2 * 0.0000000028e-31;
        // A typed uncertainty replaces the table's 1.5e-15.
        QTest::newRow("a constant with one typed") << "G = G ± 1e-14" << 6.6743e-11 << 1e-14;
        QTest::newRow("bare, in the value's unit") << "m = 2 kg ± 0.01" << 2.0 << 0.01;
        // The bare 10 takes the worked value's unit, g, giving 0.01 kg.
        QTest::newRow("bare, in the worked value's unit") << "m = 2 × 10^3 g ± 10" << 2.0 << 0.01;
    }
    void uncertaintiesAreReadInTheSolvesTerms()
    {
        QFETCH(QString, typed);
        QFETCH(double, value);
        QFETCH(double, uncertainty);
        // Each of the four variables has a different kind of unit, so every row can test the one
        // variable it names.
        const Solver solver(QStringLiteral("y = m*T*R*G"),
                            QStringLiteral("m = mass: g\nT = temperature: K\nR = gas constant: "
                                           "J/(mol K)\nG = gravitational constant: m^3/(kg s^2)"));
        // The row's variable is the text before its '='.
        const QString name = typed.section(u'=', 0, 0).trimmed();
        QStringList boxes{QStringLiteral("m = 1"), QStringLiteral("T = 1"), QStringLiteral("R = 1"),
                          QStringLiteral("G = 1")};
        // Drops the default "= 1" box for that variable; the match depends on the default boxes
        // being written with a space before '='.
        boxes.removeIf([&](const QString &b) { return b.startsWith(name + u' '); });
        boxes << typed;
        TypedUncertainties typedBoxes;
        SolveRequest request;
        for (const QString &box : boxes) {
            const QString n = box.section(u'=', 0, 0).trimmed();
            // Unlike solveTyped, this passes the row's unit, so a bare number such as "2000 ± 10"
            // is read in grams.
            request.values.insert(n, workedValueText(typedBoxes.take(n, box.section(u'=', 1)),
                                                     units(), unitOf(solver, n)));
        }
        request.target = QStringLiteral("y");
        const Solution solution = solver.solve(request);
        // value() returns a default input if the name is absent, and the comparisons below would
        // then fail.
        const UncertainInput input = typedBoxes.inputs(solver, solution).value(name);
        QVERIFY2(close(input.value.si, value, 1e-9), qPrintable(describe(input.value.si, value)));
        // An expected 0 cannot go through close, so exact constants are checked for exact zero.
        if (uncertainty == 0)
            QCOMPARE(input.uncertainty, 0.0);
        else
            QVERIFY2(close(input.uncertainty, uncertainty, 1e-9),
                     qPrintable(describe(input.uncertainty, uncertainty)));
    }

    void anUncertaintyOfAnotherKindIsRefused()
    {
        const Solver solver(QStringLiteral("F = m*a"),
                            QStringLiteral("m = mass: kg\na = acceleration: m/s^2"));
        try {
            // A time given as the uncertainty of a mass has to be refused, and the message must
            // name both the variable and the kind of the wrong unit.
            solveTyped(solver, {QStringLiteral("m = 2 kg ± 1 s"), QStringLiteral("a = 3")});
            QFAIL("solved");
        } catch (const SolveError &e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("m is ")) &&
                         e.message().endsWith(QStringLiteral("'1 s' is a time")),
                     qPrintable(e.message()));
        }
    }

    // First order against values worked by hand.
    void carriesUncertaintiesThroughASolve_data()
    {
        // Expected uncertainties are worked by hand. Example, "a factor": m = F/a = 5, with
        // relative u = √(0.01² + 0.02²) ≈ 0.02236, giving 0.1118.
        QTest::addColumn<QString>("equation");
        QTest::addColumn<QString>("variables");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("uncertainty");
        // p = nRT/V ≈ 99773.55. The relative parts are 0.01 (V), 0.01 (n) and 0.5/300 (T), so u ≈
        // 99773.55 × √0.00020278 ≈ 1420.8.
        QTest::newRow("gas law for p")
            << GasLaw << GasLawVariables
            << QStringList{"V = 0.0500 ± 0.0005", "n = 2.00 ± 0.02", "R = R", "T = 300.0 ± 0.5"}
            << 99773.551416 << 1420.7759949698923;
        QTest::newRow("gas law for T, percent")
            << GasLaw << GasLawVariables
            << QStringList{"p = 100 kPa ± 0.5%", "V = 0.025 ± 0.0001", "n = 1", "R = R"}
            << 300.6808876123568 << 1.9252970792035042;
        QTest::newRow("pendulum for g") << "T = 2*pi*sqrt(L/g)"
                                        << "T = period: s\nL = length: m\ng = gravity: m/s^2"
                                        << QStringList{"T = 2.006 ± 0.004", "L = 1.000 ± 0.002"}
                                        << 9.810652192067229 << 0.043769617869513736;
        // Independent terms add in quadrature: √(0.3² + 0.4²) = 0.5.
        QTest::newRow("a sum") << "a = b + c"
                               << "" << QStringList{"b = 1 ± 0.3", "c = 2 ± 0.4"} << 3.0 << 0.5;
        QTest::newRow("a factor") << "F = m*a"
                                  << "" << QStringList{"F = 10 ± 0.1", "a = 2 ± 0.04"} << 5.0
                                  << 0.11180339887498948;
        QTest::newRow("concise") << "F = m*a"
                                 << "" << QStringList{"F = 10.0(1)", "a = 2.00(4)"} << 5.0
                                 << 0.11180339887498948;
        QTest::newRow("grams of kilograms")
            << "F = m*a"
            << "F = force: N\nm = mass: kg\na = acceleration: m/s^2"
            << QStringList{"m = 2 kg ± 10 g", "a = 3"} << 6.0 << 0.03;
        // The derivative of sin at 0.5 is cos 0.5, so u = 0.01 × cos 0.5 ≈ 0.008776.
        QTest::newRow("a function")
            << "y = sin(x)"
            << "" << QStringList{"x = 0.5 ± 0.01"} << std::sin(0.5) << 0.008775825618903728;
        QTest::newRow("a hyperbolic function")
            << "y = tanh(x)"
            << "" << QStringList{"x = 0.5 ± 0.01"} << std::tanh(0.5)
            << 0.01 * (1 - std::tanh(0.5) * std::tanh(0.5));
        // Solving gives x = cosh y = 2, and dx/dy = sinh y = √3, so u = 0.001√3.
        QTest::newRow("an inverse hyperbolic function solved for its argument")
            << "y = acosh(x)"
            << "" << QStringList{"y = 1.3169578969248166 ± 0.001"} << 2.0 << 0.001 * std::sqrt(3.0);
        // Slope in a is b·a^(b−1) = 12, giving 0.12; slope in b is a^b ln a ≈ 5.545, giving about
        // 0.1109. In quadrature these give 0.1634.
        QTest::newRow("an uncertain exponent")
            << "y = a^b"
            << "" << QStringList{"a = 2 ± 0.01", "b = 3 ± 0.02"} << 8.0 << 0.16340011369734708;
        // x = e^y = 10, and dx/dy = 10, so u = 0.1.
        QTest::newRow("a logarithm solved for its argument")
            << "y = ln(x)"
            << "" << QStringList{"y = 2.302585092994046 ± 0.01"} << 10.0 << 0.1;
        // With no '=', the expression itself is the solved value: 2·3 + 1 = 7, and u = 2 × 0.1.
        QTest::newRow("an expression") << "2*x + y"
                                       << "" << QStringList{"x = 3 ± 0.1", "y = 1"} << 7.0 << 0.2;
        QTest::newRow("the gravitational constant")
            << "F = G*M*m/r^2"
            << "F = force: N\nG = gravitational constant: m^3/(kg s^2)\nM = mass: kg\nm = mass: "
               "kg\nr = distance: m"
            << QStringList{"G = G", "M = 1", "m = 1", "r = 1"} << 6.6743e-11 << 1.5e-15;
        // With no uncertain input, the row expects zero uncertainty, no contributions and
        // anyUncertain false.
        QTest::newRow("exact inputs") << "a = b + c"
                                      << "" << QStringList{"b = 1", "c = 2"} << 3.0 << 0.0;
    }
    void carriesUncertaintiesThroughASolve()
    {
        QFETCH(QString, equation);
        QFETCH(QString, variables);
        QFETCH(QStringList, boxes);
        QFETCH(double, value);
        QFETCH(double, uncertainty);
        const Solver solver(equation, variables);
        const UncertainSolution s = solveTyped(solver, boxes);
        // Every row here has exactly one solution, so only that one is checked.
        QCOMPARE(s.values.size(), 1);
        const UncertainValue &v = s.values.first();
        // Every row is meant to pass first order; the reason is printed if the propagation fell
        // back.
        QVERIFY2(v.firstOrder, qPrintable(v.reason));
        QVERIFY2(close(v.value.si, value, 1e-9), qPrintable(describe(v.value.si, value)));
        QCOMPARE(s.anyUncertain, uncertainty > 0);
        if (uncertainty == 0) {
            QCOMPARE(v.uncertainty, 0.0);
            QVERIFY(v.contributions.isEmpty());
            return;
        }
        QVERIFY2(close(v.uncertainty, uncertainty, 1e-9),
                 qPrintable(describe(v.uncertainty, uncertainty)));
        // The contribution shares are each input's part of the total, so together they must make
        // 1.
        double shares = 0;
        for (const Contribution &c : v.contributions)
            shares += c.share;
        QVERIFY(close(shares, 1, 1e-12));
    }

    // The measure: p = 99.8 ± 1.4 kPa, u within 0.1 % of 1.4208 kPa, the contributions of n and
    // V alike and T's small, and the three written forms.
    void theGasLawGivesItsMeasuredPressure()
    {
        const Solver solver(GasLaw, GasLawVariables);
        const UncertainSolution s = solveTyped(
            solver, {QStringLiteral("n = 2.00 ± 0.02 mol"), QStringLiteral("T = 300.0 ± 0.5 K"),
                     QStringLiteral("V = 0.0500 ± 0.0005 m^3"), QStringLiteral("R = R")});
        const UncertainValue &p = s.values.first();
        // Checked within 0.1 % of 1420.8 Pa, the hand value.
        QVERIFY2(std::abs(p.uncertainty - 1420.8) <= 0.001 * 1420.8,
                 qPrintable(describe(p.uncertainty, 1420.8)));
        Unit shown;
        // readableQuantity chooses the display unit and writes it to shown; the forms below are
        // all in that unit.
        readableQuantity(p.value.si, p.value.unit, UsualDigits, units(), &shown);
        QCOMPARE(shown.text, QStringLiteral("kPa"));
        QCOMPARE(uncertainValueText(QStringLiteral("p"), p, shown, UsualDigits),
                 QStringLiteral("p = 99.8 ± 1.4 kPa"));
        // The value converts with fromSi, but the uncertainty, being a difference, is only divided
        // by the scale.
        const double value = shown.fromSi(p.value.si);
        const double u = p.uncertainty / shown.scale;
        QCOMPARE(plusMinusText(value, u, shown.text), QStringLiteral("99.8 ± 1.4 kPa"));
        QCOMPARE(conciseText(value, u, shown.text), QStringLiteral("99.8(14) kPa"));
        QCOMPARE(siunitxText(value, u, shown.text),
                 QStringLiteral("\\qty{99.8(14)}{\\kilo\\pascal}"));
        // n and V add alike, T little.
        QStringList lines = contributionLines(p, shown);
        // Shares are parts of the variance. n and V each have (0.01)² / 0.00020278 ≈ 49 %, about
        // ±1 kPa each, and T has 2.78e-6 / 0.00020278 ≈ 1.4 %, or ±0.17 kPa.
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.takeLast(), QStringLiteral("T: 1.4 % (± 0.17 kPa)"));
        // n and V have equal shares, so their order is not fixed; sorting makes the comparison
        // independent of it.
        lines.sort();
        QCOMPARE(lines, (QStringList{QStringLiteral("V: 49 % (± 1 kPa)"),
                                     QStringLiteral("n: 49 % (± 1 kPa)")}));
    }

    // The measure for a solved unknown: the propagated u of g from T = 2π √(L/g) against the
    // spread of g over 10⁵ draws of L and T (a fixed seed).
    void thePendulumAgreesWithMonteCarlo()
    {
        // Here g is the unknown, so its value comes from solving, not from evaluating a formula.
        const Solver solver(QStringLiteral("T = 2 pi sqrt(L/g)"),
                            QStringLiteral("T = period: s\nL = length: m\ng = gravity: m/s^2"));
        const UncertainSolution s = solveTyped(
            solver, {QStringLiteral("L = 1.000 ± 0.002 m"), QStringLiteral("T = 2.006 ± 0.004 s")},
            QStringLiteral("g"));
        QCOMPARE(s.values.size(), 1);
        // A fixed seed makes the draws, and so the test, repeat exactly.
        std::mt19937_64 random(20261213);
        std::normal_distribution<double> length(1.000, 0.002), period(2.006, 0.004);
        constexpr int Draws = 100'000;
        double sum = 0, squares = 0;
        for (int i = 0; i < Draws; ++i) {
            const double t = period(random);
            // g = 4π²L/T² is the pendulum equation solved for g, evaluated at each draw.
            const double g = 4 * std::numbers::pi * std::numbers::pi * length(random) / (t * t);
            sum += g;
            squares += g * g;
        }
        const double mean = sum / Draws;
        // Sample standard deviation from the running sums, with Draws − 1 in the denominator.
        const double spread = std::sqrt((squares - Draws * mean * mean) / (Draws - 1));
        // Propagated u ≈ 9.8107 × √(0.002² + (2·0.004/2.006)²) ≈ 0.0438; sampling noise and
        // curvature allow 5 %.
        QVERIFY2(close(s.values.first().uncertainty, spread, 0.05),
                 qPrintable(describe(s.values.first().uncertainty, spread)));
        QVERIFY(close(s.values.first().value.si, mean, 0.001));
    }

    // y³ − y = x near x = 0: the slope differs at each root, and so does the uncertainty.
    void eachRootHasItsOwn()
    {
        const Solver solver(QStringLiteral("y^3 - y = x"), QString());
        // At x = 0 the roots are −1, 0 and 1, and dy/dx = 1/(3y² − 1) is 1/2, −1 and 1/2 at those
        // roots.
        const UncertainSolution s = solveTyped(solver, {QStringLiteral("x = 0 ± 0.01")});
        QCOMPARE(s.values.size(), 3);
        QMap<double, double> byRoot;
        for (const UncertainValue &v : s.values) {
            QVERIFY2(v.firstOrder, qPrintable(v.reason));
            // Rounding keys each result by its nearest whole root, so they can be looked up
            // however the solver orders them.
            byRoot.insert(std::round(v.value.si), v.uncertainty);
        }
        QVERIFY(close(byRoot.value(-1), 0.005, 1e-9));
        QVERIFY(close(byRoot.value(0), 0.01, 1e-9));
        QVERIFY(close(byRoot.value(1), 0.005, 1e-9));

        // A root from each branch of a "±": dx/db = −x/(2ax + b).
        const Solver quadratic(QStringLiteral("x = (-b ± sqrt(b^2 - 4*a*c))/(2*a)"), QString());
        // x² − 3x + 2 has the roots 1 and 2. At 2, dx/db = −2/(4 − 3) = −2, giving 0.04; at 1 it
        // is −1/(2 − 3) = 1, giving 0.02.
        const UncertainSolution q =
            solveTyped(quadratic, {QStringLiteral("a = 1"), QStringLiteral("b = -3 ± 0.02"),
                                   QStringLiteral("c = 2")});
        QCOMPARE(q.values.size(), 2);
        byRoot.clear();
        for (const UncertainValue &v : q.values) {
            QVERIFY2(v.firstOrder, qPrintable(v.reason));
            byRoot.insert(std::round(v.value.si), v.uncertainty);
        }
        QVERIFY(close(byRoot.value(2), 0.04, 1e-9));
        QVERIFY(close(byRoot.value(1), 0.02, 1e-9));
    }

    // Where first order cannot be trusted: the interval from solving at the inputs' extremes.
    void theExtremesWhereFirstOrderFails_data()
    {
        // Each row expects the interval from solving at the input's two extremes. For y·x = 1 with
        // x = 1 ± 0.5, y runs from 1/1.5 = 2/3 to 1/0.5 = 2.
        QTest::addColumn<QString>("equation");
        QTest::addColumn<QString>("box");
        QTest::addColumn<double>("root");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        // At a double root the slope is unbounded. Solving at x = 0.01 gives ±0.1, and the low end
        // x = −0.01 contributes no real root.
        QTest::newRow("a double root") << "y^2 = x"
                                       << "x = 0 ± 0.01" << 0.0 << -0.1 << 0.1;
        QTest::newRow("curvature") << "y*x = 1"
                                   << "x = 1 ± 0.5" << 1.0 << 2.0 / 3 << 2.0;
        QTest::newRow("curvature, positive root")
            << "y^2 = x"
            << "x = 1 ± 0.9" << 1.0 << std::sqrt(0.1) << std::sqrt(1.9);
        QTest::newRow("curvature, negative root")
            << "y^2 = x"
            << "x = 1 ± 0.9" << -1.0 << -std::sqrt(1.9) << -std::sqrt(0.1);
        QTest::newRow("an expression") << "1/x"
                                       << "x = 1 ± 0.5" << 1.0 << 2.0 / 3 << 2.0;
    }
    void theExtremesWhereFirstOrderFails()
    {
        QFETCH(QString, equation);
        QFETCH(QString, box);
        QFETCH(double, root);
        QFETCH(double, low);
        QFETCH(double, high);
        const Solver solver(equation, QString());
        const UncertainSolution s = solveTyped(solver, {box});
        // Picks the solution at the row's root, within 1e-6, since equations such as y² = x give
        // more than one root.
        const auto v =
            std::find_if(s.values.cbegin(), s.values.cend(), [&](const UncertainValue &u) {
                return std::abs(u.value.si - root) < 1e-6;
            });
        QVERIFY(v != s.values.cend());
        // The fallback must be marked as not first order and must say why.
        QVERIFY(!v->firstOrder);
        QVERIFY(!v->reason.isEmpty());
        QVERIFY2(std::abs(v->low - low) < 1e-6 && std::abs(v->high - high) < 1e-6,
                 qPrintable(QStringLiteral("%1 to %2").arg(v->low).arg(v->high)));
        const QString text = uncertainValueText(QStringLiteral("y"), *v, Unit{}, UsualDigits);
        // The text must show the interval with the wording and the reason in brackets.
        QVERIFY2(text.contains(QStringLiteral(" at the inputs' extremes (") + v->reason + u')'),
                 qPrintable(text));
    }

    void aMissingValueIsNamed()
    {
        const Solver solver(QStringLiteral("a = b + c"), QString());
        SolveRequest request;
        request.values = {{QStringLiteral("b"), QStringLiteral("1")},
                          {QStringLiteral("c"), QStringLiteral("2")}};
        const Solution solution = solver.solve(request);
        try {
            // Inputs are given for b only, so propagate must fail and name c, which has a value in
            // the solve but no uncertain input.
            propagate(solver, solution, {{QStringLiteral("b"), UncertainInput{{1, {}}, 0.1}}});
            QFAIL("propagated");
        } catch (const SolveError &e) {
            QCOMPARE(e.message(), QStringLiteral("a value is missing: c"));
        }
    }

    void showsTheValueWithItsUncertainty_data()
    {
        // The uncertainty is rounded to two significant digits and the value to the same place.
        // For example, 1.42077599 becomes 1.4, so 99.7735514 becomes 99.8; 0.996 rounds up to 1.0,
        // so the value keeps one decimal, "2.0".
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("uncertainty");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("plusMinus");
        QTest::addColumn<QString>("concise");
        QTest::addColumn<QString>("siunitx");
        QTest::newRow("kPa") << 99.7735514 << 1.42077599 << "kPa"
                             << "99.8 ± 1.4 kPa"
                             << "99.8(14) kPa"
                             << "\\qty{99.8(14)}{\\kilo\\pascal}";
        QTest::newRow("per second squared") << 9.8106522 << 0.0437696 << "m/s^2"
                                            << "9.811 ± 0.044 m/s^2"
                                            << "9.811(44) m/s^2"
                                            << "\\qty{9.811(44)}{\\metre\\per\\second\\squared}";
        QTest::newRow("whole numbers") << 1234.5 << 56.2 << "J/(mol K)"
                                       << "1235 ± 56 J/(mol K)"
                                       << "1235(56) J/(mol K)"
                                       << "\\qty{1235(56)}{\\joule\\per\\mole\\per\\kelvin}";
        QTest::newRow("rounded up a place") << 2.0 << 0.996 << ""
                                            << "2.0 ± 1.0"
                                            << "2.0(10)"
                                            << "\\num{2.0(10)}";
        // The plain and concise forms use the sign U+2212; siunitx gets an ASCII hyphen.
        QTest::newRow("negative") << -3.14159 << 0.0021 << "rad"
                                  << "−3.1416 ± 0.0021 rad"
                                  << "−3.1416(21) rad"
                                  << "\\qty{-3.1416(21)}{\\radian}";
        // In the concise form the bracket holds the uncertainty at the value's last place, so it
        // shows as 1400 in full here.
        QTest::newRow("tens of units") << 99812.0 << 1400.0 << ""
                                       << "99800 ± 1400"
                                       << "99800(1400)"
                                       << "\\num{99800(1400)}";
        // Very small values take a shared power of ten: the plus-minus form brackets both numbers,
        // and siunitx uses e-notation.
        QTest::newRow("small")
            << 6.6743e-11 << 1.5e-15 << "m^3/(kg s^2)"
            << "(6.67430 ± 0.00015) × 10⁻¹¹ m^3/(kg s^2)"
            << "6.67430(15) × 10⁻¹¹ m^3/(kg s^2)"
            << "\\qty{6.67430(15)e-11}{\\metre\\cubed\\per\\kilo\\gram\\per\\second\\squared}";
        QTest::newRow("large") << 2.5e7 << 3.2e5 << ""
                               << "(2.500 ± 0.032) × 10⁷"
                               << "2.500(32) × 10⁷"
                               << "\\num{2.500(32)e7}";
        // A unit siunitx does not name is passed into \qty as written; with an empty unit, \num is
        // used instead.
        QTest::newRow("a unit siunitx does not name") << 0.5 << 0.03 << "mph"
                                                      << "0.500 ± 0.030 mph"
                                                      << "0.500(30) mph"
                                                      << "\\qty{0.500(30)}{mph}";
        QTest::newRow("superscripts") << 22.41 << 0.13 << "m³/mol"
                                      << "22.41 ± 0.13 m³/mol"
                                      << "22.41(13) m³/mol"
                                      << "\\qty{22.41(13)}{\\metre\\cubed\\per\\mole}";
        QTest::newRow("micro, ohm, hour")
            << 3.0 << 0.25 << "µA kΩ/h"
            << "3.00 ± 0.25 µA kΩ/h"
            << "3.00(25) µA kΩ/h"
            << "\\qty{3.00(25)}{\\micro\\ampere\\kilo\\ohm\\per\\hour}";
        QTest::newRow("degrees Celsius") << 20.0 << 0.5 << "degC"
                                         << "20.00 ± 0.50 degC"
                                         << "20.00(50) degC"
                                         << "\\qty{20.00(50)}{\\degreeCelsius}";
    }
    void showsTheValueWithItsUncertainty()
    {
        QFETCH(double, value);
        QFETCH(double, uncertainty);
        QFETCH(QString, unit);
        QFETCH(QString, plusMinus);
        QFETCH(QString, concise);
        QFETCH(QString, siunitx);
        QCOMPARE(plusMinusText(value, uncertainty, unit), plusMinus);
        QCOMPARE(conciseText(value, uncertainty, unit), concise);
        QCOMPARE(siunitxText(value, uncertainty, unit), siunitx);
        // What is shown reads back as the value and uncertainty it shows.
        const TypedUncertainty back =
            readUncertainText(concise.contains(u'×') ? plusMinus : concise);
        // given() checks only that an uncertainty was found, not its size.
        QVERIFY(back.given());
    }

    // The table's uncertainties are CODATA's, and exact constants have none.
    void theConstantsCarryTheirPublishedUncertainty()
    {
        // CODATA_TABLE is the path of the table file, supplied as a macro outside this file.
        QFile file(QStringLiteral(CODATA_TABLE));
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        int compared = 0;
        for (const QByteArray &raw : file.readAll().split('\n')) {
            const QString line = QString::fromUtf8(raw);
            // Columns are split at runs of two or more spaces, so single spaces inside a column
            // are kept.
            const QStringList columns = line.split(QRegularExpression(QStringLiteral("\\s{2,}")));
            // Skips comment lines, lines starting with '-', and lines with fewer than three
            // columns.
            if (line.startsWith(u'#') || line.startsWith(u'-') || columns.size() < 3)
                continue;
            const auto c =
                std::find_if(constants().cbegin(), constants().cend(), [&](const Constant &k) {
                    return std::abs(k.value) > 0 && QString(columns.at(1))
                                                            .remove(u' ')
                                                            .remove(QStringLiteral("..."))
                                                            .toDouble() == k.value;
                });
            if (c == constants().cend())
                continue; // values made from others, compared by the table's own test
            if (columns.at(2) == QStringLiteral("(exact)")) {
                QCOMPARE(c->uncertainty, 0.0);
            } else {
                // Spaces inside the published uncertainty are removed before parsing.
                const double published = QString(columns.at(2)).remove(u' ').toDouble();
                QVERIFY2(close(c->uncertainty, published, 1e-12), qPrintable(c->name));
            }
            ++compared;
        }
        // Guards against a table that matches almost nothing, where the loop would check nothing
        // and still pass.
        QVERIFY(compared >= 50);
        // The exact flag must agree with a zero uncertainty for every constant, including those
        // the table did not match.
        for (const Constant &c : constants())
            QCOMPARE(c.exact, c.uncertainty == 0);
    }
};

// Runs the tests with a non-GUI application, as none of them needs widgets.
QTEST_GUILESS_MAIN(TestUncertainty)
#include "test_uncertainty.moc"
