// Solve without its window: the equation reader, the variable definitions, values with units,
// dimension checking and the root search, on equations as people type them.
#include "solve/definitions.h"
#include "solve/equation.h"
#include "solve/number_text.h"
#include "solve/quantity.h"
#include "solve/solve_error.h"
#include "solve/solver.h"
#include "solve/unit_aliases.h"
#include "solve/units.h"

#include <QScopeGuard>

#include <QTest>

#include <clocale>
#include <cmath>
#include <string>

using namespace solve;

namespace {

// Default relative tolerance for close().
constexpr double RelativeTolerance = 1e-9;

bool close(double actual, double expected, double tolerance = RelativeTolerance)
{
    // The 1e-300 floor stops the bound from collapsing to zero, but in practice it demands an
    // exact 0 when 0 is expected. findsEveryRoot accepts that case separately.
    return std::abs(actual - expected) <= tolerance * std::max(std::abs(expected), 1e-300);
}

// "m=2 kg" rows into the window's value boxes.
QHash<QString, QString> boxes(const QStringList &values)
{
    // Splits each "name=value" at the first '=' and trims both parts. "v=" gives an empty box,
    // which is how a test leaves a row to be solved.
    QHash<QString, QString> texts;
    for (const QString &v : values) {
        const qsizetype eq = v.indexOf(u'=');
        texts.insert(v.left(eq).trimmed(), v.mid(eq + 1).trimmed());
    }
    return texts;
}

// SI values with 17 digits, for failure messages.
QString describe(const QList<Quantity> &values)
{
    QStringList texts;
    for (const Quantity &q : values)
        texts << QString::number(q.si, 'g', 17);
    return texts.join(QStringLiteral(", "));
}

// The message a failing solve gives, or "" when it succeeds.
QString failure(const QString &equation, const QString &variables, const SolveRequest &request)
{
    // Building the Solver is inside the try too, so errors in reading the equation are returned as
    // messages like those from solving.
    try {
        Solver(equation, variables).solve(request);
    } catch (const SolveError &e) {
        return e.message();
    }
    return QString();
}

} // namespace

class TestSolve : public QObject
{
    Q_OBJECT

private slots:
    // The messages below are those of a decimal point, whatever the environment says.
    void initTestCase() { std::setlocale(LC_NUMERIC, "C"); }

    // Real equations as people type them, with a consistent set of values worked out by hand:
    // each variable in turn is left empty and must come back.
    void solvesEachVariableInTurn_data()
    {
        QTest::addColumn<QString>("equation");
        QTest::addColumn<QString>("variables");
        QTest::addColumn<QStringList>("values");

        // No definitions, so units come only from the typed values.
        const QString none;
        // Mechanics
        QTest::newRow("kinetic energy") << "E = 0.5 * m * v^2"
                                        << "E = energy: J\r\nm = mass: kg\r\nv = speed: m/s"
                                        << QStringList{"E=9 J", "m=2 kg", "v=3 m/s"};
        // Bare numbers read in the definition units: 0.009 kJ = 9 J, 2000 g = 2 kg and 10.8 km/h =
        // 3 m/s, so ½·2·3² = 9 J still holds. The three lines also try "(kJ)", "in g" and ": km/h"
        // forms.
        QTest::newRow("kinetic energy, bare numbers in the defined units")
            << "E = ½ m v²"
            << "E = energy (kJ)\r\nm = mass in g\r\nv = speed: km/h"
            << QStringList{"E=0.009", "m=2000", "v=10.8"};
        QTest::newRow("Newton's second law")
            << "F = m a" << none << QStringList{"F=6 N", "m=3 kg", "a=2 m/s^2"};
        // 2 + 3·4 = 14 m/s.
        QTest::newRow("velocity") << "v = u + a t" << none
                                  << QStringList{"v=14 m/s", "u=2 m/s", "a=3 m/s²", "t=4 s"};
        // 2·4 + ½·3·4² = 8 + 24 = 32 m.
        QTest::newRow("displacement")
            << "s = u t + ½ a t²" << none << QStringList{"s=32 m", "u=2 m/s", "t=4 s", "a=3 m/s²"};
        // 14² = 196 = 2² + 2·3·32. Solving for v or u also gives a negative root; found accepts
        // any match.
        QTest::newRow("speed squared") << "v² = u² + 2 a s" << none
                                       << QStringList{"v=14 m/s", "u=2 m/s", "a=3 m/s^2", "s=32 m"};
        QTest::newRow("momentum") << "p = m v" << none
                                  << QStringList{"p=6 kg m/s", "m=2 kg", "v=3 m/s"};
        // 2000 g is 2 kg, so 6²/(2·2) = 9 J; "kg·m/s" uses a middle dot.
        QTest::newRow("kinetic energy from momentum")
            << "KE = p^2/(2 m)" << none << QStringList{"KE=9 J", "p=6 kg·m/s", "m=2000 g"};
        // 10·2·cos(60°) = 10 J. Solving for a must give back 60° in radians.
        QTest::newRow("work, angle in degrees")
            << "W = F d cos(a)" << none << QStringList{"W=10 J", "F=10 N", "d=2 m", "a=60 deg"};
        // m2 = 1 t (1000 kg) and r in km, both converted before F is checked.
        QTest::newRow("gravitation") << "F = G·m1·m2/r²" << none
                                     << QStringList{"F=9819.53203281596 N", "G=6.674e-11 N m²/kg²",
                                                    "m1=5.972e24 kg", "m2=1 t", "r=6371 km"};
        // 2π·√(1/9.81) ≈ 2.00607 s, with L = 100 cm = 1 m.
        QTest::newRow("pendulum") << "T = 2 pi sqrt(L/g)" << none
                                  << QStringList{"T=2.0060666807106475 s", "L=100 cm",
                                                 "g=9.81 m/s^2"};
        // 200 N/m · 0.05 m = 10 N.
        QTest::newRow("spring") << "F = k x" << none
                                << QStringList{"F=10 N", "k=200 N/m", "x=5 cm"};
        // 60 mph for half an hour is 30 miles.
        QTest::newRow("distance, miles an hour")
            << "d = v t" << none << QStringList{"d=30 mi", "v=60 mph", "t=30 min"};
        QTest::newRow("average speed")
            << "v = d / t" << none << QStringList{"v=50 km/h", "d=100 km", "t=2 h"};
        // 100 N over 2 cm² (2e-4 m²) is 5e5 Pa = 500 kPa.
        QTest::newRow("pressure") << "P = F / A" << none
                                  << QStringList{"P=500 kPa", "F=100 N", "A=2 cm²"};
        // 2 kg in 0.5 L is 4 kg/L, the same as 4 g/cm³.
        QTest::newRow("density") << "rho = m / V"
                                 << "rho = density: kg/m^3"
                                 << QStringList{"rho=4 g/cm³", "m=2 kg", "V=0.5 L"};
        // 1 g times c² ≈ 8.98755e13 J.
        QTest::newRow("mass-energy")
            << "E = m c^2" << none
            << QStringList{"E=89875517873681.77 J", "m=1 g", "c=299792458 m/s"};
        // 6.62607015e-34 · 5e14 ≈ 3.313e-19 J.
        QTest::newRow("photon energy")
            << "E = h f" << none
            << QStringList{"E=3.313035075e-19 J", "h=6.62607015e-34 J s", "f=5e14 Hz"};
        // c is given bare, in its defined J/(kg K): 2·4186·10 = 83720 J = 83.72 kJ.
        QTest::newRow("heat") << "Q = m c dT"
                              << "c = specific heat: J/(kg K)"
                              << QStringList{"Q=83.72 kJ", "m=2 kg", "c=4186", "dT=10 K"};
        // Electricity
        QTest::newRow("Ohm's law") << "V = I * R"
                                   << "V = voltage: V\r\nI = current: A\r\nR = resistance: ohm"
                                   << QStringList{"V=10", "I=2", "R=5"};
        // 2000 mA is 2 A: 12·2 = 24 W.
        QTest::newRow("power") << "P = V I" << none << QStringList{"P=24 W", "V=12 V", "I=2000 mA"};
        // 2²·3 = 12 W.
        QTest::newRow("power in a resistor")
            << "P = I² R" << none << QStringList{"P=12 W", "I=2 A", "R=3 ohm"};
        // 2 µF · 5 V = 10 µC, with µ typed as the micro sign.
        QTest::newRow("charge") << "Q = C V" << none << QStringList{"Q=10 µC", "C=2 µF", "V=5 V"};
        // LC = 1e-3·1e-6 = 1e-9 and √(1e-9) ≈ 3.162e-5, so f ≈ 5032.9 Hz. "uF" is the ASCII
        // spelling.
        QTest::newRow("resonance") << "f = 1/(2 pi sqrt(L C))" << none
                                   << QStringList{"f=5032.921210448703 Hz", "L=1 mH", "C=1 uF"};
        // 0.22 kohm is 220 ohm: 100 + 220 = 320.
        QTest::newRow("resistors in series")
            << "R = R1 + R2" << none << QStringList{"R=320 ohm", "R1=100 ohm", "R2=0.22 kohm"};
        // 1/3 + 1/6 = 1/2, so R = 2 ohm.
        QTest::newRow("resistors in parallel")
            << "1/R = 1/R1 + 1/R2" << none << QStringList{"R=2 ohm", "R1=3 ohm", "R2=6 ohm"};
        // Gases
        QTest::newRow("ideal gas")
            << "p·V = n·R·T"
            << "p = pressure: kPa\r\nR = gas constant: J/(mol K)"
            << QStringList{"p=100", "V=0.024942 m^3", "n=1 mol", "R=8.314", "T=300 K"};
        // T is defined in degC, so the bare 26.85 means 300 K. Then p = 8.314·300/0.024942 ≈
        // 100000 Pa.
        QTest::newRow("ideal gas, degrees Celsius")
            << "p V = n R T"
            << "T = temperature in degC"
            << QStringList{"p=100 kPa", "V=0.024942 m³", "n=1 mol", "R=8.314 J/(mol K)", "T=26.85"};
        // 100·2/300 = 200·2/600.
        QTest::newRow("combined gas law")
            << "p1 V1 / T1 = p2 V2 / T2" << none
            << QStringList{"p1=100 kPa", "V1=2 L", "T1=300 K", "p2=200 kPa", "V2=2 L", "T2=600 K"};
        // 1e22 · 1.380649e-23 · 300 / 1e-3 m³ ≈ 41419.47 Pa.
        QTest::newRow("molecules")
            << "p V = N k T" << none
            << QStringList{"p=41419.47 Pa", "V=1 L", "N=1e22", "k=1.380649e-23 J/K", "T=300 K"};
        // 36 g over 18 g/mol is 2 mol.
        QTest::newRow("moles") << "n = m / M" << none
                               << QStringList{"n=2 mol", "m=36 g", "M=18 g/mol"};
        // Geometry
        QTest::newRow("circle area")
            << "A = pi r²" << none << QStringList{"A=12.566370614359172 m²", "r=2 m"};
        QTest::newRow("circumference")
            << "C = 2 pi r" << none << QStringList{"C=9.42477796076938 m", "r=1.5 m"};
        // 4/3·π·27 = 36π ≈ 113.097 m³.
        QTest::newRow("sphere volume")
            << "V = 4/3 pi r³" << none << QStringList{"V=113.09733552923254 m³", "r=3 m"};
        // 400 cm is 4 m, so 3·4 = 12 m².
        QTest::newRow("rectangle")
            << "A = l w" << none << QStringList{"A=12 m²", "l=3 m", "w=400 cm"};
        QTest::newRow("triangle") << "A = ½ b h" << none
                                  << QStringList{"A=12 cm²", "b=6 cm", "h=4 cm"};
        QTest::newRow("Pythagoras")
            << "c² = a² + b²" << none << QStringList{"c=5 m", "a=3 m", "b=4 m"};
        // The equation's roots with a = 1, b = −5, c = 6 are 2 and 3. Solving for a, b or c must
        // use the ± reading that gives x = 3.
        QTest::newRow("quadratic formula") << "x = (-b ± sqrt(b² - 4a c))/(2a)" << none
                                           << QStringList{"x=3", "a=1", "b=-5", "c=6"};
        // Finance
        QTest::newRow("compound interest")
            << "A = P(1 + r/n)^(n t)" << none
            << QStringList{"A=1647.00949769028", "P=1000", "r=0.05", "n=12", "t=10"};
        QTest::newRow("continuous interest")
            << "A = P e^(r t)" << none
            << QStringList{"A=1648.7212707001281", "P=1000", "r=0.05", "t=10"};
        // i is in %, so the bare 5 means 0.05: 1000·1.05^10 ≈ 1628.89.
        QTest::newRow("future value, rate in percent")
            << "FV = PV (1 + i)^n"
            << "i = interest rate: %"
            << QStringList{"FV=1628.894626777442", "PV=1000", "i=5", "n=10"};
        QTest::newRow("simple interest")
            << "I = P r t" << none << QStringList{"I=150", "P=1000", "r=0.05", "t=3"};
    }
    // Leaves each row empty in turn and expects its given value back.
    void solvesEachVariableInTurn()
    {
        QFETCH(QString, equation);
        QFETCH(QString, variables);
        QFETCH(QStringList, values);
        const Solver solver(equation, variables);
        const QHash<QString, QString> given = boxes(values);
        // Every variable of the equation must have a value in the data row, or a test would leave
        // two empty.
        QCOMPARE(solver.equation().variables().size(), given.size());

        for (const VariableRow &row : solver.rows()) {
            // The expected value is the given text read in the row's own unit, so bare numbers use
            // the definition's unit.
            const double expected =
                readQuantity(given.value(row.name), Units::shared(), row.unit).si;
            SolveRequest request;
            request.values = given;
            // clear() leaves that row's box empty, which marks it as the one to solve.
            request.values[row.name].clear();
            Solution solution;
            try {
                solution = solver.solve(request);
            } catch (const SolveError &e) {
                QFAIL(qPrintable(row.name + QStringLiteral(": ") + e.message()));
            }
            QCOMPARE(solution.variable, row.name);
            // any_of, because solving can return several roots (±v, for example) and only one has
            // to match.
            const bool found =
                std::any_of(solution.values.cbegin(), solution.values.cend(),
                            [&](const Quantity &q) { return close(q.si, expected); });
            QVERIFY2(found, qPrintable(QStringLiteral("%1: expected %2, got %3")
                                           .arg(row.name)
                                           .arg(expected, 0, 'g', 17)
                                           .arg(describe(solution.values))));
        }
    }

    // Every root, and only roots: both signs, touching roots, poles that are not roots.
    void findsEveryRoot_data()
    {
        QTest::addColumn<QString>("equation");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("unknown");
        QTest::addColumn<QList<double>>("roots");

        // Both roots are listed, 3 first.
        QTest::newRow("both roots of v² = 9")
            << "v^2 = 9" << QStringList() << "v" << QList<double>{3, -3};
        QTest::newRow("x + cos x = 2")
            << "x + cos(x) = 2" << QStringList() << "x" << QList<double>{2.9882689255904973};
        // All three roots of x³ − x come back, in the order shown.
        QTest::newRow("three roots") << "x³ = x" << QStringList() << "x" << QList<double>{0, 1, -1};
        // The only root is exactly 0, which close() alone cannot accept (see below).
        QTest::newRow("root at zero") << "x^2 = 0" << QStringList() << "x" << QList<double>{0};
        // (x − 3)² touches zero without changing sign, so the root has to be found without a
        // crossing.
        QTest::newRow("touching root")
            << "x^2 - 6x + 9 = 0" << QStringList() << "x" << QList<double>{3};
        // 1/(x − 2) = 1 gives x = 3. The sign change across the pole at x = 2 must not be reported
        // as a root.
        QTest::newRow("a pole is not a root")
            << "y = 1/(x - 2)" << QStringList{"y=1"} << "x" << QList<double>{3};
        // An empty list marks the periodic case: the test then checks that each root found
        // satisfies tan = 1.
        QTest::newRow("tan has poles") << "tan(x) = 1" << QStringList() << "x" << QList<double>{};
        QTest::newRow("exponential") << "2^x = 8" << QStringList() << "x" << QList<double>{3};
        QTest::newRow("logarithm") << "ln(x) = 1" << QStringList() << "x" << QList<double>{M_E};
        // 1e-30 / 2 = 5e-31, so the search must work far from unit scale.
        QTest::newRow("tiny scale")
            << "E = h f" << QStringList{"E=1e-30", "f=2"} << "h" << QList<double>{5e-31};
        QTest::newRow("huge scale")
            << "E = h f" << QStringList{"E=1e30", "f=2"} << "h" << QList<double>{5e29};
        // The − reading gives (5 − 1)/2 = 2 and the + reading gives (5 + 1)/2 = 3; 2 is listed
        // first.
        QTest::newRow("quadratic formula, both signs")
            << "x = (-b ± sqrt(b^2 - 4a c))/(2a)" << QStringList{"a=1", "b=-5", "c=6"} << "x"
            << QList<double>{2, 3};
    }
    void findsEveryRoot()
    {
        QFETCH(QString, equation);
        QFETCH(QStringList, values);
        QFETCH(QString, unknown);
        QFETCH(QList<double>, roots);
        // No definitions, so every variable is a plain number unless a value carries a unit.
        const Solver solver(equation, QString());
        SolveRequest request;
        request.values = boxes(values);
        const Solution solution = solver.solve(request);
        QCOMPARE(solution.variable, unknown);
        if (roots.isEmpty()) { // periodic: many roots, each one a root
            // More than two roots for tan(x) = 1, and each must satisfy it to 1e-9.
            QVERIFY(solution.values.size() > 2);
            for (const Quantity &q : solution.values)
                QVERIFY(std::abs(std::tan(q.si) - 1) < 1e-9);
            return;
        }
        // The count must match exactly, so a pole or a duplicate reported as a root fails.
        QCOMPARE(solution.values.size(), roots.size());
        for (qsizetype i = 0; i < roots.size(); ++i) {
            // A touching root is found by minimisation, to half the digits of a crossing.
            const double tolerance =
                QTest::currentDataTag() == QByteArray("touching root") ? 1e-7 : RelativeTolerance;
            // The second test covers expected roots of exactly 0, where close() would need an
            // exact 0 anyway.
            QVERIFY2(close(solution.values[i].si, roots[i], tolerance) ||
                         (roots[i] == 0 && solution.values[i].si == 0),
                     qPrintable(describe(solution.values)));
        }
    }

    // What a user reads: the answer in its row's unit, every typed value read in its row's terms.
    void answersInTheRowsUnits_data()
    {
        QTest::addColumn<QString>("equation");
        QTest::addColumn<QString>("variables");
        QTest::addColumn<QStringList>("values"); // the one left empty is solved for
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("checked");

        // Heat definitions shared by the temperature-change rows below.
        const QString heat = QStringLiteral("Q = heat: J\r\nm = mass: kg\r\n"
                                            "c = specific heat: J/(kg K)\r\ndT = temp. change: K");
        // A unit after a colon is all of it, brackets included.
        QTest::newRow("gas constant per mole kelvin")
            << "p V = n R T"
            << "p = pressure: Pa\r\nV = volume: m^3\r\nn = amount: mol\r\n"
               "R = gas constant: J/(mol K)\r\nT = temperature: K"
            << QStringList{"p=", "V=0.024942", "n=1", "R=8.314", "T=300"} << "p = 100000 Pa"
            << true;
        // c in kJ/(kg K) and Q in kJ: 2·4.186·15 = 125.58 kJ.
        QTest::newRow("kilojoules per kilogram kelvin")
            << "Q = m c dT"
            << "Q = heat: kJ\r\nc = specific heat: kJ/(kg K)\r\ndT = temperature rise: K"
            << QStringList{"Q=", "m=2 kg", "c=4.186", "dT=15"} << "Q = 125.58 kJ" << true;
        // Temperatures: absolute where a level is meant, differences where a change is.
        QTest::newRow("gas at 25 degC is at 298.15 K")
            << "p V = n R T"
            << "p = pressure: Pa\r\nV = volume: m^3\r\nn = amount: mol\r\n"
               "R = gas constant: J/(mol K)\r\nT = temperature: K"
            << QStringList{"p=", "V=1", "n=1", "R=8.314", "T=25 degC"} << "p = 2478.8191 Pa"
            << true;
        // dT is a change ("temp. change"), so 15 degC means 15 K, not 288.15 K: 2·4186·15 = 125580
        // J.
        QTest::newRow("a change of 15 degC is 15 K")
            << "Q = m c dT" << heat << QStringList{"Q=", "m=2", "c=4186", "dT=15 degC"}
            << "Q = 125580 J" << true;
        // A change of 9 °F is 9·5/9 = 5 K: 2·4186·5 = 41860 J.
        QTest::newRow("a change of 9 degF is 5 K")
            << "Q = m c dT" << heat << QStringList{"Q=", "m=2", "c=4186", "dT=9 °F"}
            << "Q = 41860 J" << true;
        // ℃ is the single-character Celsius sign.
        QTest::newRow("a change in ℃")
            << "Q = m c dT" << heat << QStringList{"Q=", "m=2", "c=4186", "dT=15 ℃"}
            << "Q = 125580 J" << true;
        // 125580/(2·4186) = 15. The row is a rise in degC, so 15 K is shown as 15 degC, with no
        // 273.15 added.
        QTest::newRow("a rise solved is shown without the zero point")
            << "Q = m c dT"
            << "Q = heat: J\r\nm = mass: kg\r\nc = specific heat: J/(kg K)\r\n"
               "dT = temperature rise: degC"
            << QStringList{"Q=125580", "m=2", "c=4186", "dT="} << "dT = 15 degC" << true;
        // No definition for ΔT: the Δ in the name alone makes it a change.
        QTest::newRow("a name starting with Δ is a change")
            << "Q = m c ΔT"
            << "c = specific heat: J/(kg K)" << QStringList{"Q=", "m=2 kg", "c=4186", "ΔT=15 degC"}
            << "Q = 125580 J" << true;
        // T1 is a level: bare 20 degC is 293.15 K. dT is a change: 10 K. The sum, 303.15 K, is
        // shown as 30 degC.
        QTest::newRow("20 degC and a rise of 10 degC")
            << "T2 = T1 + dT"
            << "T2 = end temperature: degC\r\nT1 = start temperature: degC\r\n"
               "dT = temperature rise: degC"
            << QStringList{"T2=", "T1=20", "dT=10 degC"} << "T2 = 30 degC" << true;
        // 86 °F is 30 °C, so the start is 30 − 10 = 20 degC. The bare 10 is a rise in degC.
        QTest::newRow("the start from the end and the rise")
            << "T2 = T1 + dT"
            << "T2 = end temperature: degC\r\nT1 = start temperature: degC\r\n"
               "dT = temperature rise: degC"
            << QStringList{"T2=86 degF", "T1=", "dT=10"} << "T1 = 20 degC" << true;
        // Turns: a cycle each in a frequency, 2π rad each in an angular speed.
        QTest::newRow("60 rpm is 1 Hz") << "T = 1/f"
                                        << "T = period: s\r\nf = frequency: Hz"
                                        << QStringList{"T=", "f=60 rpm"} << "T = 1 s" << true;
        // f has no unit, yet "RPM" in capitals reads as a frequency: 1 Hz, so T = 1 s.
        QTest::newRow("60 RPM in a row of no unit is a frequency")
            << "T = 1/f"
            << "T = period: s" << QStringList{"T=", "f=60 RPM"} << "T = 1 s" << true;
        // 2 cycles per second is 2 Hz, so T = 0.5 s.
        QTest::newRow("cycles per second")
            << "T = 1/f"
            << "T = period: s\r\nf = frequency: Hz" << QStringList{"T=", "f=2 cycles/s"}
            << "T = 0.5 s" << true;
        // 120 revolutions per minute is 2 Hz.
        QTest::newRow("revolutions per minute written out")
            << "T = 1/f"
            << "T = period: s\r\nf = frequency: Hz" << QStringList{"T=", "f=120 rev/min"}
            << "T = 0.5 s" << true;
        // For an angular speed, 60 rpm is 2π rad/s, so v = 2π·1 ≈ 6.283 m/s.
        QTest::newRow("60 rpm is 6.283 rad/s")
            << "v = omega r"
            << "v = speed: m/s\r\nomega = angular speed: rad/s\r\nr = radius: m"
            << QStringList{"v=", "omega=60 rpm", "r=1"} << "v = 6.283185307 m/s" << true;
        // The reverse: 2π rad/s, solved in an rpm row, shows as 60 rpm.
        QTest::newRow("an angular speed solved in rpm")
            << "v = omega r"
            << "v = speed: m/s\r\nomega = angular speed: rpm\r\nr = radius: m"
            << QStringList{"v=6.283185307179586", "omega=", "r=1"} << "omega = 60 rpm" << true;
        // 2π rad/s read in a frequency row is 1 Hz.
        QTest::newRow("a frequency from rad/s")
            << "T = 1/f"
            << "T = period: s\r\nf = frequency: Hz"
            << QStringList{"T=", "f=6.283185307179586 rad/s"} << "T = 1 s" << true;
        // Spellings read as meant, none as something else.
        QTest::newRow("kph is km/h, not kilophot")
            << "d = v t"
            << "d = distance: km\r\nv = speed: km/h\r\nt = time: h"
            << QStringList{"d=", "v=200 kph", "t=1"} << "d = 200 km" << true;
        // 2000 mAh at 500 mA lasts 4 h, shown as 240 min.
        QTest::newRow("a charge in mAh over a current in mA")
            << "t = Q / I"
            << "t = time: min\r\nQ = charge: mAh\r\nI = current: mA"
            << QStringList{"t=", "Q=2000 mAh", "I=500 mA"} << "t = 240 min" << true;
        // A light year divided by c is a year of 365.25 days.
        QTest::newRow("a light year at the speed of light")
            << "d = v t"
            << "d = distance: m\r\nv = speed: m/s\r\nt = time: d"
            << QStringList{"d=1 light year", "v=299792458", "t="} << "t = 365.25 d" << true;
        // 10 kn = 10·1852/3600 ≈ 5.1444 m/s, over 1 s. The v row is in fps, but the typed knots
        // are converted.
        QTest::newRow("knots, feet a second")
            << "d = v t"
            << "d = distance: m\r\nv = speed: fps\r\nt = time: s"
            << QStringList{"d=", "v=10 kn", "t=1"} << "d = 5.144444444 m" << true;
        // 4.184 J is one thermochemical calorie.
        QTest::newRow("a calorie is thermochemical")
            << "E = P t"
            << "E = energy: cal\r\nP = power: W\r\nt = time: s"
            << QStringList{"E=", "P=4.184", "t=1"} << "E = 1 cal" << true;
        // cal_IT is 4.1868 J, so at 1 W it takes 4.1868 s.
        QTest::newRow("the steam tables' calorie")
            << "E = P t"
            << "E = energy: J\r\nP = power: W\r\nt = time: s"
            << QStringList{"E=1 cal_IT", "P=1", "t="} << "t = 4.1868 s" << true;
        // 1 eV over 1 V gives the elementary charge in coulombs.
        QTest::newRow("an electronvolt of the 2019 SI")
            << "E = q V"
            << "E = energy: J\r\nq = charge: C\r\nV = voltage: V"
            << QStringList{"E=1 eV", "q=", "V=1"} << "q = 1.602176634e-19 C" << true;
        // 760 torr is one atmosphere, 101325 Pa, on 1 m².
        QTest::newRow("torr is 1/760 atm")
            << "p = F / A"
            << "p = pressure: Pa\r\nF = force: N\r\nA = area: m^2"
            << QStringList{"p=760 torr", "F=", "A=1"} << "F = 101325 N" << true;
        QTest::newRow("a decimal point")
            << "V = I R"
            << "V = voltage: V\r\nI = current: A\r\nR = resistance: ohm"
            << QStringList{"V=", "I=1.5", "R=2"} << "V = 3 V" << true;
        // Units that now fit where they once only worked as labels.
        QTest::newRow("compound interest, per year and years")
            << "A = P(1 + r/n)^(n t)"
            << "A = amount\r\nP = principal\r\nr = rate: 1/yr\r\nn = periods/year: 1/yr\r\n"
               "t = time: yr"
            << QStringList{"A=", "P=1000", "r=0.05", "n=12", "t=120 months"} << "A = 1647.009498"
            << true;
        // Definitions that do not fit: the numbers as typed, marked.
        QTest::newRow("metres plus seconds as defined")
            << "s = d + t"
            << "d = distance: m\r\nt = time: s" << QStringList{"s=", "d=5", "t=3"} << "s = 8"
            << false;
    }
    // Solves the row left empty and checks the shown text, whether units were checked, and the
    // unit choices offered.
    void answersInTheRowsUnits()
    {
        QFETCH(QString, equation);
        QFETCH(QString, variables);
        QFETCH(QStringList, values);
        QFETCH(QString, shown);
        QFETCH(bool, checked);
        const Solver solver(equation, variables);
        Solution solution;
        try {
            // The fields are values, target, low, high and guess; all but the values are empty
            // here.
            solution = solver.solve(SolveRequest{boxes(values), {}, {}, {}, {}});
        } catch (const SolveError &e) {
            QFAIL(qPrintable(e.message()));
        }
        QCOMPARE(solution.text(), shown);
        QCOMPARE(solution.unitsChecked, checked);
        QCOMPARE(solver.unitsChecked(), checked);
        // A note appears exactly when units were not checked.
        QCOMPARE(solution.notes.isEmpty(), checked);
        // A difference is never offered with a zero point; a frequency not in rpm.
        for (const Unit &u : solution.unitChoices) {
            // True when the solved row's meaning or name marks it as a change rather than a level.
            const bool difference =
                solver.rows().size() > 0 &&
                std::any_of(solver.rows().cbegin(), solver.rows().cend(),
                            [&](const VariableRow &r) {
                                return r.name == solution.variable && r.difference;
                            });
            // A change must never be offered in a unit with an offset (such as degC as a level),
            // or a conversion would add the zero point.
            QVERIFY2(!difference || u.offset == 0, qPrintable(u.text));
            // All choices share the first one's radians flag, so per-cycle and per-radian units
            // are not offered together.
            QCOMPARE(u.radians, solution.unitChoices.front().radians);
        }
    }

    // Every spelling and corrected value of the table reads as its source gives it.
    void unitSpellingsReadAsTheirSource_data()
    {
        QTest::addColumn<QString>("spelling");
        QTest::addColumn<double>("si");
        // One row per entry of the spelling table, tagged by the spelling itself.
        for (const UnitSpelling &s : unitSpellings())
            QTest::newRow(s.spelling) << QString::fromUtf8(s.spelling) << s.si;
        // Prefixes and plurals follow the corrected units.
        QTest::newRow("MeV") << "MeV" << 1.602176634e-13;
        QTest::newRow("kDa") << "kDa" << 1.66053906892e-24;
        // mAh = 1e-3 A · 3600 s = 3.6 C.
        QTest::newRow("mAh") << "mAh" << 3.6;
        QTest::newRow("kcal") << "kcal" << 4184.0;
        QTest::newRow("kilocalories") << "kilocalories" << 4184.0;
        QTest::newRow("electronvolts") << "electronvolts" << 1.602176634e-19;
        // 101325/760 Pa per torr, then milli.
        QTest::newRow("mTorr") << "mTorr" << 101325.0 / 760 / 1000;
        QTest::newRow("light years") << "light years" << 9460730472580800.0;
        // 1e9 light years in metres.
        QTest::newRow("Gly") << "Gly" << 9460730472580800e9;
        QTest::newRow("mmHg is its own") << "mmHg" << 133.322387415;
        // kph must read as km/h, 1000/3600 m/s, not as a prefixed unit.
        QTest::newRow("kilophot stays out of kph") << "kph" << 1000.0 / 3600;
        QTest::newRow("horsepower") << "horsepower" << 745.69987158227022;
    }
    void unitSpellingsReadAsTheirSource()
    {
        QFETCH(QString, spelling);
        QFETCH(double, si);
        const Unit u = Units::shared().unit(spelling);
        // Scales must match to 1e-12 relative.
        QVERIFY2(close(u.scale, si, 1e-12), qPrintable(QString::number(u.scale, 'g', 17)));
    }

    void tellsChangesFromLevels_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("meaning");
        QTest::addColumn<bool>("difference");
        // "change" in the meaning marks dT as a difference.
        QTest::newRow("change") << "dT"
                                << "temp. change" << true;
        QTest::newRow("difference") << "x"
                                    << "Temperature difference" << true;
        QTest::newRow("rise") << "r"
                              << "rise" << true;
        QTest::newRow("drop") << "d"
                              << "pressure drop" << true;
        // Plural "increases" still counts.
        QTest::newRow("increase, plural") << "d"
                                          << "increases" << true;
        // An empty meaning: the Δ in the name decides.
        QTest::newRow("Greek capital delta") << "ΔT"
                                             << "" << true;
        QTest::newRow("a level") << "T"
                                 << "temperature" << false;
        // "diff" is not a marking word, and the leading d of dT alone does not make a change.
        QTest::newRow("a d alone is no change") << "dT"
                                                << "temp. diff" << false;
        // "rise" inside "price" does not count: only whole words match.
        QTest::newRow("a word inside another") << "p"
                                               << "price" << false;
        // "change" inside "exchange" does not count either.
        QTest::newRow("exchange rate") << "x"
                                       << "exchange rate" << false;
    }
    void tellsChangesFromLevels()
    {
        QFETCH(QString, name);
        QFETCH(QString, meaning);
        QFETCH(bool, difference);
        QCOMPARE(meansDifference(name, meaning), difference);
    }

    // Under a decimal comma (LC_NUMERIC alone is enough) the unit database still reads, and a
    // value may be typed with a comma or a point.
    void worksUnderADecimalCommaLocale_data()
    {
        QTest::addColumn<QByteArray>("locale");
        QTest::newRow("German") << QByteArray("de_DE.UTF-8");
        QTest::newRow("French") << QByteArray("fr_FR.UTF-8");
    }
    void worksUnderADecimalCommaLocale()
    {
        QFETCH(QByteArray, locale);
        // Copied into a std::string because the pointer setlocale returns may be overwritten by
        // the next setlocale call.
        const std::string before = std::setlocale(LC_NUMERIC, nullptr);
        // setlocale returns null when the locale is not installed; that fails the test rather than
        // skipping it.
        if (!std::setlocale(LC_NUMERIC, locale.constData()))
            QFAIL(qPrintable(QStringLiteral("the locale %1 is missing: scripts/deps.sh makes it")
                                 .arg(QString::fromLatin1(locale))));
        // Restores the earlier numeric locale on every exit path, including an early return from a
        // failing QCOMPARE.
        const auto restore = qScopeGuard([&] { std::setlocale(LC_NUMERIC, before.c_str()); });
        // Confirms the locale really uses a decimal comma before anything is tested under it.
        QCOMPARE(std::localeconv()->decimal_point, ",");
        // Built here instead of using Units::shared(), which may already have been read under the
        // "C" locale.
        const Units units; // read afresh under the locale
        QVERIFY(close(units.unit(QStringLiteral("ft")).scale, 0.3048));
        QVERIFY(close(units.unit(QStringLiteral("eV")).scale, 1.602176634e-19));
        const Solver solver(QStringLiteral("p V = n R T"),
                            QStringLiteral("p = pressure: kPa\r\nR = gas constant: J/(mol K)"),
                            units);
        // Both "0,024942" and "0.024942" must read as the same volume.
        for (const QString &v : {QStringLiteral("0,024942 m^3"), QStringLiteral("0.024942 m^3")}) {
            const Solution p = solver.solve(
                SolveRequest{boxes({"V=" + v, "n=1 mol", "R=8,314", "T=300 K"}), {}, {}, {}, {}});
            QCOMPARE(p.text(), QStringLiteral("p = 100 kPa"));
        }
        // Two commas cannot be read as one number.
        QCOMPARE(failure(QStringLiteral("V = I R"), QString(),
                         SolveRequest{boxes({"I=1,5,0", "R=2"}), {}, {}, {}, {}}),
                 QStringLiteral("I: '1,5,0' is not a number"));
        // Output still uses a point whatever the locale.
        QCOMPARE(formatNumber(1.5), QStringLiteral("1.5"));
    }

    void rangeAndGuessNarrowTheSearch_data()
    {
        QTest::addColumn<QString>("low");
        QTest::addColumn<QString>("high");
        QTest::addColumn<QString>("guess");
        QTest::addColumn<QList<double>>("roots");
        // The roots of (x − 1)(x − 3)(x + 2) are 1, 3 and −2, in that order when no hint is given.
        QTest::newRow("no hint") << ""
                                 << ""
                                 << "" << QList<double>{1, 3, -2};
        QTest::newRow("positive range") << "0"
                                        << "10"
                                        << "" << QList<double>{1, 3};
        // Bounds carry units and are read as lengths.
        QTest::newRow("narrow range") << "2.5 m"
                                      << "3.5 m"
                                      << "" << QList<double>{3};
        // 50 cm to 150 cm is 0.5 m to 1.5 m, so only 1 m remains.
        QTest::newRow("range in another unit") << "50 cm"
                                               << "150 cm"
                                               << "" << QList<double>{1};
        // Bounds given high first are read as the same range as 0 to 10.
        QTest::newRow("reversed range") << "10"
                                        << "0"
                                        << "" << QList<double>{1, 3};
        // A guess orders the roots, nearest first; it hides none.
        QTest::newRow("guess") << ""
                               << ""
                               << "-1" << QList<double>{-2, 1, 3};
        // From 2.4, 3 is 0.6 away and 1 is 1.4 away; −2 is outside the range.
        QTest::newRow("guess within a range") << "0"
                                              << "10"
                                              << "2.4" << QList<double>{3, 1};
    }
    void rangeAndGuessNarrowTheSearch()
    {
        QFETCH(QString, low);
        QFETCH(QString, high);
        QFETCH(QString, guess);
        QFETCH(QList<double>, roots);
        // (x - 1)(x - 3)(x + 2) = 0, x a length.
        const Solver solver(QStringLiteral("(x - a)(x - b)(x + c) = 0"),
                            QStringLiteral("x = position: m"));
        // Aggregate order: values, target, low, high, guess.
        SolveRequest request{boxes({"a=1 m", "b=3 m", "c=2 m"}), QString(), low, high, guess};
        const Solution solution = solver.solve(request);
        QCOMPARE(solution.values.size(), roots.size());
        for (qsizetype i = 0; i < roots.size(); ++i)
            QVERIFY2(close(solution.values[i].si, roots[i]), qPrintable(describe(solution.values)));
    }

    // A value left in the marked row is no known value: the solutions are the same with it or
    // without, it only puts the nearest first, and a note says so.
    void markedRowIsSolvedForAndItsValueOnlyOrders()
    {
        const Solver solver(QStringLiteral("E = 0.5 m v^2"), QString());
        // v is both marked and empty, so it is solved with no box value to use.
        const SolveRequest empty{boxes({"E=9 J", "m=2 kg", "v="}), QStringLiteral("v"), {}, {}, {}};
        const Solution plain = solver.solve(empty);
        // Without a guess the positive root is listed first; the minus is U+2212.
        QCOMPARE(plain.text(), QStringLiteral("v = 3 m/s or v = −3 m/s"));
        QCOMPARE(plain.notes, QStringList());

        SolveRequest filled = empty;
        // −1 m/s in the marked row's box is nearer −3, which moves −3 to the top.
        filled.values[QStringLiteral("v")] = QStringLiteral("-1 m/s");
        const Solution guessed = solver.solve(filled);
        QCOMPARE(guessed.text(), QStringLiteral("v = −3 m/s or v = 3 m/s"));
        QCOMPARE(guessed.notes, QStringList{"the value in v's box was used only as a first guess: "
                                            "the nearest solution is listed first"});

        // With a guess of its own, or a value that cannot be read, the box is not used at all.
        filled.guess = QStringLiteral("2");
        // With a guess of its own set, the box value plays no part, and the note says so.
        QCOMPARE(solver.solve(filled).notes,
                 QStringList{"the value in v's box was not used: v is solved for"});
        filled.guess.clear();
        // An unreadable box value is ignored rather than reported as an error; the roots and order
        // are the same as with none.
        filled.values[QStringLiteral("v")] = QStringLiteral("fast");
        const Solution unread = solver.solve(filled);
        QCOMPARE(unread.text(), plain.text());
        QCOMPARE(unread.notes, QStringList{"the value in v's box was not used: v is solved for"});
    }

    // The definitions' order, then the variables no line defines in the equation's order.
    void rowsFollowTheDefinitions()
    {
        // "remark" has no definition form and is skipped. x is defined but not in the equation, so
        // it gets no row. p and V, left undefined, follow in the order they appear in the
        // equation.
        const Solver solver(QStringLiteral("p V = n R T"),
                            QStringLiteral("T = temperature: K\r\nremark\r\nx = unused: m\r\n"
                                           "R = gas constant: J/(mol K)\r\nn = amount: mol"));
        QStringList names;
        for (const VariableRow &row : solver.rows())
            names << row.name;
        QCOMPARE(names, (QStringList{"T", "R", "n", "p", "V"}));
        // T, R and n come first, in definition order, so row 1 is R with its bracketed unit.
        QCOMPARE(solver.rows()[1].unitText, QStringLiteral("J/(mol K)"));
        QVERIFY(solver.unitsChecked());
    }

    // What the window shows: roots in the definition's unit, positive first, the selector.
    void showsResultsInTheDefinedUnit()
    {
        // "kilograms" is a spelled-out unit, and v's unit is in parentheses.
        const Solver solver(
            QStringLiteral("E = 0.5 * m * v^2"),
            QStringLiteral("E = kinetic energy: J\r\nm = mass: kilograms\r\nv = speed (m/s)"));
        QCOMPARE(solver.rows().size(), 3);
        QCOMPARE(solver.rows()[2].name, QStringLiteral("v"));
        QCOMPARE(solver.rows()[2].meaning, QStringLiteral("speed"));
        QCOMPARE(solver.rows()[2].unitText, QStringLiteral("m/s"));

        // ½·2·v² = 9 gives v = ±3 m/s; the positive root is listed first.
        const Solution speed =
            solver.solve(SolveRequest{boxes({"E=9", "m=2", "v="}), {}, {}, {}, {}});
        QCOMPARE(speed.text(), QStringLiteral("v = 3 m/s or v = −3 m/s"));
        QStringList choices;
        for (const Unit &u : speed.unitChoices)
            choices << u.text;
        // The row's own unit comes first among the unit choices.
        QCOMPARE(choices.front(), QStringLiteral("m/s"));
        QVERIFY(choices.contains(QStringLiteral("km/h")) &&
                choices.contains(QStringLiteral("mph")));
        QVERIFY(!choices.contains(QStringLiteral("m")) && !choices.contains(QStringLiteral("J")));
        // The dereference is safe only because km/h was checked as present just above.
        const Unit kmh =
            *std::find_if(speed.unitChoices.cbegin(), speed.unitChoices.cend(),
                          [](const Unit &u) { return u.text == QStringLiteral("km/h"); });
        // 3 m/s is 10.8 km/h; both roots are converted.
        QCOMPARE(speed.inUnit(kmh).text(), QStringLiteral("v = 10.8 km/h or v = −10.8 km/h"));

        // Given in other units, shown in the defined one.
        const Solution energy =
            solver.solve(SolveRequest{boxes({"m=2000 g", "v=10.8 km/h"}), {}, {}, {}, {}});
        QCOMPARE(energy.text(), QStringLiteral("E = 9 J"));
        const Solution mass =
            solver.solve(SolveRequest{boxes({"E=9 J", "v=3 m/s"}), {}, {}, {}, {}});
        // The answer keeps the unit text as the definition spells it.
        QCOMPARE(mass.text(), QStringLiteral("m = 2 kilograms"));
    }

    void showsCoherentSiWithoutADefinition()
    {
        // The definition says kg, but ½mv² of kg and m/s is an energy.
        const Solver solver(QStringLiteral("E = 0.5 m v^2"), QStringLiteral("E = energy: kg"));
        // The definition's unit does not fit what the equation makes of E.
        const Solution energy =
            solver.solve(SolveRequest{boxes({"m=2 kg", "v=3 m/s"}), {}, {}, {}, {}});
        QCOMPARE(energy.text(), QStringLiteral("E = 9 J"));
        QVERIFY(energy.definedUnitUnfit);
        QCOMPARE(energy.notes,
                 QStringList{"E is shown in J: the unit of its definition (kg) does not fit"});
        const Solver plain(QStringLiteral("F = G m1 m2 / r^2"), QString());
        const Solution g = plain.solve(
            SolveRequest{boxes({"F=1 N", "m1=1 kg", "m2=1 kg", "r=1 m"}), {}, {}, {}, {}});
        // With no definitions, G = F r²/(m1 m2) is shown in coherent SI: m³/(kg·s²).
        QCOMPARE(g.values.front().unit.text, QStringLiteral("m³/(kg·s²)"));
    }

    // Definitions whose units do not fit the equation are said to, before any value; the numbers
    // are then taken as typed, each in its row's unit, and the answer is marked.
    void definitionsThatDoNotFitAreSaidAndNotChecked()
    {
        const Solver solver(QStringLiteral("A = P(1 + r/n)^(n t)"),
                            QStringLiteral("A = amount: dollars\r\nP = principal: dollars\r\n"
                                           "r = annual rate\r\nn = periods per year\r\n"
                                           "t = time: years"));
        // Two rows without a unit leave the check to the values; bare numbers there put the
        // mismatch on the definitions.
        QVERIFY(solver.unitsChecked());
        const QString note = QStringLiteral("units not checked: with the definitions' units, a "
                                            "power needs a plain number, not a time in s");
        // Given in definition order (A, P, r, n, t), which is the row order, so index i blanks the
        // matching row.
        const QStringList given{"A=1647.00949769028", "P=1000", "r=0.05", "n=12", "t=10"};
        // r = −24.05 is a root too: (1 − 2.004)^120 = 1.004^120.
        const QStringList shown{"A = 1647.009498 dollars", "P = 1000 dollars",
                                "r = 0.05 or r = −24.05", "n = 12", "t = 10 years"};
        for (qsizetype i = 0; i < given.size(); ++i) {
            QHash<QString, QString> values = boxes(given);
            // Leaves row i empty so that it is the one solved.
            values[solver.rows()[i].name].clear();
            const Solution solution = solver.solve(SolveRequest{values, {}, {}, {}, {}});
            QCOMPARE(solution.text(), shown[i]);
            QVERIFY(!solution.unitsChecked);
            QCOMPARE(solution.notes.size(), 1);
            // When t itself is solved (i == 4), the note is about t's unit; for the other rows it
            // is about the exponent n·t.
            QCOMPARE(solution.notes.front(), i == 4 ? QStringLiteral("units not checked: with the "
                                                                     "definitions' units, t is a "
                                                                     "time in years but the "
                                                                     "equation makes it a plain "
                                                                     "number")
                                                    : note);
            // An unchecked answer is offered only in its row's unit.
            QCOMPARE(solution.unitChoices.size(), 1);
        }
        // A typed unit is turned into the row's: 120 months are 10 years.
        QHash<QString, QString> typed = boxes({"P=1000", "r=0.05", "n=12", "t=120 months"});
        QCOMPARE(solver.solve(SolveRequest{typed, {}, {}, {}, {}}).text(),
                 QStringLiteral("A = 1647.009498 dollars"));
        typed[QStringLiteral("t")] = QStringLiteral("10 m");
        // A fresh solver, with only t defined, rejects a length typed for a time.
        QCOMPARE(failure(solver.equation().text(), QStringLiteral("t = time: years"),
                         SolveRequest{typed, {}, {}, {}, {}}),
                 QStringLiteral("t is a time (years); '10 m' is a length"));
    }

    void evaluatesExpressions_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("variables");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("shown");
        QTest::newRow("energy from units") << "0.5 m v^2"
                                           << "" << QStringList{"m=2 kg", "v=3 m/s"} << "9 J";
        QTest::newRow("2 pi r") << "2 pi r"
                                << "" << QStringList{"r=1"} << "6.283185307";
        // Written together, 2a binds before the division: −4/(2·2) = −1.
        QTest::newRow("written together binds before /") << "-b/2a"
                                                         << "" << QStringList{"a=2", "b=4"} << "−1";
        // Written apart, the expression reads left to right: (1/2)·4·3² = 18.
        QTest::newRow("written apart reads left to right")
            << "1/2 m v^2"
            << "" << QStringList{"m=4", "v=3"} << "18";
        QTest::newRow("juxtaposed names") << "n R T"
                                          << "" << QStringList{"n=2", "R=3", "T=5"} << "30";
        QTest::newRow("implicit product with parentheses") << "2(3 + 1)(1 + 1)"
                                                           << "" << QStringList() << "16";
        // The power binds before the minus: −(2²) = −4.
        QTest::newRow("minus before a power") << "-2^2"
                                              << "" << QStringList() << "−4";
        QTest::newRow("negative exponent") << "2^-1"
                                           << "" << QStringList() << "0.5";
        // Powers group from the right: 2^(3²) = 2^9 = 512.
        QTest::newRow("powers to the right") << "2^3^2"
                                             << "" << QStringList() << "512";
        // ** is also read as a power.
        QTest::newRow("two stars") << "3**2"
                                   << "" << QStringList() << "9";
        QTest::newRow("degrees") << "sin(30°)"
                                 << "" << QStringList() << "0.5";
        // 2²·3 + 2³ − 1 = 19.
        QTest::newRow("superscripts") << "r²h + x³ - y¹"
                                      << "" << QStringList{"r=2", "h=3", "x=2", "y=1"} << "19";
        // 3·4×2÷6 = 4, then −¼ + ¾ = 0.5.
        QTest::newRow("Windows-1252 operators") << "3·4×2÷6 − ¼ + ¾"
                                                << "" << QStringList() << "4.5";
        QTest::newRow("en dash as minus") << "5 – 2"
                                          << "" << QStringList() << "3";
        // 1.5 + 0.5 + 0.001 + 200 = 202.001.
        QTest::newRow("numbers") << "1.5 + .5 + 1e-3 + 2E2"
                                 << "" << QStringList() << "202.001";
        // Undefined e is Euler's number: 2e ≈ 5.4366.
        QTest::newRow("e is a constant") << "2e"
                                         << "" << QStringList() << "5.436563657";
        // Once defined, e is a variable with a unit.
        QTest::newRow("e is a variable when defined")
            << "2e"
            << "e = charge: C" << QStringList{"e=3"} << "6 C";
        QTest::newRow("pi when defined") << "pi r"
                                         << "pi = a number" << QStringList{"pi=3", "r=2"} << "6";
        // 10 − 2 + 3·2 + 1 = 15; multi-letter names are not split into products.
        QTest::newRow("multi-letter names are variables")
            << "Vmax - v0 + m1 delta + rho"
            << "" << QStringList{"Vmax=10", "v0=2", "m1=3", "delta=2", "rho=1"} << "15";
        QTest::newRow("micro sign in a name") << "µ N"
                                              << "" << QStringList{"µ=0.5", "N=10 N"} << "5 N";
        // 4 + 1 + 1 + 2 + 2 + 1 + 0 = 11, so log is base 10.
        QTest::newRow("functions")
            << "sqrt(16) + exp(0) + ln(e) + log(100) + abs(-2) + cos(0) + tan(0)"
            << "" << QStringList() << "11";
        // π/2 + 0 + 0.
        QTest::newRow("inverse functions") << "asin(1) + acos(1) + atan(0)"
                                           << "" << QStringList() << "1.570796327";
        // Both readings, + first: 5 or 3.
        QTest::newRow("plus or minus") << "4 ± 1"
                                       << "" << QStringList() << "5 or 3";
        // 2·9.81·10 = 196.2 J, with the unit worked out from the factors.
        QTest::newRow("units carried")
            << "m g h"
            << "" << QStringList{"m=2 kg", "g=9.81 m/s²", "h=10 m"} << "196.2 J";
        // A change of 2 K against a per-degC rate: 1·4186·2 = 8372 J.
        QTest::newRow("temperature difference")
            << "m c dT"
            << "" << QStringList{"m=1 kg", "c=4186 J/(kg degC)", "dT=2 K"} << "8372 J";
    }
    void evaluatesExpressions()
    {
        QFETCH(QString, expression);
        QFETCH(QString, variables);
        QFETCH(QStringList, values);
        QFETCH(QString, shown);
        const Solver solver(expression, variables);
        // Without an '=', solve evaluates the expression instead of searching for a root.
        QVERIFY(!solver.equation().hasEquals());
        QCOMPARE(solver.solve(SolveRequest{boxes(values), {}, {}, {}, {}}).text(), shown);
    }

    void variablesInOrderOfAppearance()
    {
        const Equation e = Equation::read(QStringLiteral("F = G·m1·m2/r² + m1 + x·F"));
        // Each name is listed once, at its first appearance; m1, repeated, is not listed again.
        QCOMPARE(e.variables(), (QStringList{"F", "G", "m1", "m2", "r", "x"}));
        // pi and e are constants, not variables.
        QCOMPARE(Equation::read(QStringLiteral("A = pi r² e")).variables(),
                 (QStringList{"A", "r"}));
    }

    // Every bad input gets its message, never a guess and never a crash.
    void badInputsGetTheirMessage_data()
    {
        QTest::addColumn<QString>("equation");
        QTest::addColumn<QString>("variables");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("message");
        const QStringList noValues;
        const QString none;

        // Equations that cannot be read
        QTest::newRow("operator at the end")
            << "m * " << none << noValues << none << "cannot read the equation after 'm *'";
        QTest::newRow("right side ends early")
            << "E = m *" << none << noValues << none << "cannot read the equation after 'E = m *'";
        // A comma is not a decimal separator in an equation.
        QTest::newRow("decimal comma")
            << "y = 1,5 x" << none << noValues << none << "cannot read the equation after 'y = 1'";
        QTest::newRow("two equals")
            << "a = b = c" << none << noValues << none
            << "cannot read the equation after 'a = b': an equation has one '='";
        QTest::newRow("unclosed")
            << "y = (a + b" << none << noValues << none
            << "cannot read the equation after 'y = (a + b': a ')' is missing";
        QTest::newRow("unopened")
            << "y = a + b)" << none << noValues << none
            << "cannot read the equation after 'y = a + b': this ')' closes nothing";
        QTest::newRow("function without parentheses")
            << "y = sin x" << none << noValues << none
            << "cannot read the equation after 'y = sin': sin takes its value in parentheses";
        QTest::newRow("number after a name")
            << "y = x 2" << none << noValues << none << "cannot read the equation after 'y = x'";
        QTest::newRow("number after parentheses") << "y = (a + b)2" << none << noValues << none
                                                  << "cannot read the equation after 'y = (a + b)'";
        QTest::newRow("two numbers")
            << "y = 2 3" << none << noValues << none << "cannot read the equation after 'y = 2'";
        QTest::newRow("unknown character")
            << "y = 3 $ x" << none << noValues << none << "cannot read the equation after 'y = 3'";
        QTest::newRow("starts with an operator")
            << "*x = 2" << none << noValues << none << "cannot read the equation at '*'";
        QTest::newRow("empty side")
            << "y = " << none << noValues << none << "cannot read the equation after 'y ='";
        QTest::newRow("empty") << "   " << none << noValues << none << "the equation is empty";
        QTest::newRow("empty parentheses")
            << "y = ()" << none << noValues << none << "cannot read the equation after 'y = ('";
        // 1e999 overflows a double.
        QTest::newRow("number too large") << "y = 1e999 x" << none << noValues << none
                                          << "the number 1e999 is too large or too small to use";
        // All fifty parentheses are read before the error; nesting itself does not stop reading
        // (see searchEndsWithinItsBound).
        QTest::newRow("fifty open parentheses")
            << QString(50, u'(') << none << noValues << none
            << QStringLiteral("cannot read the equation after '%1'").arg(QString(50, u'('));
        // Reading stops at the fourth ±.
        QTest::newRow("too many ±")
            << "y = a ± b ± c ± d ± e" << none << noValues << none
            << "cannot read the equation after 'y = a ± b ± c ± d': at most 3 '±' can be solved";
        // 204 characters, over the 200 allowed.
        QTest::newRow("too long") << QStringLiteral("y = ") + QString(200, u'x') << none << noValues
                                  << none << "the equation is longer than 200 characters";
        // Values
        QTest::newRow("two missing") << "E = 0.5 m v^2" << none << QStringList{"m=2 kg"} << none
                                     << "more than one value is missing (E, v): give all but one";
        // The marked E plus an empty v makes two unknowns.
        QTest::newRow("marked and another missing")
            << "E = 0.5 m v^2" << none << QStringList{"E=9 J", "m=2 kg"} << "E"
            << "more than one value is missing (E, v): give all but one";
        QTest::newRow("nothing missing")
            << "E = 0.5 m v^2" << none << QStringList{"E=9 J", "m=2 kg", "v=3 m/s"} << none
            << "every value is given: leave empty the one to solve";
        QTest::newRow("marked row not in the equation")
            << "E = 0.5 m v^2" << none << noValues << "q"
            << "the equation has no variable q";
        QTest::newRow("expression with a value missing")
            << "0.5 m v^2" << none << QStringList{"m=2"} << none << "a value is missing: v";
        // Values use a decimal point under the "C" numeric locale set in initTestCase.
        QTest::newRow("decimal comma in a value")
            << "V = I R" << none << QStringList{"I=1,5 A", "R=2 ohm"} << none
            << "I: '1,5 A' is not a number";
        QTest::newRow("no number") << "V = I R" << none << QStringList{"I=A", "R=2 ohm"} << none
                                   << "I: 'A' is not a number";
        QTest::newRow("unknown unit") << "V = I R" << none << QStringList{"I=2 foo", "R=2 ohm"}
                                      << none << "I: the unit 'foo' is not known";
        QTest::newRow("unreadable unit") << "V = I R" << none << QStringList{"I=2 A/", "R=2 ohm"}
                                         << none << "I: cannot read the unit 'A/'";
        // The power 99 is rejected.
        QTest::newRow("unit power too large")
            << "V = I R" << none << QStringList{"I=2 A^99", "R=2 ohm"} << none
            << "I: cannot read the unit 'A^99'";
        QTest::newRow("bel is not known") << "V = I R" << none << QStringList{"I=2 B", "R=2 ohm"}
                                          << none << "I: the unit 'B' is not known";
        QTest::newRow("time unit not a calculation unit")
            << "V = I R" << none << QStringList{"I=2 days since 2000", "R=2 ohm"} << none
            << "I: cannot read the unit 'days since 2000'";
        // No solution, domains
        QTest::newRow("holds for every value")
            << "x = x" << none << noValues << none << "the equation holds for every value of x";
        QTest::newRow("no variable")
            << "2 = 3" << none << noValues << none << "the equation has no variable to solve for";
        QTest::newRow("no real solution")
            << "x^2 = -4" << none << noValues << none << "there is no real solution";
        // x² = 4 has ±2, but the test function sets a range of 5 to 10 for this row.
        QTest::newRow("no solution in range") << "x^2 = 4" << none << noValues << none
                                              << "there is no real solution in the range given";
        QTest::newRow("square root of a negative")
            << "y = sqrt(x)" << none << QStringList{"x=-4"} << none
            << "sqrt is not defined for −4: it needs 0 or more";
        QTest::newRow("logarithm of zero") << "y = ln(x)" << none << QStringList{"x=0"} << none
                                           << "ln is not defined for 0: it needs a value above 0";
        QTest::newRow("arc sine beyond one")
            << "y = asin(x)" << none << QStringList{"x=2"} << none
            << "asin is not defined for 2: it needs a value from −1 to 1";
        QTest::newRow("division by zero")
            << "y = 1/x" << none << QStringList{"x=0"} << none << "division by zero";
        QTest::newRow("negative to a fractional power")
            << "y = x^0.5" << none << QStringList{"x=-8"} << none
            << "a negative number (−8) has no real power 0.5";
        QTest::newRow("expression outside its domain")
            << "log(x)" << none << QStringList{"x=-1"} << none
            << "log is not defined for −1: it needs a value above 0";
        // Powers group from the right, so the exponent overflows.
        QTest::newRow("huge exponent")
            << "9^9^9^9" << none << noValues << none << "a value is too large to compute";
        QTest::newRow("huge exponent in an equation")
            << "x = 9^9^9^9" << none << noValues << none << "a value is too large to compute";
        // Units that do not fit
        QTest::newRow("mass plus speed") << "E = m + v" << none << QStringList{"m=2 kg", "v=3 m/s"}
                                         << none << "mass in kg cannot be added to a speed in m/s";
        // The message names the operands in the order written.
        QTest::newRow("speed minus mass") << "E = v - m" << none << QStringList{"m=2 kg", "v=3 m/s"}
                                          << none << "a speed in m/s cannot be added to mass in kg";
        QTest::newRow("sides of different kinds")
            << "m = v cos(x)" << none << QStringList{"m=2 kg", "v=3 m/s"} << none
            << "the left side is mass in kg but the right side is a speed in m/s";
        QTest::newRow("unit in a function") << "y = sin(L)" << none << QStringList{"L=2 m"} << none
                                            << "sin needs a plain number, not a length in m";
        QTest::newRow("unit in a power") << "y = 2^t" << none << QStringList{"t=3 s"} << none
                                         << "a power needs a plain number, not a time in s";
        // L^x with x unknown cannot be checked for units.
        QTest::newRow("unit to an unknown power")
            << "y = L^x" << none << QStringList{"L=2 m", "y=4"} << none
            << "a length in m can only be raised to a known power";
        QTest::newRow("a typed unit of another kind than the row's")
            << "V = I R"
            << "V = voltage: V\r\nI = current: A\r\nR = resistance: ohm"
            << QStringList{"V=12", "R=12 volts"} << none
            << "R is a resistance (ohm); '12 volts' is a voltage";
        QTest::newRow("metres typed for a mass")
            << "E = 0.5 m v^2"
            << "E = energy: J\r\nm = mass: kg\r\nv = speed: m/s" << QStringList{"m=2 m", "v=3"}
            << none << "m is mass (kg); '2 m' is a length";
        // i's % makes it a plain number.
        QTest::newRow("a unit typed for a plain number")
            << "FV = PV (1 + i)^n"
            << "i = interest rate: %\r\nn = periods" << QStringList{"PV=1", "i=5 kg", "n=2"} << none
            << "i is a plain number (%); '5 kg' is mass";
        // kg·m⁴ is no named kind, so both sides are described by their units.
        QTest::newRow("a unit of no named kind")
            << "F = k x"
            << "F = force: N\r\nk = stiffness: N/m\r\nx = stretch: m"
            << QStringList{"F=2", "k=3 kg m^4"} << none
            << "k is a quantity in N/m; '3 kg m^4' is a quantity in kg·m^4";
        // The unknown unit comes from the range's low bound, set in the test function.
        QTest::newRow("an unknown unit in a range")
            << "V = I R"
            << "V = voltage: V\r\nI = current: A\r\nR = resistance: ohm"
            << QStringList{"V=12", "I=2"} << none << "R: the unit 'blorps' is not known";
        QTest::newRow("metres plus seconds, typed")
            << "s = d + t" << none << QStringList{"d=5 m", "t=3 s"} << none
            << "a length in m cannot be added to a time in s";
        // "1e" must not read as 1 times an elementary charge.
        QTest::newRow("an unfinished exponent is not elementary charges")
            << "V = I R" << none << QStringList{"I=1e", "R=2 ohm"} << none
            << "I: '1e' is not a number";
        QTest::newRow("an unfinished exponent with a sign")
            << "V = I R" << none << QStringList{"I=3e+", "R=2 ohm"} << none
            << "I: '3e+' is not a number";
        // V = k·L^(2 ± 1): k = V/L³ is a plain number, but V/L is an area.
        QTest::newRow("± inside a power, a factor")
            << "V = k L^(2 ± 1)" << none << QStringList{"k=1", "L=2 m", "V=8 m^3"} << "k"
            << "the signs of '±' give k different kinds: a plain number or an area in m²";
        // With V in m³, L^3 makes L a length, but L^1 makes it a volume.
        QTest::newRow("± inside a power, sides")
            << "V = L^(2 ± 1)" << none << QStringList{"L=2 m", "V=8 m^3"} << "L"
            << "the signs of '±' give L different kinds: a length in m or a volume in m³";
        QTest::newRow("unnamed kind")
            << "y = a + b" << none << QStringList{"a=2 kg m^4", "b=1 s"} << none
            << "a quantity in kg m^4 cannot be added to a time in s";
    }
    void badInputsGetTheirMessage()
    {
        QFETCH(QString, equation);
        QFETCH(QString, variables);
        QFETCH(QStringList, values);
        QFETCH(QString, target);
        QFETCH(QString, message);
        SolveRequest request{boxes(values), target, {}, {}, {}};
        // Ranges are set per row by tag; the data table has no columns for them.
        if (QTest::currentDataTag() == QByteArray("no solution in range")) {
            request.low = QStringLiteral("5");
            request.high = QStringLiteral("10");
        }
        if (QTest::currentDataTag() == QByteArray("an unknown unit in a range"))
            request.low = QStringLiteral("1 blorps");
        QCOMPARE(failure(equation, variables, request), message);
    }

    // An equation that cannot be read says where: the part to mark, in the text as typed (a
    // length of 0 where something is missing at that place; start -1 for nothing to mark).
    void unreadableEquationsSayWhere_data()
    {
        QTest::addColumn<QString>("equation");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::newRow("stray character") << "E = m # v" << 6 << 1;
        QTest::newRow("stray character against a name") << "E = m#v" << 5 << 1;
        QTest::newRow("unknown character") << "y = 3 $ x" << 6 << 1;
        // Positions count the leading spaces as typed.
        QTest::newRow("leading spaces") << "   *x = 2" << 3 << 1;
        QTest::newRow("leading spaces, fault later") << "  y = 3 $ x" << 8 << 1;
        // ** is one operator, so both characters are marked.
        QTest::newRow("starts with '**'") << "**x" << 0 << 2;
        // The emoji takes two UTF-16 code units, so it is marked with length 2.
        QTest::newRow("character beyond the first plane")
            << QStringLiteral("y = 2 \U0001F600 + x") << 6 << 2;
        QTest::newRow("character beyond the first plane first")
            << QStringLiteral("\U0001F600 = x") << 0 << 2;
        QTest::newRow("beyond the first plane, after a space")
            << QStringLiteral("  \U0001F600") << 2 << 2;
        QTest::newRow("function without parentheses") << "y = sin x" << 8 << 1;
        // A missing part is marked with length 0 at the end of the text.
        QTest::newRow("function at the end") << "y = sqrt" << 8 << 0;
        QTest::newRow("unclosed bracket") << "y = (a + b" << 10 << 0;
        // Trailing spaces count: position 12 is the end of the text.
        QTest::newRow("unclosed bracket, trailing spaces") << "y = (a + b  " << 12 << 0;
        QTest::newRow("unopened bracket") << "y = a + b)" << 9 << 1;
        QTest::newRow("empty brackets") << "y = ()" << 5 << 1;
        QTest::newRow("trailing operator") << "E = m *" << 7 << 0;
        QTest::newRow("trailing operator and space") << "m * " << 4 << 0;
        QTest::newRow("empty side") << "y = " << 4 << 0;
        QTest::newRow("decimal comma") << "y = 1,5 x" << 5 << 1;
        QTest::newRow("two equals") << "a = b = c" << 6 << 1;
        QTest::newRow("number after a name") << "y = x 2" << 6 << 1;
        QTest::newRow("number after brackets") << "y = (a + b)2" << 11 << 1;
        // Counting from 0, the fourth ± is at index 18.
        QTest::newRow("a fourth ±") << "y = a ± b ± c ± d ± e" << 18 << 1;
        // The whole number that overflows is marked.
        QTest::newRow("number too large") << "y = 1e999 x" << 4 << 5;
        QTest::newRow("empty: nothing to mark") << "   " << -1 << 0;
        QTest::newRow("too long: nothing to mark")
            << QStringLiteral("y = ") + QString(200, u'x') << -1 << 0;
    }
    void unreadableEquationsSayWhere()
    {
        QFETCH(QString, equation);
        QFETCH(int, start);
        QFETCH(int, length);
        try {
            Equation::read(equation);
            QFAIL("the equation was read");
        } catch (const SolveError &e) {
            // A negative start means nothing can be marked, so where() must be empty.
            if (start < 0) {
                QVERIFY2(!e.where(), qPrintable(e.message()));
                return;
            }
            QVERIFY2(e.where(), qPrintable(e.message()));
            QCOMPARE(e.where()->start, qsizetype(start));
            QCOMPARE(e.where()->length, qsizetype(length));
            // The part marked is whole characters.
            const QString marked = equation.mid(start, length);
            // The mark may not end on a high surrogate, so a surrogate pair is never split.
            QVERIFY(marked.isEmpty() || !marked.back().isHighSurrogate());
        }
    }

    // Nothing hangs: an evaluation bound ends every search, and says so.
    void searchEndsWithinItsBound()
    {
        const Solver solver(QStringLiteral("x + cos(x) = 2"), QString());
        SearchLimits tight;
        // 50 evaluations cannot reach the root of x + cos x = 2.
        tight.maxEvaluations = 50;
        try {
            // No values are given; x is the only variable.
            solver.solve(SolveRequest{}, tight);
            QFAIL("a search of 50 evaluations cannot reach the root");
        } catch (const SolveError &e) {
            QCOMPARE(e.message(),
                     QStringLiteral("the search for a solution took too long and was stopped"));
        }
        // A search cut short after some roots were found lists them and says there may be more.
        const Solver periodic(QStringLiteral("sin(x) = 0.5"), QString());
        SearchLimits shortOne;
        // Enough evaluations to find some roots of the periodic sin(x) = 0.5, but not to finish
        // the search.
        shortOne.maxEvaluations = 3000;
        const Solution some = periodic.solve(SolveRequest{}, shortOne);
        QVERIFY(some.searchStopped);
        QVERIFY(!some.values.isEmpty());
        QVERIFY2(some.notes.join(u' ').contains(QStringLiteral("the search stopped after")),
                 qPrintable(some.notes.join(u'|')));
        // Fifty characters of nesting still read and solve.
        const QString nested = QString(24, u'(') + QStringLiteral("x") + QString(24, u')');
        QCOMPARE(Solver(nested + QStringLiteral("=2"), QString()).solve(SolveRequest{}).text(),
                 QStringLiteral("x = 2"));
    }

    void readsDefinitions_data()
    {
        QTest::addColumn<QString>("text");
        // The expected entries are joined as "name|meaning|unit".
        QTest::addColumn<QStringList>("expected"); // name|meaning|unit
        QTest::newRow("colon") << "m = mass: kilograms" << QStringList{"m|mass|kilograms"};
        QTest::newRow("parentheses") << "v = speed (m/s)" << QStringList{"v|speed|m/s"};
        QTest::newRow("brackets") << "v = speed [m/s]" << QStringList{"v|speed|m/s"};
        // "in K" is read as a unit when it ends the line.
        QTest::newRow("in a unit") << "T = temperature in K" << QStringList{"T|temperature|K"};
        // "in the gas" is not a unit, so it stays in the meaning.
        QTest::newRow("in a phrase is no unit")
            << "n = number of moles in the gas" << QStringList{"n|number of moles in the gas|"};
        QTest::newRow("no unit") << "r = radius" << QStringList{"r|radius|"};
        QTest::newRow("colon unit with slash") << "v = speed: m/s" << QStringList{"v|speed|m/s"};
        QTest::newRow("colon before a bracketed unit")
            << "R = gas constant: J/(mol K)" << QStringList{"R|gas constant|J/(mol K)"};
        QTest::newRow("colon before a unit in brackets")
            << "v = speed: (m/s)" << QStringList{"v|speed|m/s"};
        QTest::newRow("colon, brackets in the meaning")
            << "c = specific heat (water): kJ/(kg K)"
            << QStringList{"c|specific heat (water)|kJ/(kg K)"};
        // The name ends at the colon; the outer parentheses hold the whole unit, inner ones
        // included.
        QTest::newRow("name then colon")
            << "R: gas constant (J/(mol K))" << QStringList{"R|gas constant|J/(mol K)"};
        QTest::newRow("several lines, CR LF")
            << "m = mass: kg\r\nv = speed (m/s)\r\nE = energy"
            << QStringList{"m|mass|kg", "v|speed|m/s", "E|energy|"};
        // Lines without a definition ("where", "see above") are skipped, and surrounding spaces
        // are trimmed.
        QTest::newRow("LF, blank lines and remarks")
            << "where\n\n  m1 = first mass: kg  \nsee above" << QStringList{"m1|first mass|kg"};
        QTest::newRow("no spaces") << "rho=density:kg/m^3" << QStringList{"rho|density|kg/m^3"};
        QTest::newRow("empty") << "" << QStringList();
    }
    void readsDefinitions()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QStringList read;
        for (const Definition &d : readDefinitions(text))
            read << d.name + u'|' + d.meaning + u'|' + d.unitText;
        QCOMPARE(read, expected);
    }

    void readsValuesWithUnits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("bareUnit");
        QTest::addColumn<double>("si");
        // Coherent SI text of the value's dimension; empty for a plain number.
        QTest::addColumn<QString>("siUnit"); // the coherent unit of its kind
        QTest::newRow("mass") << "2 kg"
                              << "" << 2.0 << "kg";
        QTest::newRow("speed") << "3 m/s"
                               << "" << 3.0 << "m/s";
        // 5 in = 5·0.0254 = 0.127 m.
        QTest::newRow("plural name") << "5 inches"
                                     << "" << 0.127 << "m";
        // A level: 20 + 273.15 K.
        QTest::newRow("degrees Celsius") << "20 degC"
                                         << "" << 293.15 << "K";
        QTest::newRow("degree sign Celsius") << "20 °C"
                                             << "" << 293.15 << "K";
        // (212 − 32)·5/9 + 273.15 = 373.15 K.
        QTest::newRow("Fahrenheit") << "212 degF"
                                    << "" << 373.15 << "K";
        QTest::newRow("exponent") << "1.5e3 J"
                                  << "" << 1500.0 << "J";
        QTest::newRow("no space") << "2kg"
                                  << "" << 2.0 << "kg";
        QTest::newRow("Unicode minus") << "−3 m/s"
                                       << "" << -3.0 << "m/s";
        QTest::newRow("leading point") << ".5 h"
                                       << "" << 1800.0 << "s";
        // A bare 36 in the row's km/h is 10 m/s.
        QTest::newRow("bare number in the defined unit") << "36"
                                                         << "km/h" << 10.0 << "m/s";
        // 5 in % is 0.05, a plain number.
        QTest::newRow("bare number, percent") << "5"
                                              << "%" << 0.05 << "";
        QTest::newRow("plain number") << "7"
                                      << "" << 7.0 << "";
        QTest::newRow("per mole kelvin") << "8.314 J/(mol K)"
                                         << "" << 8.314 << "kg·m²/(s²·K·mol)";
        // Everything after the slash is in the denominator.
        QTest::newRow("denominator after a slash") << "8.314 J/mol K"
                                                   << "" << 8.314 << "kg·m²/(s²·K·mol)";
        QTest::newRow("newton metre") << "2 N m"
                                      << "" << 2.0 << "J";
        QTest::newRow("squared") << "9.81 m/s^2"
                                 << "" << 9.81 << "m/s²";
        QTest::newRow("superscript") << "9.81 m/s²"
                                     << "" << 9.81 << "m/s²";
        QTest::newRow("middle dot") << "2 kg·m²"
                                    << "" << 2.0 << "kg·m²";
        QTest::newRow("density") << "1 g/cm^3"
                                 << "" << 1000.0 << "kg/m³";
        QTest::newRow("micro sign") << "3 µm"
                                    << "" << 3e-6 << "m";
        QTest::newRow("ohm written out") << "2 kohm"
                                         << "" << 2000.0 << "ohm";
        // s-2 is s⁻², so kg·m·s⁻² is a newton.
        QTest::newRow("negative exponent after a name") << "3 kg m s-2"
                                                        << "" << 3.0 << "N";
        QTest::newRow("per") << "36 km per h"
                             << "" << 10.0 << "m/s";
        // 10·1609.344/3600 = 4.4704 m/s.
        QTest::newRow("miles an hour") << "10 mph"
                                       << "" << 4.4704 << "m/s";
        QTest::newRow("kilowatt hour") << "1 kWh"
                                       << "" << 3.6e6 << "J";
        QTest::newRow("gallon, not gal (UDUNITS-2 holds it to 7 digits)")
            << "1 gal"
            << "" << 0.003785412 << "m³";
        // 180° is π, and an angle is a plain number.
        QTest::newRow("angle degrees") << "180 deg"
                                       << "" << M_PI << "";
        QTest::newRow("litre") << "2 L"
                               << "" << 0.002 << "m³";
        QTest::newRow("one over") << "50 1/s"
                                  << "" << 50.0 << "1/s";
    }
    void readsValuesWithUnits()
    {
        QFETCH(QString, text);
        QFETCH(QString, bareUnit);
        QFETCH(double, si);
        QFETCH(QString, siUnit);
        const Units &units = Units::shared();
        const std::optional<Unit> bare =
            bareUnit.isEmpty() ? std::nullopt : std::optional(units.unit(bareUnit));
        const Quantity q = readQuantity(text, units, bare);
        // Checked to 1e-7 relative, which the gallon's seven digits need.
        QVERIFY2(close(q.si, si, 1e-7), qPrintable(QString::number(q.si, 'g', 17)));
        QCOMPARE(q.unit.dimension.siText(), siUnit);
        // Shown again in its own unit, it reads back the same; with all its digits, to the last few
        // bits (QCOMPARE of doubles allows 1e-12).
        QVERIFY(close(readQuantity(q.text(), units, bare).si, q.si, 1e-9));
        // With 17 digits, it reads back to exactly the same double.
        QCOMPARE(readQuantity(q.text(17), units, bare).si, q.si);
    }

    void formatsNumbers_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 3.0 << "3";
        // A negative sign is U+2212.
        QTest::newRow("negative") << -3.0 << "−3";
        // −0.0 is shown without a sign.
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("fraction") << 0.5 << "0.5";
        // Ten significant digits.
        QTest::newRow("ten digits") << M_PI << "3.141592654";
        // Exponents have no '+' and no leading zeros.
        QTest::newRow("small") << 6.674e-11 << "6.674e-11";
        QTest::newRow("large") << 1.2e15 << "1.2e15";
        QTest::newRow("negative small") << -1.5e-7 << "−1.5e-7";
    }
    void formatsNumbers()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(formatNumber(value), text);
    }
};

QTEST_GUILESS_MAIN(TestSolve)
#include "test_solve.moc"
