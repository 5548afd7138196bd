// `vontrel solve` run as scripts run it: the real program as a process, in folders of its own,
// with no display. Its lines, its JSON and its exit status are what scripts rely on.
#include "support/test_support.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

using testsupport::Row;
using testsupport::Sandbox;

namespace {

// These are exit statuses that scripts can test. 0 means solved, 1 means the input was read but
// has no real solution, and 2 means the input could not be read.
constexpr int Solved = 0;
constexpr int NoSolution = 1;
constexpr int Unreadable = 2;
// Each process gets 60 seconds before it counts as hung.
constexpr int ProcessTimeoutMs = 60'000;
constexpr double RelativeTolerance = 1e-9;

// status stays -1 when the process hangs or crashes, and -1 matches none of the three statuses, so
// any comparison of status fails.
struct Run
{
    int status = -1;
    QByteArray out, err;
};

// The environment of a script on a machine without a display.
QProcessEnvironment noDisplay()
{
    // The run starts from the full environment and removes the three variables a windowing
    // start-up would use. Only the solve path can then succeed.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QLatin1String(name));
    return env;
}

// The path of the program under test comes from VONTREL_BINARY, set when the tests are built.
Run vontrel(const QStringList &arguments, const QProcessEnvironment &env = noDisplay())
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(VONTREL_BINARY), arguments);
    Run run;
    // On a timeout or a crash, out and err stay empty and status stays -1.
    if (!process.waitForFinished(ProcessTimeoutMs) || process.exitStatus() != QProcess::NormalExit)
        return run;
    // Both streams are read only after the process has exited, so each Run holds the whole of its
    // output.
    run.status = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// On invalid JSON, the raw output is logged and the empty object from the failed parse is
// returned. Later key lookups then fail as comparisons instead of crashing.
QJsonObject jsonOf(const QByteArray &out)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(out, &error);
    if (error.error != QJsonParseError::NoError)
        qWarning() << "not JSON:" << out << error.errorString();
    return doc.object();
}

// The allowed difference is 1e-9 of the expected magnitude. For expected 3.0 that is 3e-9. The
// 1e-300 floor keeps the bound above zero when the expected value is 0.
bool close(double actual, double expected)
{
    return std::abs(actual - expected) <= RelativeTolerance * std::max(std::abs(expected), 1e-300);
}

// Empty parts are skipped, so a trailing newline adds no empty line. Any "\r" stays at the end of
// its line, which is why the sweep test removes them first.
QStringList lines(const QByteArray &out)
{
    return QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts);
}

// This is the equation followed by one -d row per variable, each in the form "name = description:
// unit".
const QStringList KineticEnergy{QStringLiteral("-e"), QStringLiteral("E = 0.5 m v^2"),
                                QStringLiteral("-d"), QStringLiteral("E = kinetic energy: J"),
                                QStringLiteral("-d"), QStringLiteral("m = mass: kg"),
                                QStringLiteral("-d"), QStringLiteral("v = speed: m/s")};

// This prefixes the subcommand, so the same equation can be combined with different values and
// options.
QStringList solve(const QStringList &equation, const QStringList &more)
{
    return QStringList{QStringLiteral("solve")} + equation + more;
}

// The same arguments asking for JSON: "--json" first, so that it is no option's value.
QStringList withJson(QStringList arguments)
{
    // In the "option without its value" row, appending "--json" after the trailing "--unit" would
    // make it that option's value. Inserting it straight after "solve" avoids this.
    arguments.insert(1, QStringLiteral("--json"));
    return arguments;
}

// This prefixes the subcommand for rows whose equation is not KineticEnergy.
QStringList solve(const QStringList &arguments)
{
    return QStringList{QStringLiteral("solve")} + arguments;
}

} // namespace

// Each test function gets its own Sandbox, made in init and dropped in cleanup, so catalogues and
// data folders never carry over.
class TestCli : public QObject
{
    Q_OBJECT

    std::unique_ptr<Sandbox> m_sandbox;

private slots:
    void init() { m_sandbox = std::make_unique<Sandbox>(); }
    void cleanup() { m_sandbox.reset(); }

    // Plain output: one solution a line as the Solve window lists them, remarks on standard error.
    void plainLines_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("expected");
        const auto s = [](const char *text) { return QString::fromUtf8(text); };

        // With E = 9 and m = 2, v² = 2E/m = 9, so v = ±3. The positive root comes first. The minus
        // in the output is the character written in the expected text, not an ASCII hyphen.
        QTest::newRow("both roots, positive first") << solve(KineticEnergy, {s("E=9"), s("m=2")})
                                                    << QStringList{s("v = 3 m/s"), s("v = −3 m/s")};
        // 2000 g converts to 2 kg, so the answer is the same as with bare numbers.
        QTest::newRow("values with units, converted")
            << solve(KineticEnergy, {s("E=9 J"), s("m=2000 g")})
            << QStringList{s("v = 3 m/s"), s("v = −3 m/s")};
        // Naming m with --for makes it the unknown even though m=2 is given. From E = 9 and v = 3,
        // m = 2E/v² = 18/9 = 2.
        QTest::newRow("--for a variable that has a value")
            << solve(KineticEnergy, {s("E=9"), s("m=2"), s("v=3"), s("--for"), s("m")})
            << QStringList{s("m = 2 kg")};
        QTest::newRow("negative range, bare numbers")
            << solve(KineticEnergy, {s("E=9"), s("m=2"), s("--range"), s("-5"), s("0")})
            << QStringList{s("v = −3 m/s")};
        // -20 km/h is about -5.56 m/s and -0.1 km/h is about -0.028 m/s. The bounds may be given
        // in either order and before the values, and only -3 m/s lies between them.
        QTest::newRow("negative range with units, reversed")
            << solve(KineticEnergy,
                     {s("--range"), s("-0.1 km/h"), s("-20 km/h"), s("E=9"), s("m=2")})
            << QStringList{s("v = −3 m/s")};
        // The roots of sin x = 0.5 are π/6 and 5π/6 plus multiples of 2π. In [-5, -1] only 5π/6 -
        // 2π = -7π/6 ≈ -3.66519 lies inside, shown to six significant digits.
        QTest::newRow("negative range on a periodic equation")
            << solve({s("-e"), s("sin(x) = 0.5"), s("--range"), s("-5"), s("-1")})
            << QStringList{s("x = −3.66519")};
        // --digits 10 shows the same root to ten significant digits.
        QTest::newRow("--digits") << solve({s("-e"), s("sin(x) = 0.5"), s("--range"), s("-5"),
                                            s("-1"), s("--digits"), s("10")})
                                  << QStringList{s("x = −3.665191429")};
        // I = 6 V / 2350 Ω = 0.00255319 A, which is shown with a prefix as 2.55319 mA.
        QTest::newRow("a prefix where one reads better")
            << solve({s("-e"), s("V = I R"), s("-d"), s("I = current: A"), s("-d"),
                      s("V = voltage: V"), s("-d"), s("R = resistance: ohm"), s("V=6"),
                      s("R=2.35 kohm")})
            << QStringList{s("I = 2.55319 mA")};
        // "1/2 kg" is evaluated to 0.5 kg and g_n is a named constant, so F = 0.5 × 9.80665 =
        // 4.903325 N, shown to six significant digits.
        QTest::newRow("constants and arithmetic in values")
            << solve({s("-e"), s("F = m a"), s("m=1/2 kg"), s("a=g_n")})
            << QStringList{s("F = 4.90332 N")};
        // The G row has no unit and its description names a constant, so G takes that constant's
        // value. F = G × 5.972e24 / (6.371e6)² ≈ 9.81997 N.
        QTest::newRow("a row that names a constant takes it")
            << solve({s("-e"), s("F = G m1 m2 / r^2"), s("-d"), s("F = force: N"), s("-d"),
                      s("G = gravitational constant"), s("m1=5.972e24 kg"), s("m2=1 kg"),
                      s("r=6371 km")})
            << QStringList{s("F = 9.81997 N")};
        // Here F is given and G is not, so G is the unknown. --unit chooses the unit it is printed
        // in.
        QTest::newRow("a constant's row left alone is the one to find")
            << solve({s("-e"), s("F = G m1 m2 / r^2"), s("-d"), s("G = gravitational constant"),
                      s("-d"), s("F = force: N"), s("F=9.819973426224687 N"), s("m1=5.972e24 kg"),
                      s("m2=1 kg"), s("r=6371 km"), s("--unit"), s("m^3/(kg s^2)")})
            << QStringList{s("G = 6.6743 × 10⁻¹¹ m^3/(kg s^2)")};
        // --formula adds one line after the solutions, with both branches of the closed form.
        QTest::newRow("--formula") << solve(KineticEnergy, {s("E=9"), s("m=2"), s("--formula")})
                                   << QStringList{s("v = 3 m/s"), s("v = −3 m/s"),
                                                  s("formula: v = +√(2E/m) or v = −√(2E/m)")};
        // Starting from the guess -1000, the search still finds the real root of x³ = -8, which is
        // -2.
        QTest::newRow("negative guess")
            << solve({s("-e"), s("x^3 = -8"), s("--guess"), s("-1e3")}) << QStringList{s("x = −2")};
        // With --name=value, options may follow the values. Converting 3 m/s gives 3 × 3.6 = 10.8
        // km/h.
        QTest::newRow("options after the values, --name=value")
            << solve({s("E=9 J"), s("m=2 kg"), s("--equation=E = 0.5 m v^2"), s("--unit=km/h")})
            << QStringList{s("v = 10.8 km/h"), s("v = −10.8 km/h")};
        QTest::newRow("--unit converts")
            << solve(KineticEnergy, {s("E=9"), s("m=2"), s("--unit"), s("km/h")})
            << QStringList{s("v = 10.8 km/h"), s("v = −10.8 km/h")};
        // An empty value after "=" marks v as the unknown, just as leaving it out does.
        QTest::newRow("an empty value is the unknown")
            << solve(KineticEnergy, {s("E=9"), s("m=2"), s("v=")})
            << QStringList{s("v = 3 m/s"), s("v = −3 m/s")};
        // An equation with no "=" is evaluated, and its value is printed without a name: 0.5 × 2 ×
        // 3² = 9 J.
        QTest::newRow("an expression is evaluated")
            << solve({s("-e"), s("0.5 m v^2"), s("m=2 kg"), s("v=3 m/s")}) << QStringList{s("9 J")};
        // The name is matched without regard to letter case, since "ohm's LAW" finds "Ohm's law".
        // V = 0.25 A × 220 Ω = 55 V.
        QTest::newRow("a Library entry")
            << solve({s("--library"), s("ohm's LAW"), s("I=250 mA"), s("R=220")})
            << QStringList{s("V = 55 V")};
        // A bare "--" at the end is accepted, and the solve goes on as if it were absent.
        QTest::newRow("after --, a value that looks like an option")
            << solve({s("-e"), s("x + 1 = 0"), s("--")}) << QStringList{s("x = −1")};
    }
    // Only standard output is compared here, so remarks on standard error are allowed.
    void plainLines()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, expected);
        const Run run = vontrel(arguments);
        QCOMPARE(run.status, Solved);
        QCOMPARE(lines(run.out), expected);
    }

    // JSON: the unknowns, every solution with its value in the row's unit (or the one asked
    // for, or coherent SI where the row has none), its SI value and its dimension.
    void json_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("unknown");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("si");
        QTest::addColumn<QVariantMap>("dimension");
        const auto s = [](const char *text) { return QString::fromUtf8(text); };

        // dimension maps each base unit to its exponent, so m/s is {m: 1, s: -1}.
        QTest::newRow("the row's own unit")
            << solve(KineticEnergy, {s("E=9"), s("m=2"), s("--json")}) << 2 << s("v") << 3.0
            << s("m/s") << s("3 m/s") << 3.0 << QVariantMap{{s("m"), 1}, {s("s"), -1}};
        // value and text use the row's km/h, while si stays in m/s, so 10.8 and 3.0 describe the
        // same speed.
        QTest::newRow("a row in km/h: value in it, si in m/s")
            << solve({s("-e"), s("E = 0.5 m v^2"), s("-d"), s("v = speed: km/h"), s("E=9 J"),
                      s("m=2 kg"), s("--json")})
            << 2 << s("v") << 10.8 << s("km/h") << s("10.8 km/h") << 3.0
            << QVariantMap{{s("m"), 1}, {s("s"), -1}};
        // From E = 9e6 and m = 2, v = √(9e6) = 3000 m/s. Asking for m/s keeps it as "3000 m/s"
        // with no prefix.
        QTest::newRow("--unit, no prefix of its own choosing")
            << solve(KineticEnergy, {s("E=9000000"), s("m=2"), s("--json"), s("--unit"), s("m/s")})
            << 2 << s("v") << 3000.0 << s("m/s") << s("3000 m/s") << 3000.0
            << QVariantMap{{s("m"), 1}, {s("s"), -1}};
        // Without -d rows, F is given in the coherent SI unit N, whose dimension is kg·m·s⁻².
        QTest::newRow("no definition: coherent SI")
            << solve({s("-e"), s("F = m a"), s("m=2 kg"), s("a=3 m/s^2"), s("--json")}) << 1
            << s("F") << 6.0 << s("N") << s("6 N") << 6.0
            << QVariantMap{{s("m"), 1}, {s("kg"), 1}, {s("s"), -2}};
        // T = 2π √(1/9.80665) ≈ 2.00641 s. Taking the square root of m/(m/s²) leaves s¹.
        QTest::newRow("a square root's dimension")
            << solve({s("-e"), s("T = 2 pi sqrt(L/g)"), s("-d"), s("T = period: s"), s("L=1 m"),
                      s("g=9.80665 m/s^2"), s("--json")})
            << 1 << s("T") << 2.0064092925890407 << s("s") << s("2.00641 s") << 2.0064092925890407
            << QVariantMap{{s("s"), 1}};
        // An expression's value appears under the empty string, both in unknowns and as the key of
        // the solution: 2 × 10 × 3 = 60 J.
        QTest::newRow("an expression's value, under the empty name")
            << solve({s("-e"), s("m g h"), s("m=2 kg"), s("g=10 m/s^2"), s("h=3 m"), s("--json")})
            << 1 << QString() << 60.0 << s("J") << s("60 J") << 60.0
            << QVariantMap{{s("m"), 2}, {s("kg"), 1}, {s("s"), -2}};
        // Entry 2 is the Ohm row written below. V = 2 × 6 = 12 V, with the volt's dimension
        // kg·m²·s⁻³·A⁻¹.
        QTest::newRow("a catalogue entry")
            << solve({s("--entry"), s("2"), s("--json"), s("I=2"), s("R=6")}) << 1 << s("V") << 12.0
            << s("V") << s("12 V") << 12.0
            << QVariantMap{{s("m"), 2}, {s("kg"), 1}, {s("s"), -3}, {s("A"), -1}};
    }
    void json()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, count);
        QFETCH(QString, unknown);
        QFETCH(double, value);
        QFETCH(QString, unit);
        QFETCH(QString, text);
        QFETCH(double, si);
        QFETCH(QVariantMap, dimension);
        // This two-row catalogue is written for every row but read only by the one that uses
        // --entry.
        m_sandbox->writeCatalogue(
            {{QStringLiteral("Kinetic"), QStringLiteral("E = 0.5 m v^2"),
              QStringLiteral("E = energy: J"), QStringLiteral("d")},
             {QStringLiteral("Ohm"), QStringLiteral("V = I R"),
              QStringLiteral("V = voltage: V\nI = current: A\nR = resistance: ohm"),
              QStringLiteral("d")}});

        const Run run = vontrel(arguments);
        QCOMPARE(run.status, Solved);
        // The JSON must be a single compact object followed by one newline.
        QCOMPARE(run.out.count('\n'), 1); // one object, one line
        const QJsonObject o = jsonOf(run.out);
        QCOMPARE(o.value(QStringLiteral("unknowns")).toArray(), QJsonArray{unknown});
        const QJsonArray solutions = o.value(QStringLiteral("solutions")).toArray();
        QCOMPARE(solutions.size(), count);
        // Each solution is an object keyed by the unknown's name.
        const QJsonObject first = solutions.first().toObject().value(unknown).toObject();
        QVERIFY2(close(first.value(QStringLiteral("value")).toDouble(), value), run.out);
        QCOMPARE(first.value(QStringLiteral("unit")).toString(), unit);
        QCOMPARE(first.value(QStringLiteral("text")).toString(), text);
        QVERIFY2(close(first.value(QStringLiteral("si")).toDouble(), si), run.out);
        QCOMPARE(first.value(QStringLiteral("dimension")).toObject().toVariantMap(), dimension);
        QCOMPARE(o.value(QStringLiteral("more")), QJsonValue(false));
        QCOMPARE(o.value(QStringLiteral("complete")), QJsonValue(true));
        QCOMPARE(o.value(QStringLiteral("units_checked")), QJsonValue(true));
        QVERIFY(o.value(QStringLiteral("notes")).isArray());
        // A successful JSON run writes nothing to standard error.
        QVERIFY2(run.err.isEmpty(), run.err);
    }

    // Every digit of a double survives the JSON: the value read back is the same double.
    void jsonNumbersRoundTrip()
    {
        // y is far below half a unit in the last place of 1/3. The sum is therefore the double
        // nearest 1/3, and it must come back from the JSON text as that same double.
        const Run run =
            vontrel(solve({QStringLiteral("-e"), QStringLiteral("x / 3 + y"), QStringLiteral("x=1"),
                           QStringLiteral("y=1e-300"), QStringLiteral("--json")}));
        QCOMPARE(run.status, Solved);
        const QJsonObject value = jsonOf(run.out)
                                      .value(QStringLiteral("solutions"))
                                      .toArray()
                                      .first()
                                      .toObject()
                                      .value(QString())
                                      .toObject();
        const double third = 1.0 / 3 + 1e-300;
        QCOMPARE(value.value(QStringLiteral("value")).toDouble(), third);
        QCOMPARE(value.value(QStringLiteral("si")).toDouble(), third);
    }

    // The formula in JSON: its "syntax" is an equation the program reads, and solved again it
    // gives the same solutions; an equation with no closed form gives "formula": null.
    void formulaReadsBack()
    {
        const auto s = [](const char *text) { return QString::fromUtf8(text); };
        // V²/R + c = P gives V² = (50 - 2) × 3 = 144, so V = ±12.
        const Run run = vontrel(solve({s("-e"), s("P = V^2 / R + c"), s("P=50"), s("R=3"), s("c=2"),
                                       s("--formula"), s("--json")}));
        QCOMPARE(run.status, Solved);
        const QJsonObject formula = jsonOf(run.out).value(s("formula")).toObject();
        const QString syntax = formula.value(s("syntax")).toString();
        // The formula's syntax text must begin with the unknown, so that it can be passed back as
        // an equation.
        QVERIFY2(syntax.startsWith(s("V = ")), qPrintable(syntax));
        QVERIFY(!formula.value(s("latex")).toString().isEmpty());
        // Solving the formula's own text with the same values must print the same two roots.
        const Run back = vontrel(solve({s("-e"), syntax, s("P=50"), s("R=3"), s("c=2")}));
        QCOMPARE(back.status, Solved);
        QCOMPARE(lines(back.out), (QStringList{s("V = 12"), s("V = −12")}));

        // x^x = 4 has the root 2 in [1, 3] but no closed form, so the solve still succeeds while
        // formula is null.
        const Run none = vontrel(solve(
            {s("-e"), s("x^x = 4"), s("--formula"), s("--json"), s("--range"), s("1"), s("3")}));
        QCOMPARE(none.status, Solved);
        QCOMPARE(jsonOf(none.out).value(s("formula")), QJsonValue(QJsonValue::Null));
    }

    // Several equations solved together: each solution a set of values, in plain lines and in
    // JSON; --range applies to the --for it follows. The projectile's flight time and range
    // with θ between 0 and π/2 have exactly two solutions.
    void aSetIsSolvedTogether()
    {
        const auto s = [](const char *text) { return QString::fromUtf8(text); };
        // These are two equations with five defined rows. v, g and R are given and t and θ are
        // found together. --range applies to theta because it follows theta's --for.
        const QStringList set{s("-e"),
                              s("t = 2 v sin(theta)/g"),
                              s("-e"),
                              s("R = v cos(theta) t"),
                              s("-d"),
                              s("t = time: s"),
                              s("-d"),
                              s("theta = angle: rad"),
                              s("-d"),
                              s("v = speed: m/s"),
                              s("-d"),
                              s("g = gravity: m/s^2"),
                              s("-d"),
                              s("R = range: m"),
                              s("v=20"),
                              s("g=9.81"),
                              s("R=38.003632455340515"),
                              s("--for"),
                              s("theta"),
                              s("--range"),
                              s("0"),
                              s("1.5707963"),
                              s("--for"),
                              s("t")};
        const Run plain = vontrel(solve(set));
        QCOMPARE(plain.status, Solved);
        // sin 2θ = R g / v² ≈ 0.932 gives θ = 0.6 or π/2 - 0.6 ≈ 0.970796 rad. t = 40 sin θ / 9.81
        // gives 2.30231 s for the first. Each line is one solution set.
        QCOMPARE(lines(plain.out), (QStringList{s("t = 2.30231 s, theta = 600 mrad"),
                                                s("t = 3.36528 s, theta = 970.796 mrad")}));
        const Run json = vontrel(solve(set + QStringList{s("--json")}));
        const QJsonObject o = jsonOf(json.out);
        // unknowns lists t before theta, although --for named theta first.
        QCOMPARE(o.value(s("unknowns")).toArray(), (QJsonArray{s("t"), s("theta")}));
        const QJsonArray solutions = o.value(s("solutions")).toArray();
        QCOMPARE(solutions.size(), 2);
        const QJsonObject first = solutions.first().toObject();
        QVERIFY(close(first.value(s("theta")).toObject().value(s("si")).toDouble(), 0.6));
        QCOMPARE(first.value(s("t")).toObject().value(s("unit")).toString(), s("s"));
    }

    // Values typed with their uncertainty: the solution carries its own, as the window shows it
    // and in the JSON in the value's unit; where first order cannot be trusted, null and the
    // interval from the inputs' extremes.
    void uncertaintiesAreCarried()
    {
        const auto s = [](const char *text) { return QString::fromUtf8(text); };
        // p = nRT/V = 2 × 8.31446 × 300 / 0.05 ≈ 99774 Pa. The relative uncertainties 0.01,
        // 0.5/300 and 0.01, combined in quadrature, give about 0.01424, which is about 1420.8 Pa.
        const QStringList gas{s("-e"),
                              s("p V = n R T"),
                              s("-d"),
                              s("p = pressure: Pa"),
                              s("-d"),
                              s("R = gas constant: J/(mol K)"),
                              s("n=2.00 ± 0.02 mol"),
                              s("T=300.0 ± 0.5 K"),
                              s("V=0.0500 ± 0.0005 m^3")};
        const Run plain = vontrel(solve(gas));
        QCOMPARE(plain.status, Solved);
        QCOMPARE(lines(plain.out), QStringList{s("p = 99.8 ± 1.4 kPa")});
        const Run json = vontrel(solve(gas + QStringList{s("--json")}));
        const QJsonObject p = jsonOf(json.out)
                                  .value(s("solutions"))
                                  .toArray()
                                  .first()
                                  .toObject()
                                  .value(s("p"))
                                  .toObject();
        // The uncertainty is in the value's unit, Pa, and must be within 0.1% of 1420.8.
        QVERIFY2(std::abs(p.value(s("uncertainty")).toDouble() - 1420.8) <= 1.4208, json.out);

        // At y = 0 the slope of √y is unbounded, so first order fails. Instead, the extremes y =
        // ±0.01 give the interval from √0.01 = 0.1 and its negative.
        const Run twice = vontrel(solve({s("-e"), s("x^2 = y"), s("y=0 ± 0.01"), s("--json")}));
        QCOMPARE(twice.status, Solved);
        const QJsonObject x = jsonOf(twice.out)
                                  .value(s("solutions"))
                                  .toArray()
                                  .first()
                                  .toObject()
                                  .value(s("x"))
                                  .toObject();
        QCOMPARE(x.value(s("uncertainty")), QJsonValue(QJsonValue::Null));
        QVERIFY(close(x.value(s("high")).toDouble(), 0.1));
        QVERIFY(close(x.value(s("low")).toDouble(), -0.1));
    }

    // --sweep prints the points as CSV: a header of names and units, one column per branch,
    // and every point solves the equation.
    void sweepPrintsItsPoints()
    {
        const auto s = [](const char *text) { return QString::fromUtf8(text); };
        // A logarithmic sweep of E from 1 to 100 in 4 points gives 1, 100^(1/3), 100^(2/3) and
        // 100. That is a header plus four rows.
        const Run run = vontrel(solve(
            KineticEnergy, {s("m=2"), s("--sweep"), s("E"), s("1"), s("100"), s("4"), s("--log")}));
        QCOMPARE(run.status, Solved);
        // The "\r"s are removed so that Windows line ends leave no stray character in the last
        // cell.
        const QStringList rows = lines(QByteArray(run.out).replace("\r", ""));
        QCOMPARE(rows.size(), 5);
        QCOMPARE(rows.first(), s("E (J),v (m/s),v (m/s)"));
        for (const QString &row : rows.mid(1)) {
            const QStringList cells = row.split(u',');
            QCOMPARE(cells.size(), 3);
            const double energy = cells[0].toDouble();
            for (const QString &cell : cells.mid(1))
                QVERIFY2(close(0.5 * 2 * cell.toDouble() * cell.toDouble(), energy),
                         qPrintable(row));
        }
        // The row after the first point holds 100^(1/3) ≈ 4.64158883361277, which shows the
        // spacing is logarithmic.
        QVERIFY(rows[2].startsWith(s("4.64158883361277")));
    }

    // A periodic equation lists the roots nearest zero and says there are more.
    void periodicSaysMore()
    {
        // With no --range, the first root listed is π/6 ≈ 0.523599. The remark on standard error
        // points to --range.
        const Run plain = vontrel(solve({QStringLiteral("-e"), QStringLiteral("sin(x) = 0.5")}));
        QCOMPARE(plain.status, Solved);
        QCOMPARE(lines(plain.out).first(), QStringLiteral("x = 0.523599"));
        QVERIFY2(plain.err.contains("--range"), plain.err);
        const Run json = vontrel(solve(
            {QStringLiteral("-e"), QStringLiteral("sin(x) = 0.5"), QStringLiteral("--json")}));
        QCOMPARE(jsonOf(json.out).value(QStringLiteral("more")), QJsonValue(true));
    }

    // Input that cannot be read: exit 2, the message on standard error, and {"error"} alone
    // on standard output with --json.
    void unreadable_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message"); // a part of it
        const auto s = [](const char *text) { return QString::fromUtf8(text); };
        // Each message column is a part of the error text, matched with contains.
        QTest::newRow("no equation") << solve({s("x=1")}) << s("give the equation");
        QTest::newRow("unknown option") << solve(KineticEnergy, {s("--bogus")}) << s("--bogus");
        QTest::newRow("option without its value")
            << solve(KineticEnergy, {s("--unit")}) << s("--unit");
        QTest::newRow("--range with one value")
            << solve(KineticEnergy, {s("--range"), s("-1")}) << s("two values");
        QTest::newRow("--range=…") << solve(KineticEnergy, {s("--range=1")}) << s("two values");
        QTest::newRow("--json=…") << solve(KineticEnergy, {s("--json=1")}) << s("no value");
        // KineticEnergy plus "x = 1" is 2 equations in E, m, v and x. With no values given that
        // leaves 4 unknowns, so 2 values are asked for.
        QTest::newRow("a set with too many unknowns")
            << solve(KineticEnergy, {s("-e"), s("x = 1")})
            << s("4 unknowns for 2 equations: give 2 of E, m, v, x.");
        // x = 1 and x = 2 share the single unknown x, which is one unknown short of two equations.
        QTest::newRow("a set with too few unknowns")
            << solve({s("-e"), s("x = 1"), s("-e"), s("x = 2")}) << s("1 unknown for 2 equations");
        QTest::newRow("several --for with one equation")
            << solve(KineticEnergy, {s("--for"), s("m"), s("--for"), s("v")}) << s("several --for");
        QTest::newRow("--log without --sweep")
            << solve(KineticEnergy, {s("E=9"), s("m=2"), s("--log")}) << s("--log goes with");
        QTest::newRow("--sweep of a variable the equation lacks")
            << solve(KineticEnergy, {s("m=2"), s("--sweep"), s("q"), s("1"), s("2"), s("3")})
            << s("no variable q");
        QTest::newRow("--define with --library")
            << solve({s("--library"), s("Ohm's law"), s("-d"), s("V = voltage: kV")})
            << s("--define");
        QTest::newRow("unreadable equation") << solve({s("-e"), s("x^2 = ")}) << s("cannot read");
        QTest::newRow("bad value") << solve(KineticEnergy, {s("E=abc"), s("m=2")}) << s("E: 'abc'");
        QTest::newRow("decimal comma") << solve(KineticEnergy, {s("E=1,5"), s("m=2")}) << s("E:");
        QTest::newRow("unknown unit") << solve(KineticEnergy, {s("E=9 foo"), s("m=2")}) << s("foo");
        QTest::newRow("not NAME=VALUE") << solve(KineticEnergy, {s("E")}) << s("NAME=VALUE");
        QTest::newRow("too few digits")
            << solve(KineticEnergy, {s("E=9"), s("m=2"), s("--digits"), s("2")}) << s("--digits");
        QTest::newRow("a variable the equation lacks")
            << solve(KineticEnergy, {s("E=9"), s("m=2"), s("q=1")}) << s("no variable q");
        QTest::newRow("a value given twice")
            << solve(KineticEnergy, {s("E=9"), s("m=2"), s("m=3")}) << s("m is given twice");
        QTest::newRow("--for a variable the equation lacks")
            << solve(KineticEnergy, {s("E=9"), s("m=2"), s("--for"), s("q")}) << s("no variable q");
        QTest::newRow("two values missing") << solve(KineticEnergy, {s("E=9")}) << s("(m, v)");
        QTest::newRow("every value given")
            << solve(KineticEnergy, {s("E=9"), s("m=2"), s("v=3")}) << s("--for");
        QTest::newRow("bad range")
            << solve(KineticEnergy, {s("E=9"), s("m=2"), s("--range"), s("1"), s("x")})
            << s("--range");
        // "--json" after "--guess" is not taken as the guess's value. The error names --guess.
        QTest::newRow("bad guess")
            << solve(KineticEnergy, {s("E=9"), s("m=2"), s("--guess"), s("--json")})
            << s("--guess");
        QTest::newRow("unknown --unit")
            << solve(KineticEnergy, {s("E=9"), s("m=2"), s("--unit"), s("foo")}) << s("--unit");
        QTest::newRow("--unit of another kind")
            << solve(KineticEnergy, {s("E=9"), s("m=2"), s("--unit"), s("kg")}) << s("speed");
        QTest::newRow("units that cannot be added")
            << solve({s("-e"), s("s = d + t"), s("d=3 m"), s("t=5 s")}) << s("cannot be added");
        QTest::newRow("--for with an expression")
            << solve({s("-e"), s("2 x"), s("x=1"), s("--for"), s("x")}) << s("expression");
        // Entries run from 1 to 15. 0, 16 and a word are all refused with the same range.
        QTest::newRow("entry 0") << solve({s("--entry"), s("0")}) << s("1 to 15");
        QTest::newRow("entry 16") << solve({s("--entry"), s("16")}) << s("1 to 15");
        QTest::newRow("entry not a number") << solve({s("--entry"), s("two")}) << s("1 to 15");
        // unreadable writes a one-entry catalogue, so entry 3 exists but is empty.
        QTest::newRow("an empty entry") << solve({s("--entry"), s("3")}) << s("entry 3");
        QTest::newRow("no such Library entry")
            << solve({s("--library"), s("Ohm")}) << s("no entry 'Ohm'; near it: 'Ohm's law'");
    }
    void unreadable()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        // Only "--entry 3" reads this catalogue. Its single row leaves entry 3 empty.
        m_sandbox->writeCatalogue({{QStringLiteral("One"), QStringLiteral("x = 1"), {}, {}}});

        const Run plain = vontrel(arguments);
        QCOMPARE(plain.status, Unreadable);
        // Unreadable input prints nothing on standard output. Standard error carries the message,
        // prefixed with "vontrel solve: ".
        QVERIFY(plain.out.isEmpty());
        QVERIFY2(QString::fromUtf8(plain.err).startsWith(QStringLiteral("vontrel solve: ")),
                 plain.err);
        QVERIFY2(QString::fromUtf8(plain.err).contains(message), plain.err);

        const Run json = vontrel(withJson(arguments));
        QCOMPARE(json.status, Unreadable);
        const QJsonObject o = jsonOf(json.out);
        // With --json, standard output holds an object whose only key is "error".
        QCOMPARE(o.keys(), QStringList{QStringLiteral("error")});
        QVERIFY2(o.value(QStringLiteral("error")).toString().contains(message), json.out);
        // Standard error is the same with and without --json.
        QCOMPARE(json.err, plain.err);
    }

    // Read, and without a real solution: exit 1, the reason on standard error; the JSON keeps
    // its shape with no solution.
    void noSolution_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("unknown");
        const auto s = [](const char *text) { return QString::fromUtf8(text); };
        QTest::newRow("a square is never negative") << solve({s("-e"), s("x^2 = -1")}) << s("x");
        // The roots ±3 both lie outside [-2, 2].
        QTest::newRow("nothing in the range")
            << solve(KineticEnergy, {s("E=9"), s("m=2"), s("--range"), s("-2"), s("2")}) << s("v");
        QTest::newRow("outside the domain") << solve({s("-e"), s("sqrt(x) = -2")}) << s("x");
    }
    void noSolution()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, unknown);
        const Run plain = vontrel(arguments);
        QCOMPARE(plain.status, NoSolution);
        QVERIFY(plain.out.isEmpty());
        QVERIFY2(plain.err.startsWith("vontrel solve: "), plain.err);

        const Run json = vontrel(withJson(arguments));
        QCOMPARE(json.status, NoSolution);
        const QJsonObject o = jsonOf(json.out);
        QCOMPARE(o.value(QStringLiteral("unknowns")).toArray(), QJsonArray{unknown});
        QCOMPARE(o.value(QStringLiteral("solutions")).toArray(), QJsonArray());
        // The JSON keeps the unknowns and an empty solutions array, and carries the reason as
        // exactly one note.
        QCOMPARE(o.value(QStringLiteral("notes")).toArray().size(), 1);
    }

    // --entry reads the catalogue and leaves the data file as it was, byte for byte and in its
    // time stamp; its lock file and scratch file are never made.
    void entryReadsOnly()
    {
        m_sandbox->writeCatalogue({{QStringLiteral("Kinetic"), QStringLiteral("E = 0.5 m v^2"),
                                    QStringLiteral("E = energy: J\nm = mass: kg\nv = speed: m/s"),
                                    QStringLiteral("moving mass")}});
        // The bytes, the modification time and the folder listing, hidden entries included, are
        // all captured before the run, so the three comparisons afterwards catch any write, touch
        // or leftover file.
        const QByteArray before = m_sandbox->dataBytes();
        const QDateTime modified = QFileInfo(m_sandbox->dataFile()).lastModified();
        const QStringList folder =
            QDir(m_sandbox->dataFolder()).entryList(QDir::AllEntries | QDir::Hidden);

        const Run run = vontrel(solve({QStringLiteral("--entry"), QStringLiteral("1"),
                                       QStringLiteral("E=9"), QStringLiteral("m=2")}));
        QCOMPARE(run.status, Solved);
        QCOMPARE(lines(run.out),
                 (QStringList{QStringLiteral("v = 3 m/s"), QString::fromUtf8("v = −3 m/s")}));
        QCOMPARE(m_sandbox->dataBytes(), before);
        QCOMPARE(QFileInfo(m_sandbox->dataFile()).lastModified(), modified);
        QCOMPARE(QDir(m_sandbox->dataFolder()).entryList(QDir::AllEntries | QDir::Hidden), folder);
    }

    // With no data file, every entry is empty, and nothing is created: no file, no folder.
    void entryWithoutDataFile()
    {
        // No catalogue is written, so there is no data file and entry 1 is empty, which makes the
        // input unreadable.
        const Run run = vontrel(
            solve({QStringLiteral("--entry"), QStringLiteral("1"), QStringLiteral("--json")}));
        QCOMPARE(run.status, Unreadable);
        QVERIFY(jsonOf(run.out).contains(QStringLiteral("error")));
        // Neither the data folder nor anything in the local application data folder may exist
        // afterwards.
        QVERIFY(!QFileInfo::exists(m_sandbox->dataFolder()));
        QCOMPARE(QDir(m_sandbox->localAppData()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // Nothing of the windows' start-up happens: the data folder is not set up, no settings are
    // written, and the guard against a second running copy is not taken.
    void solveLeavesNoTrace()
    {
        QTemporaryDir runtime;
        QProcessEnvironment env = noDisplay();
        // A private runtime directory is used, so anything a running-copy guard placed there would
        // show up in the listing below.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        const Run run =
            vontrel(solve(KineticEnergy, {QStringLiteral("E=9"), QStringLiteral("m=2")}), env);
        QCOMPARE(run.status, Solved);
        const auto entries = [](const QString &folder) {
            return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        };
        // The local application data, the roaming application data and the runtime directory must
        // all be empty after a solve.
        QCOMPARE(entries(m_sandbox->localAppData()), QStringList());
        QCOMPARE(entries(m_sandbox->roamingAppData()), QStringList());
        QCOMPARE(entries(runtime.path()), QStringList());
    }

    // The command line never asks for a display: with one named that does not exist, and the
    // X11 platform asked for, a window would fail to start; the solve does not notice.
    void needsNoDisplay()
    {
        QProcessEnvironment env = noDisplay();
        // :97 names a display that is expected not to exist, and the xcb platform is forced. Any
        // window start-up would fail, yet the solve succeeds with nothing on standard error.
        env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":97"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        const Run run =
            vontrel(solve(KineticEnergy, {QStringLiteral("E=9"), QStringLiteral("m=2")}), env);
        QCOMPARE(run.status, Solved);
        QCOMPARE(lines(run.out).size(), 2);
        QVERIFY2(run.err.isEmpty(), run.err);
    }

    void helpAndVersion_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("firstLine");
        const QString usage = QStringLiteral("Usage: vontrel solve [OPTIONS] [NAME=VALUE ...]");
        // The version text comes from VONTREL_VERSION, set when the tests are built.
        const QString version = QStringLiteral("Vontrel ") + QStringLiteral(VONTREL_VERSION);
        QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << version;
        QTest::newRow("solve --version") << solve({QStringLiteral("--version")}) << version;
        QTest::newRow("solve -h") << solve({QStringLiteral("-h")}) << usage;
        QTest::newRow("solve --help") << solve(KineticEnergy, {QStringLiteral("--help")}) << usage;
        // The top-level --help begins with the windowed usage, not the solve usage.
        QTest::newRow("--help")
            << QStringList{QStringLiteral("--help")}
            << QStringLiteral("Usage: vontrel                open the catalogue's windows");
    }
    void helpAndVersion()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, firstLine);
        const Run run = vontrel(arguments);
        // Help and version exit with the success status and are checked by their first line only.
        QCOMPARE(run.status, Solved);
        QCOMPARE(lines(run.out).value(0), firstLine);
    }
};

// QTEST_MAIN creates the application object and runs each private slot, once per data row for
// data-driven tests.
QTEST_MAIN(TestCli)
#include "test_cli.moc"
