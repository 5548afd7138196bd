// Several equations solved together: the projectile pair for every choice of two unknowns, the
// two launch angles of one range and flight time, the messages for too many or too few
// unknowns, for entries that disagree and for values that contradict an equation, and every
// equation set of the Library for every choice of its unknowns.
#include "solve/equation_set.h"
#include "solve/equation_sets.h"
#include "solve/set_solver.h"
#include "solve/solve_error.h"
#include "storage/equation_record.h"
#include "storage/fixed_text.h"

#include <QSet>
#include <QTest>

#include <bit>
#include <cmath>
#include <numbers>

using namespace solve;

namespace {

// Relative tolerance for close(): a result passes when it lies within 1e-9 of the expected value's
// magnitude.
constexpr double RelativeTolerance = 1e-9;
// The same starts as the window's, without its time limit: what is found does not depend on how
// busy the machine is (or on a sanitizer's pace).
const SystemLimits Unhurried{SystemLimits().maxStarts, std::chrono::seconds(60)};

// Name, equation and definitions, one "name = meaning: unit" per CRLF-separated line. t, v and θ
// also appear in Range, but g appears only here, so merging the two entries gives the five rows t,
// v, θ, g, R.
const EntryText FlightTime{QStringLiteral("Projectile flight time"),
                           QStringLiteral("t = 2 v sin(θ)/g"),
                           QStringLiteral("t = flight time: s\r\nv = launch speed: m/s\r\n"
                                          "θ = launch angle: rad\r\ng = gravity: m/s^2")};
// Shares v, θ and t with FlightTime and adds R, so the pair has two equations in five variables
// and any two of the five can be left unknown.
const EntryText Range{QStringLiteral("Projectile range"), QStringLiteral("R = v cos(θ) t"),
                      QStringLiteral("R = range: m\r\nv = launch speed: m/s\r\n"
                                     "θ = launch angle: rad\r\nt = flight time: s")};

// One consistent set of true values: t and R are worked out from v, θ and g with the two equations
// themselves. So any three of the five, given as text, must give back the other two. With v = 20,
// θ = 0.6 and g = 9.81, t ≈ 2.302 s and R ≈ 38.0 m.
struct Projectile
{
    // Default member initialisers run in declaration order, so v, theta and g must stay above t,
    // and t above R, or t and R would be computed from uninitialised members.
    double v = 20, theta = 0.6, g = 9.81;
    double t = 2 * v * std::sin(theta) / g;
    double R = v * std::cos(theta) * t;
};

// Seventeen significant digits are enough for a double to read back from its text unchanged, so
// handing a value over as text loses nothing.
QString number(double x) { return QString::number(x, 'g', 17); }

bool close(double actual, double expected)
{
    // The 1e-12 floor keeps the bound above zero when the expected value is 0; that case then
    // needs an absolute match within 1e-21.
    return std::abs(actual - expected) <= RelativeTolerance * std::max(std::abs(expected), 1e-12);
}

// Whether one solution gives every unknown its expected value, in the unit shown.
bool found(const SetSolution &s, const QHash<QString, double> &expected)
{
    // Passes if any one listed solution matches, because a set may have several (two launch
    // angles, both signs of a root). values[u] belongs to s.unknowns[u], and expected.value gives
    // 0 for a name that is missing from the hash.
    for (const QList<Quantity> &values : s.solutions) {
        bool all = true;
        for (qsizetype u = 0; u < s.unknowns.size(); ++u)
            all = all && close(values[u].shownValue(), expected.value(s.unknowns[u]));
        if (all)
            return true;
    }
    return false;
}

// Every solution line with 17 digits, for failure messages that show what the solver did find.
QString listed(const SetSolution &s) { return s.lines(17).join(QStringLiteral(" / ")); }

// Returns the solve error's message, or an empty string when the set solves, so message tests can
// compare text directly.
QString solveMessage(const QList<EntryText> &entries, const SetRequest &request)
{
    try {
        // Unhurried keeps the starts of the window's limits but drops its time limit, so the
        // results do not depend on machine speed.
        solveSet(entries, request, Unhurried);
    } catch (const SolveError &e) {
        return e.message();
    }
    return QString();
}

} // namespace

class TestSets : public QObject
{
    Q_OBJECT

private slots:
    void projectileEveryPair_data();
    void projectileEveryPair();
    void projectileTwoAngles();
    void anglesWithoutRangeSayThereAreMore();
    void rowsMergeAcrossEntries();
    void signsGuessesAndMarks();
    void messages_data();
    void messages();
    void unitsCheckedAcrossTheSet();
    void librarySetsFitTheCatalogue();
    void librarySetsEveryChoice();
};

// Adds one row for each unordered pair of the five names, ten in all (5 choose 2). Tags look like
// "R,v".
void TestSets::projectileEveryPair_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    const QStringList names{QStringLiteral("R"), QStringLiteral("v"), QStringLiteral("θ"),
                            QStringLiteral("t"), QStringLiteral("g")};
    // j starts at i + 1, so each pair appears once and a name is never paired with itself.
    for (qsizetype i = 0; i < names.size(); ++i)
        for (qsizetype j = i + 1; j < names.size(); ++j)
            QTest::addRow("%s,%s", qUtf8Printable(names[i]), qUtf8Printable(names[j]))
                << names[i] << names[j];
}

// Three values are given with their units, and the two equations must give back the remaining
// pair.
void TestSets::projectileEveryPair()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    const Projectile p;
    const QHash<QString, double> truth{{QStringLiteral("R"), p.R},
                                       {QStringLiteral("v"), p.v},
                                       {QStringLiteral("θ"), p.theta},
                                       {QStringLiteral("t"), p.t},
                                       {QStringLiteral("g"), p.g}};
    // Unit suffixes start with a space so they can be appended straight to the number text; they
    // are trimmed before being compared with a solved unit's text.
    const QHash<QString, QString> units{{QStringLiteral("R"), QStringLiteral(" m")},
                                        {QStringLiteral("v"), QStringLiteral(" m/s")},
                                        {QStringLiteral("θ"), QStringLiteral(" rad")},
                                        {QStringLiteral("t"), QStringLiteral(" s")},
                                        {QStringLiteral("g"), QStringLiteral(" m/s^2")}};
    SetRequest request;
    // Gives every variable except the two under test, for example v, t and g when the row is
    // "R,θ".
    for (auto it = truth.cbegin(); it != truth.cend(); ++it)
        if (it.key() != first && it.key() != second)
            request.values.insert(it.key(), number(it.value()) + units.value(it.key()));
    const SetSolution s = solveSet({FlightTime, Range}, request, Unhurried);
    // found() only needs one matching solution: some pairs, such as θ with t from R, also have
    // other valid solutions.
    QVERIFY2(found(s, truth), qPrintable(listed(s)));
    QVERIFY(s.unitsChecked);
    // Each solution's unknowns must come back in their row's defined unit, not just as the right
    // number.
    for (const QList<Quantity> &values : s.solutions)
        for (qsizetype u = 0; u < s.unknowns.size(); ++u)
            QCOMPARE(values[u].unit.text, units.value(s.unknowns[u]).trimmed());
}

// Combining the two equations gives R = v² sin(2θ)/g. That is symmetric about π/4, so one range
// has two launch angles in [0, π/2].
void TestSets::projectileTwoAngles()
{
    const Projectile p;
    SetRequest request;
    request.values = {{QStringLiteral("v"), QStringLiteral("20 m/s")},
                      {QStringLiteral("g"), QStringLiteral("9.81 m/s^2")},
                      {QStringLiteral("R"), number(p.R) + QStringLiteral(" m")}};
    // A hint is (low, high, guess). Here θ is bounded to [0, π/2] and no guess is given, which
    // limits the periodic angle to one quarter turn.
    request.hints.insert(QStringLiteral("θ"),
                         {QStringLiteral("0"), number(std::numbers::pi / 2), QString()});
    const SetSolution s = solveSet({FlightTime, Range}, request, Unhurried);
    // Unknowns follow the merged row order (t, v, θ, g, R), so t comes before θ. In each solution,
    // index 0 is t and index 1 is θ.
    QCOMPARE(s.unknowns, QStringList({QStringLiteral("t"), QStringLiteral("θ")}));
    QCOMPARE(s.solutions.size(), 2);
    // The range closes off the angle's repeats, so no "and more" is reported.
    QVERIFY(!s.moreSolutions);
    // The other angle of the same range is its complement to a right angle.
    const double other = std::numbers::pi / 2 - p.theta;
    // The other angle is about 0.9708 rad. Its flight time is 2·20·sin(0.9708)/9.81 ≈ 3.365 s.
    const double tOther = 2 * p.v * std::sin(other) / p.g;
    // The smaller angle (0.6 rad, t ≈ 2.302 s) is expected to come first.
    QVERIFY2(close(s.solutions[0][1].si, p.theta) && close(s.solutions[0][0].si, p.t),
             qPrintable(listed(s)));
    QVERIFY2(close(s.solutions[1][1].si, other) && close(s.solutions[1][0].si, tOther),
             qPrintable(listed(s)));
    // line(i, 4) prints four significant digits. The second line shows π/2 − 0.6 ≈ 0.9708 rad.
    QCOMPARE(s.line(0, 4), QStringLiteral("t = 2.302 s, θ = 0.6 rad"));
    QCOMPARE(s.line(1, 4), QStringLiteral("t = 3.365 s, θ = 0.9708 rad"));
}

// Without a range an angle repeats every whole turn: the turn around its guess is listed,
// then "and more".
void TestSets::anglesWithoutRangeSayThereAreMore()
{
    const Projectile p;
    SetRequest request;
    request.values = {{QStringLiteral("v"), QStringLiteral("20 m/s")},
                      {QStringLiteral("g"), QStringLiteral("9.81 m/s^2")},
                      {QStringLiteral("R"), number(p.R) + QStringLiteral(" m")}};
    const SetSolution s = solveSet({FlightTime, Range}, request, Unhurried);
    // With no range for θ, the periodic angle has more solutions than are listed, and this flag
    // says so.
    QVERIFY(s.moreSolutions);
    QVERIFY2(found(s, {{QStringLiteral("θ"), p.theta}, {QStringLiteral("t"), p.t}}),
             qPrintable(listed(s)));
    // With no guess for θ, every listed angle must lie within π of zero (1e-9 of slack for
    // rounding).
    for (const QList<Quantity> &values : s.solutions)
        QVERIFY(std::abs(values[1].si) <= std::numbers::pi + 1e-9);
    // The "and more" text is the last line and asks for a range.
    QCOMPARE(s.lines().last(), QStringLiteral("and more: give a range"));
}

void TestSets::rowsMergeAcrossEntries()
{
    // Rows merge by name across entries, in order of first appearance: FlightTime gives t, v, θ,
    // g, and Range adds only R.
    const EquationSet set({FlightTime, Range});
    QStringList names;
    for (const SetRow &r : set.rows())
        names << r.row.name;
    QCOMPARE(names, QStringList({QStringLiteral("t"), QStringLiteral("v"), QStringLiteral("θ"),
                                 QStringLiteral("g"), QStringLiteral("R")}));
    // equations holds the indexes of the entries that use a row: t is in both, R only in the
    // second.
    QCOMPARE(set.rows()[0].equations, QList<int>({0, 1}));
    QCOMPARE(set.rows()[4].equations, QList<int>({1}));
    QVERIFY(set.conflicts().isEmpty());
    // Every row has a defined unit that fits both equations, so the units can be checked.
    QVERIFY(set.unitsChecked());
    // A definition that one entry leaves open, another fills.
    const EquationSet open(
        {{QStringLiteral("a"), QStringLiteral("F = m a"), QString()},
         {QStringLiteral("b"), QStringLiteral("W = m g"), QStringLiteral("m = mass: kg")}});
    // The first entry leaves m undefined and the second defines it, so the merged row takes kg.
    QCOMPARE(open.rows()[open.rowIndex(QStringLiteral("m"))].row.unitText, QStringLiteral("kg"));
}

// Each reading of a "±" is solved; a guess puts the nearest solution first; a marked row with a
// value is solved for, its value only a guess, and a note says so.
void TestSets::signsGuessesAndMarks()
{
    // With z = 1, y = 4z gives y = 4, and the two readings of ± give x = 2 and x = −2.
    const QList<EntryText> entries{{QStringLiteral("a"), QStringLiteral("x = ±sqrt(y)"), QString()},
                                   {QStringLiteral("b"), QStringLiteral("y = 4 z"), QString()}};
    SetRequest request;
    request.values = {{QStringLiteral("z"), QStringLiteral("1")}};
    SetSolution s = solveSet(entries, request, Unhurried);
    QCOMPARE(s.unknowns, QStringList({QStringLiteral("x"), QStringLiteral("y")}));
    // Shown minus signs are U+2212, not the hyphen that was typed; the + reading is listed first.
    QCOMPARE(s.lines(),
             QStringList({QStringLiteral("x = 2, y = 4"), QStringLiteral("x = \u22122, y = 4")}));
    // A guess of −1.5 is nearer −2 than 2, so the −2 solution moves to the top.
    request.hints.insert(QStringLiteral("x"), {QString(), QString(), QStringLiteral("-1.5")});
    s = solveSet(entries, request, Unhurried);
    QCOMPARE(s.lines().first(), QStringLiteral("x = \u22122, y = 4"));
    // A range leaves one.
    request.hints.insert(QStringLiteral("x"),
                         {QStringLiteral("0"), QStringLiteral("10"), QString()});
    // insert replaces x's hint, so the guess of −1.5 is gone and only the range [0, 10] applies.
    // That rules out −2.
    s = solveSet(entries, request, Unhurried);
    QCOMPARE(s.lines(), QStringList{QStringLiteral("x = 2, y = 4")});
    // The range [5, 10] excludes both 2 and −2, so solving fails with the range message.
    request.hints.insert(QStringLiteral("x"),
                         {QStringLiteral("5"), QStringLiteral("10"), QString()});
    QCOMPARE(solveMessage(entries, request),
             QStringLiteral("No solution fits every equation in the ranges given."));
    // Hints are cleared, so the −3 typed for the marked x is its only guess. −2 is nearer, so it
    // is listed first.
    request.hints.clear();
    request.values.insert(QStringLiteral("x"), QStringLiteral("-3"));
    // Marking x makes it an unknown even though its box holds a value.
    request.targets = {QStringLiteral("x")};
    s = solveSet(entries, request, Unhurried);
    QCOMPARE(s.lines().first(), QStringLiteral("x = \u22122, y = 4"));
    QCOMPARE(s.notes,
             QStringList{QStringLiteral("The value in x's box was used only as a first guess.")});
}

void TestSets::messages_data()
{
    QTest::addColumn<QList<EntryText>>("entries");
    // Each entry is "name=value" with a bare number; messages() splits it at the first '='.
    QTest::addColumn<QStringList>("values"); // name=value
    QTest::addColumn<QString>("message");
    const QList<EntryText> pair{FlightTime, Range};
    // With only g given, t, v, θ and R are unknown: four unknowns for two equations, so two more
    // values are asked for. The names come in row order without g.
    QTest::newRow("three unknowns for two equations")
        << pair << QStringList{QStringLiteral("g=9.81")}
        << QStringLiteral("4 unknowns for 2 equations: give 2 of t, v, θ, R.");
    // With g and θ given, t, v and R are left: one more value is needed.
    QTest::newRow("one too many") << pair
                                  << QStringList{QStringLiteral("g=9.81"), QStringLiteral("θ=0.6")}
                                  << QStringLiteral(
                                         "3 unknowns for 2 equations: give one of t, v, R.");
    // With four values given, only t is unknown but both equations still apply, so the set is
    // over-determined.
    QTest::newRow("too few unknowns")
        << pair
        << QStringList{QStringLiteral("g=9.81"), QStringLiteral("θ=0.6"), QStringLiteral("v=20"),
                       QStringLiteral("R=37")}
        << QStringLiteral("1 unknown for 2 equations: there are more equations than unknowns, so "
                          "they would contradict each other; leave one more value empty.");
    // The true flight time for v = 20, θ = 0.6, g = 9.81 is about 2.302, not 5. With R unknown,
    // FlightTime has no unknown left, so it is checked alone and named.
    QTest::newRow("a given equation that does not hold")
        << pair
        << QStringList{QStringLiteral("g=9.81"), QStringLiteral("θ=0.6"), QStringLiteral("v=20"),
                       QStringLiteral("t=5")}
        << QStringLiteral("'Projectile flight time' does not hold for the values given: they "
                          "contradict each other. Leave one of t, v, θ, g empty.");
    // Both equations' variables are all filled, so nothing is left to solve for.
    QTest::newRow("every value given")
        << pair
        << QStringList{QStringLiteral("g=9.81"), QStringLiteral("θ=0.6"), QStringLiteral("v=20"),
                       QStringLiteral("t=2.3023"), QStringLiteral("R=37")}
        << QStringLiteral("Every value is given: leave empty, or mark, the ones to find.");
    // The same name t has a time unit in one entry and a temperature unit in the other, so the
    // rows cannot merge.
    QTest::newRow("two kinds for one name")
        << QList<EntryText>{FlightTime,
                            {QStringLiteral("Heat"), QStringLiteral("Q = m c t"),
                             QStringLiteral("t = temperature rise: K")}}
        << QStringList{}
        << QStringLiteral("t is a time (s) in 'Projectile flight time' but a temperature (K) in "
                          "'Heat': give them different names.");
    // Three unknowns (z, x, y) for three equations, but x and y appear only together in the third.
    // One equation is left for two unknowns, and the message names y.
    QTest::newRow("unknowns the equations cannot fix apart")
        << QList<EntryText>{{QStringLiteral("a"), QStringLiteral("z = 2 c"), QString()},
                            {QStringLiteral("b"), QStringLiteral("z = 3 d"), QString()},
                            {QStringLiteral("c"), QStringLiteral("x + y = z"), QString()}}
        << QStringList{QStringLiteral("c=1"), QStringLiteral("d=2")}
        << QStringLiteral("The equations cannot fix y apart from the other unknowns: give a "
                          "value for y and leave another empty.");
    // With c = 0, the equations ask x + y to be 1 and 2 at once.
    QTest::newRow("contradicting equations")
        << QList<EntryText>{{QStringLiteral("a"), QStringLiteral("x + y = 1"), QString()},
                            {QStringLiteral("b"), QStringLiteral("x + y = 2 + c"), QString()}}
        << QStringList{QStringLiteral("c=0")}
        << QStringLiteral("No solution fits every equation: they contradict each other for the "
                          "values given.");
    // Both equations contain V and n only as n/V: pV = nRT fixes n/V = p/(RT), and ρ = M·n/V
    // repeats it. ρ is given consistently as 1e5·0.028/(8.314·300) ≈ 1.1226, so only the ratio is
    // fixed.
    QTest::newRow("equations that fix only a ratio")
        << QList<EntryText>{{QStringLiteral("a"), QStringLiteral("p V = n R T"), QString()},
                            {QStringLiteral("b"), QStringLiteral("rho = n M/V"), QString()}}
        << QStringList{QStringLiteral("p=100000"), QStringLiteral("R=8.314"),
                       QStringLiteral("T=300"), QStringLiteral("M=0.028"),
                       QStringLiteral("rho=") + number(1e5 * 0.028 / (8.314 * 300))}
        << QStringLiteral("The equations fix only a combination of V, n, not each of them: give a "
                          "value for one of them and leave another empty.");
}

void TestSets::messages()
{
    QFETCH(QList<EntryText>, entries);
    QFETCH(QStringList, values);
    QFETCH(QString, message);
    SetRequest request;
    for (const QString &v : values)
        request.values.insert(v.section(u'=', 0, 0), v.section(u'=', 1));
    QCOMPARE(solveMessage(entries, request), message);
}

// Checks unit kinds across the merged rows. v is a speed row in both entries, so a mass typed for
// it is rejected and the message starts with the row name.
void TestSets::unitsCheckedAcrossTheSet()
{
    // A value of the wrong kind names its row.
    SetRequest request;
    request.values = {{QStringLiteral("v"), QStringLiteral("20 kg")},
                      {QStringLiteral("g"), QStringLiteral("9.81")},
                      {QStringLiteral("θ"), QStringLiteral("0.6")}};
    QVERIFY(solveMessage({FlightTime, Range}, request).startsWith(QStringLiteral("v is a speed")));
    // A row no entry gives a unit takes what the equations make of it, and typed units convert.
    const QList<EntryText> ohm{{QStringLiteral("Ohm's law"), QStringLiteral("V = I R"),
                                QStringLiteral("V = voltage: V\r\nI = current: A\r\n"
                                               "R = resistance: ohm")},
                               {QStringLiteral("Power"), QStringLiteral("P = V I"), QString()}};
    // Resets every field of the request, including the earlier values.
    request = {};
    // 500 mA is 0.5 A and 12 kohm is 12000 ohm, so V = 0.5·12000 = 6000 V and P = 6000·0.5 = 3000
    // W. P's unit W comes from V·I, because Power defines nothing.
    request.values = {{QStringLiteral("I"), QStringLiteral("500 mA")},
                      {QStringLiteral("R"), QStringLiteral("12 kohm")}};
    // This solve uses the default limits, not Unhurried.
    SetSolution s = solveSet(ohm, request);
    QCOMPARE(s.unknowns, QStringList({QStringLiteral("V"), QStringLiteral("P")}));
    QCOMPARE(s.lines(), QStringList{QStringLiteral("V = 6000 V, P = 3000 W")});
    // With two values the equations must share, both signs of the current.
    request.values = {{QStringLiteral("P"), QStringLiteral("6 W")},
                      {QStringLiteral("R"), QStringLiteral("6 ohm")}};
    s = solveSet(ohm, request);
    QVERIFY2(found(s, {{QStringLiteral("V"), 6}, {QStringLiteral("I"), 1}}), qPrintable(listed(s)));
    QVERIFY2(found(s, {{QStringLiteral("V"), -6}, {QStringLiteral("I"), -1}}),
             qPrintable(listed(s)));
    QCOMPARE(s.solutions.size(), 2);
    // A given value whose kind does not fit the equation.
    request.values = {{QStringLiteral("P"), QStringLiteral("6 m")},
                      {QStringLiteral("R"), QStringLiteral("6 ohm")}};
    // P has no defined unit, so its kind comes from V·I. The typed length is rejected and the
    // message names the entry.
    QCOMPARE(
        solveMessage(ohm, request),
        QStringLiteral("In 'Power', P is a length in m but the equation makes it power in W."));
}

// Each equation of a set can be added to the catalogue as it stands: every field fits as stored.
void TestSets::librarySetsFitTheCatalogue()
{
    // Counts UTF-16 code units after NFC composition, the form in which the text is compared with
    // the storage widths.
    const auto stored = [](const QString &text) {
        return text.normalized(QString::NormalizationForm_C).size();
    };
    // Set names must be unique across the library.
    QSet<QString> names;
    for (const EquationSetEntry &set : EquationSets::shared().sets()) {
        QVERIFY2(!names.contains(set.name), qPrintable(set.name));
        names << set.name;
        // Each library set holds two to four equations.
        QVERIFY(set.equations.size() >= 2 && set.equations.size() <= 4);
        for (const LibraryEntry &e : set.equations) {
            // All four fields are checked together: no character in them may be reported as
            // unstorable.
            QCOMPARE(
                storage::unstorableCharacters(e.name + e.equation + e.variables + e.description),
                QString());
            QVERIFY2(stored(e.name) <= qsizetype(storage::NameWidth), qPrintable(e.name));
            QVERIFY2(stored(e.equation) <= qsizetype(storage::EquationWidth), qPrintable(e.name));
            QVERIFY2(stored(e.variables) <= qsizetype(storage::VariablesWidth), qPrintable(e.name));
            QVERIFY2(stored(e.description) <= qsizetype(storage::DescriptionWidth),
                     qPrintable(e.name));
            // Round-trips each equation through a stored record. The variables use stored line
            // breaks in the library and are converted first. What the record shows must equal the
            // original text.
            const auto record = storage::EquationRecord::fromTexts(
                e.name, e.equation, storage::fromStoredLineBreaks(e.variables), e.description);
            QCOMPARE(record.shownEquation(), e.equation);
            QCOMPARE(record.shownVariables(), storage::fromStoredLineBreaks(e.variables));
        }
    }
}

// For every library set and every choice of k unknowns among its n rows (k being the number of
// equations), the other rows are given from the set's check values, and the truth must come back.
void TestSets::librarySetsEveryChoice()
{
    const EquationSets &sets = EquationSets::shared();
    // Requires a library of at least 20 sets.
    QVERIFY(sets.sets().size() >= 20);
    for (const EquationSetEntry &set : sets.sets()) {
        // One solver per set is reused for every choice of unknowns, so the set's rows and checks
        // are built once.
        const SetSolver solver(set.entries());
        QVERIFY2(solver.set().conflicts().isEmpty(), qPrintable(set.name));
        QVERIFY2(solver.set().unitsChecked(), qPrintable(set.name + solver.set().unitsNote()));
        QHash<QString, double> truth;
        for (const auto &[name, value] : set.check)
            truth.insert(name, value);
        // check must give exactly one value per merged row. Otherwise truth.value would give 0 for
        // a missing row.
        QCOMPARE(truth.size(), solver.set().rows().size());
        const auto rows = solver.set().rows();
        const int n = static_cast<int>(rows.size());
        const int k = static_cast<int>(set.equations.size());
        int solved = 0;
        // mask runs over all subsets of the n rows, and popcount keeps those with exactly k bits
        // set. For the projectile pair (n = 5, k = 2) that is ten choices. The shift needs n below
        // 32.
        for (unsigned mask = 0; mask < (1U << n); ++mask) {
            if (std::popcount(mask) != k)
                continue;
            SetRequest request;
            for (int i = 0; i < n; ++i) {
                const VariableRow &row = rows[i].row;
                // A clear bit means the row is given, with its check value in its row's unit text.
                // Set bits are the unknowns.
                if (!(mask & (1U << i)))
                    request.values.insert(row.name,
                                          number(truth.value(row.name)) + u' ' + row.unitText);
            }
            try {
                // A failure to solve is only acceptable when the error is structural (see the
                // messages accepted below).
                const SetSolution s = solver.solve(request, Unhurried);
                QVERIFY2(found(s, truth), qPrintable(set.name + QStringLiteral(": ") + listed(s)));
                // Counts successful choices, so a set that never solves fails below.
                ++solved;
            } catch (const SolveError &e) {
                // A choice the equations cannot settle: some unknowns share too few equations.
                QVERIFY2(e.message().startsWith(QStringLiteral("The equations cannot fix")) ||
                             e.message().startsWith(QStringLiteral("The equations fix only")) ||
                             e.message().contains(QStringLiteral(" unknowns for ")),
                         qPrintable(set.name + QStringLiteral(": ") + e.message()));
            }
        }
        // At least one choice of unknowns must solve for each set.
        QVERIFY2(solved > 0, qPrintable(set.name));
    }
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestSets)
#include "test_sets.moc"
