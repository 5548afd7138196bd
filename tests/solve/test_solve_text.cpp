// What a value box takes besides a number and a unit (constants, simple arithmetic), the table of
// constants against the values it was copied from, and results as people read them: prefixes,
// significant digits, and the units a result is offered in.
#include "solve/constants.h"
#include "solve/quantity.h"
#include "solve/report_text.h"
#include "solve/result_text.h"
#include "solve/typed_text.h"
#include "solve/value_text.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <climits>
#include <numbers>

#include <cmath>

using namespace solve;

namespace {

// Every lookup in these tests goes through this one shared registry, so units found by text, units
// of a kind, and the units offered for a result all come from the same table.
const Units &units() { return Units::shared(); }
// Empty text gives a default-constructed Unit instead of a registry lookup. Dimensionless table
// rows and constants with no unit text take this path.
Unit unitOf(const QString &text) { return text.isEmpty() ? Unit{} : units().unit(text); }

// "6.674 30 e-11" → 6.6743e-11 and the digits it shows (the last place); "..." is dropped.
std::pair<double, double> publishedValue(QString text)
{
    // The ellipsis marks a decimal that does not end, and the spaces group digits. Both are
    // stripped first so that neither counts as a shown digit. Example: "6.674 30 e-11" becomes
    // "6.67430e-11".
    text.remove(QStringLiteral("..."));
    text.remove(u' ');
    // The split at 'e' gives the mantissa and the exponent. Text with no 'e' has exponent 0 and
    // the whole text as mantissa.
    const qsizetype e = text.indexOf(u'e');
    const QString mantissa = e < 0 ? text : text.left(e);
    const int exponent = e < 0 ? 0 : text.mid(e + 1).toInt();
    const qsizetype point = mantissa.indexOf(u'.');
    // This counts every digit after the point, trailing zeros included. For "6.67430" that is 5
    // decimals, so the place is 10^(-11-5) = 1e-16, one unit in the last printed digit.
    const int decimals = point < 0 ? 0 : static_cast<int>(mantissa.size() - point - 1);
    return {text.toDouble(), std::pow(10.0, exponent - decimals)};
}

// This turns a table's quantity name into the name findConstant is asked for. "mag. mom." is
// replaced before "mag. " because the shorter pattern is a prefix of the longer one; replacing it
// first would leave "magnetic mom.".
QString expanded(QString name)
{
    name.replace(QStringLiteral("mag. mom."), QStringLiteral("magnetic moment"));
    name.replace(QStringLiteral("gyromag."), QStringLiteral("gyromagnetic"));
    name.replace(QStringLiteral("mag. "), QStringLiteral("magnetic "));
    // Two names are swapped outright rather than expanded. The startsWith check catches any
    // wording that follows "Coulomb constant," in the table.
    if (name == QStringLiteral("Rydberg constant times hc in J"))
        return QStringLiteral("Rydberg energy");
    if (name.startsWith(QStringLiteral("Coulomb constant,")))
        return QStringLiteral("Coulomb constant");
    return name;
}

} // namespace

// Each private slot is one Qt Test function. A slot ending in _data supplies rows to the slot of
// the same name without the suffix, which reads each column with QFETCH in the order the columns
// were added.
class TestSolveText : public QObject
{
    Q_OBJECT

private slots:
    // Every data line of the table file is matched by name to a constant, and its value, exactness
    // and unit kind are checked. All mismatches are gathered into one failure message instead of
    // stopping at the first.
    void theConstantsAreThePublishedValues()
    {
        // The table's path comes from the CODATA_TABLE macro given at build time. The open must
        // succeed, or the test fails before any comparison.
        QFile file(QStringLiteral(CODATA_TABLE));
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        int compared = 0;
        QStringList problems;
        // Opened in Text mode, line endings arrive as '\n', so a single split yields one entry per
        // table line.
        const QList<QByteArray> lines = file.readAll().split('\n');
        for (const QByteArray &raw : lines) {
            const QString line = QString::fromUtf8(raw);
            // Columns are separated by runs of two or more whitespace characters. Single spaces
            // inside a name or between digit groups (as in "6.674 30 e-11") therefore stay within
            // one column.
            const QStringList columns = line.split(QRegularExpression(QStringLiteral("\\s{2,}")));
            // This skips comment lines, dashed rule lines, the header row, and anything with fewer
            // than three columns. A blank line splits to a single column, so it is skipped too.
            if (line.startsWith(u'#') || line.startsWith(u'-') || columns.size() < 3 ||
                columns.first() == QStringLiteral("Quantity"))
                continue;
            // An unknown name is recorded and skipped, so the value checks below only ever run
            // with a non-null constant.
            const Constant *c = findConstant(expanded(columns.at(0)));
            if (!c) {
                problems << QStringLiteral("not in the table: ") + columns.at(0);
                continue;
            }
            // A fourth column, when present, is the unit. Without one the value is dimensionless
            // and unitOf gives the default Unit.
            const QString unit = columns.size() > 3 ? columns.at(3) : QString();
            const auto [published, place] = publishedValue(columns.at(1));
            // The published value and the size of its last digit both go through the same unit, so
            // the comparison is made in SI.
            const double value = unitOf(unit).toSi(published);
            // The place is scaled by the unit's factor only, with no offset, because it is a
            // difference and not a reading.
            const double lastPlace = place * unitOf(unit).scale;
            // The uncertainty column reads "(exact)" for defined values. Any other text counts as
            // measured.
            const bool exact = columns.at(2) == QStringLiteral("(exact)");
            // The constant is converted through its own unit text, so it may be stored in any unit
            // of the right kind. Example: G's place is 1e-16, so a measured G may differ by at
            // most about 0.5e-16. The 1.000001 factor absorbs rounding in pow and in the scale
            // product at the boundary.
            const double inTable = unitOf(c->unitText).toSi(c->value);
            // Within the last published digit (exact values are cut short, not rounded).
            if (std::abs(inTable - value) > (exact ? 1.0 : 0.5) * lastPlace * 1.000001)
                problems << QStringLiteral("%1: %2, published %3")
                                .arg(c->name, QString::number(inTable, 'g', 17), columns.at(1));
            // Exactness must agree in both directions: a defined value marked measured is reported
            // as well.
            if (c->exact != exact)
                problems << c->name + QStringLiteral(": exact or not");
            // The two units only need the same dimension, not the same text. The comparison is
            // written as !(==) and so needs nothing beyond operator==.
            if (!(unitOf(unit).dimension == unitOf(c->unitText).dimension))
                problems << c->name + QStringLiteral(": unit ") + c->unitText;
            // A line counts once it is matched by name, even if problems were recorded for it.
            ++compared;
        }
        // All problems are printed together, one per line, in the failure message.
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
        // The floor of 60 catches a table that parsed into almost nothing, for example if the
        // column separator no longer matched.
        QVERIFY(compared >= 60);
        // The number of matched table lines has to equal the number of constants in the list.
        QCOMPARE(compared, constants().size());
    }

    // Across the whole list, symbols must be unique, each constant must come back by symbol and by
    // its name in upper case, and every unit text must be empty or known to the registry.
    void everyConstantIsFoundBySymbolAndName()
    {
        QStringList seen;
        for (const Constant &c : constants()) {
            // The failure message is the duplicated symbol itself.
            QVERIFY2(!seen.contains(c.symbol), qPrintable(c.symbol));
            seen << c.symbol;
            // Comparing pointers requires findConstant to return the entry stored in constants(),
            // not an equal copy.
            QCOMPARE(findConstant(c.symbol), &c);
            // Upper-casing the name checks that lookup by name ignores case.
            QCOMPARE(findConstant(c.name.toUpper()), &c);
            QVERIFY2(c.unitText.isEmpty() || units().knownUnit(c.unitText), qPrintable(c.unitText));
        }
        // The stored symbol uses the micro sign, while here the Greek letter is typed; both must
        // find the same constant.
        QCOMPARE(findConstant(QStringLiteral("μ0"))->symbol, QStringLiteral("µ0")); // Greek mu
        // A subscript zero typed after the letter finds the constant stored with a plain 0.
        QCOMPARE(findConstant(QStringLiteral("ε₀"))->symbol, QStringLiteral("ε0"));
        // A bare "g" must find no constant. Standard gravity answers to g_n instead, as the rows
        // below expect.
        QVERIFY(!findConstant(QStringLiteral("g"))); // grams, not gravity
    }

    // Each row gives a description and an optional variable name. The expected symbol is empty
    // when no constant should be chosen.
    void aMeaningNamesAConstant_data()
    {
        QTest::addColumn<QString>("meaning");
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("symbol");
        QTest::newRow("G") << "gravitational constant"
                           << ""
                           << "G";
        QTest::newRow("universal") << "Universal gravitational constant"
                                   << ""
                                   << "G";
        QTest::newRow("g") << "gravity"
                           << ""
                           << "g_n";
        QTest::newRow("g due to") << "acceleration due to gravity"
                                  << ""
                                  << "g_n";
        QTest::newRow("R") << "gas constant"
                           << ""
                           << "R";
        QTest::newRow("c") << "speed of light"
                           << ""
                           << "c";
        QTest::newRow("c in vacuum") << "the speed of light in vacuum"
                                     << ""
                                     << "c";
        QTest::newRow("k") << "Boltzmann constant"
                           << ""
                           << "k_B";
        QTest::newRow("sigma") << "Stefan–Boltzmann constant"
                               << ""
                               << "σ";
        QTest::newRow("name and symbol") << "Planck constant h"
                                         << ""
                                         << "h";
        // When the description is only "constant", the variable name chooses the constant.
        QTest::newRow("G = constant") << "constant"
                                      << "G"
                                      << "G";
        QTest::newRow("sigma = constant") << "constant"
                                          << "sigma"
                                          << "σ";
        QTest::newRow("µ0 = constant") << "constant"
                                       << "µ0"
                                       << "µ0";
        // An abbreviated name together with a matching variable name still finds the constant.
        QTest::newRow("gas const.") << "gas const."
                                    << "R"
                                    << "R";
        QTest::newRow("h = Planck") << "Planck"
                                    << "h"
                                    << "h";
        // A variable named like a constant's symbol is not enough when the description names
        // something else. Both this row and "x = constant" expect no constant.
        QTest::newRow("k = spring constant") << "spring constant"
                                             << "k"
                                             << "";
        QTest::newRow("x = constant") << "constant"
                                      << "x"
                                      << "";
        // Ordinary quantities expect no constant, including ones that share words with a
        // constant's name ("gravitational", "speed of").
        QTest::newRow("mass") << "mass"
                              << ""
                              << "";
        QTest::newRow("gravitational energy") << "gravitational potential energy"
                                              << ""
                                              << "";
        QTest::newRow("speed") << "speed of the car"
                               << ""
                               << "";
    }
    void aMeaningNamesAConstant()
    {
        QFETCH(QString, meaning);
        QFETCH(QString, variable);
        QFETCH(QString, symbol);
        // A null result is compared as an empty symbol, so rows that expect no constant use "".
        const Constant *c = constantOfMeaning(meaning, variable);
        QCOMPARE(c ? c->symbol : QString(), symbol);
    }

    // Each row is text typed into a value box, the unit of the row it sits in (empty for none),
    // and the SI value the text must come to.
    void valueBoxesTakeConstantsAndArithmetic_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("rowUnit");
        QTest::addColumn<double>("si");
        QTest::addColumn<QString>("siUnit");
        QTest::newRow("twice c") << "2 c"
                                 << "m/s" << 599584916.0 << "m/s";
        QTest::newRow("g_n") << "g_n"
                             << "m/s^2" << 9.80665 << "m/s²";
        QTest::newRow("by name") << "standard gravity"
                                 << "" << 9.80665 << "m/s²";
        QTest::newRow("half a kilo-ohm") << "1/2 kohm"
                                         << "ohm" << 500.0 << "ohm";
        QTest::newRow("times ten to the") << "3 × 10^8 m/s"
                                          << "m/s" << 3e8 << "m/s";
        QTest::newRow("superscript power") << "1.5·10⁻³ m"
                                           << "m" << 1.5e-3 << "m";
        QTest::newRow("a product of constants") << "h c"
                                                << "J m" << 6.62607015e-34 * 299792458 << "J m";
        QTest::newRow("a constant squared") << "c^2"
                                            << "" << 299792458.0 * 299792458.0 << "m²/s²";
        // The same "2 h" means hours in a time row and Planck's constant in a J s row, so the
        // row's unit decides between a unit and a constant.
        QTest::newRow("hours in a time row") << "2 h"
                                             << "s" << 7200.0 << "s";
        QTest::newRow("Planck in a row of J s") << "2 h"
                                                << "J s" << 2 * 6.62607015e-34 << "J s";
        // A bare number takes the row's unit: 1/4 in a km row is 0.25 km, which is 250 m in SI.
        QTest::newRow("a bare number in the row's unit") << "1/4"
                                                         << "km" << 250.0 << "m";
        QTest::newRow("per second") << "5/s"
                                    << "Hz" << 5.0 << "Hz";
        // The minus is U+2212, not a hyphen, and must still negate.
        QTest::newRow("negative") << "−2 c"
                                  << "m/s" << -599584916.0 << "m/s";
        QTest::newRow("pi alone") << "pi"
                                  << "rad" << std::numbers::pi << "rad";
        QTest::newRow("pi over two") << "pi/2"
                                     << "rad" << std::numbers::pi / 2 << "rad";
        QTest::newRow("the Greek letter over four") << "π/4"
                                                    << "" << std::numbers::pi / 4 << "";
        QTest::newRow("pi with a unit") << "Pi rad"
                                        << "rad" << std::numbers::pi << "rad";
        QTest::newRow("pi times a number") << "pi*0.5"
                                           << "" << std::numbers::pi / 2 << "";
        // Celsius has an offset: 20 degC is 20 + 273.15 = 293.15 K, so scaling alone would give
        // the wrong value.
        QTest::newRow("as typed") << "20 degC"
                                  << "K" << 293.15 << "K";
    }
    void valueBoxesTakeConstantsAndArithmetic()
    {
        QFETCH(QString, typed);
        QFETCH(QString, rowUnit);
        QFETCH(double, si);
        // An empty row unit becomes std::nullopt, meaning no row unit at all, rather than the
        // dimensionless default Unit.
        const std::optional<Unit> row =
            rowUnit.isEmpty() ? std::nullopt : std::optional<Unit>(unitOf(rowUnit));
        // Typed text is first rewritten by workedValueText. Only its output is then read as a
        // quantity, so the test checks the two steps together.
        const QString worked = workedValueText(typed, units(), row);
        const Quantity q = readQuantity(worked, units(), row);
        // The tolerance is relative to the expected value. For c² (about 8.99e16) it allows about
        // 9e4. Every row here has a nonzero SI value, so the tolerance is never zero.
        QVERIFY2(std::abs(q.si - si) <= 1e-12 * std::abs(si), qPrintable(worked));
    }

    // Each row is text that must come back unchanged, for the reader to correct.
    void textThatCannotBeWorkedOutIsLeftForTheReader_data()
    {
        QTest::addColumn<QString>("typed");
        // A decimal comma is not read as a point.
        QTest::newRow("decimal comma") << "1,5";
        QTest::newRow("unknown unit") << "2 blorps";
        QTest::newRow("number and e") << "3e";
        QTest::newRow("dangling") << "3 /";
        // Volts typed into the ohm row used below is of the wrong kind, and the expected result is
        // the typed text rather than a conversion.
        QTest::newRow("wrong kind stays") << "12 volts";
        // Text that only begins with "pi" is not taken as pi followed by a number.
        QTest::newRow("a word that starts with pi") << "pint2";
    }
    void textThatCannotBeWorkedOutIsLeftForTheReader()
    {
        QFETCH(QString, typed);
        // Every row is worked out against an ohm row unit.
        QCOMPARE(workedValueText(typed, units(), units().unit(QStringLiteral("ohm"))), typed);
    }

    // Each row is a value, a count of significant digits, and the exact text expected. Large and
    // small values use "× 10" with a superscript exponent, and negatives use U+2212.
    void numbersReadWell_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("digits");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 3.0 << 6 << "3";
        QTest::newRow("negative") << -3.0 << 6 << "\u22123";
        QTest::newRow("six digits") << 0.002553191489 << 6 << "0.00255319";
        QTest::newRow("three digits") << 2.553191489 << 3 << "2.55";
        // Rounded to 6 significant digits, 999.9996 becomes 1000.00. The expected text drops the
        // trailing zeros and the point.
        QTest::newRow("rounds up a place") << 999.9996 << 6 << "1000";
        // Rounded to 6 significant digits, 123456789 is 1.23457 × 10^8, shown with a raised
        // exponent.
        QTest::newRow("large") << 123456789.0 << 6 << "1.23457 × 10\u2078";
        QTest::newRow("small") << 6.6743e-11 << 6 << "6.6743 × 10\u207B\u00B9\u00B9";
        QTest::newRow("fifteen digits") << 1.0 / 3 << 15 << "0.333333333333333";
        QTest::newRow("zero") << 0.0 << 6 << "0";
    }
    void numbersReadWell()
    {
        QFETCH(double, value);
        QFETCH(int, digits);
        QFETCH(QString, text);
        QCOMPARE(readableNumber(value, digits), text);
        // What is shown reads back as the number shown.
        const QString back = workedValueText(text, units());
        QVERIFY2(std::abs(readQuantity(back, units()).si - text.toDouble()) <=
                         1e-12 * std::abs(value) ||
                     text.contains(u'×'),
                 qPrintable(back));
    }

    // Each row is an SI value, the unit asked for, the number of digits, and the text expected,
    // including any prefix chosen in place of the unit asked for.
    void resultsTakeAPrefixWhereOneReadsBetter_data()
    {
        QTest::addColumn<double>("si");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("digits");
        QTest::addColumn<QString>("text");
        QTest::newRow("mA") << 0.002553191489 << "A" << 3 << "2.55 mA";
        QTest::newRow("kilo-ohm") << 12600.0 << "ohm" << 3 << "12.6 kΩ";
        QTest::newRow("kPa") << 98100.0 << "Pa" << 3 << "98.1 kPa";
        // 0.5 V asked for in kV comes out as 500 mV, so the prefix is chosen from the value and
        // not kept from the request.
        QTest::newRow("from a prefixed unit") << 0.5 << "kV" << 6 << "500 mV";
        QTest::newRow("grams") << 0.0025 << "kg" << 6 << "2.5 g";
        QTest::newRow("kilometres") << 1500.0 << "m" << 6 << "1.5 km";
        // These rows show where no prefix is used: megametres, attocoulombs, kiloseconds, and m/s.
        // The value falls back to a power of ten or plain digits instead.
        QTest::newRow("no megametres") << 1.5e9 << "m" << 6 << "1.5 × 10⁹ m";
        QTest::newRow("no attocoulombs") << 8.01e-17 << "C" << 6 << "8.01 × 10⁻¹⁷ C";
        QTest::newRow("no kiloseconds") << 3600.0 << "s" << 6 << "3600 s";
        QTest::newRow("no prefix for m/s") << 3e-5 << "m/s" << 6 << "3 × 10⁻⁵ m/s";
        // 75000 J asked for in kWh is shown as 75000 / 3600 = 20.8333 Wh rather than with a prefix
        // on kWh.
        QTest::newRow("kWh stays in Wh") << 75000.0 << "kWh" << 6 << "20.8333 Wh";
        // 293.15 K in degC is 20, with the offset removed before display.
        QTest::newRow("degrees Celsius") << 293.15 << "degC" << 6 << "20 degC";
    }
    void resultsTakeAPrefixWhereOneReadsBetter()
    {
        QFETCH(double, si);
        QFETCH(QString, unit);
        QFETCH(int, digits);
        QFETCH(QString, text);
        Unit shown;
        // readableQuantity writes the unit it actually used into shown.
        QCOMPARE(readableQuantity(si, unitOf(unit), digits, units(), &shown), text);
        // The text must end with that unit's text, tying the reported unit to what was written.
        QVERIFY(text.endsWith(shown.text));
    }

    // Each row is the result's unit, whether the variable is an angle, units that must be offered,
    // and units that must not be.
    void eachUnitIsOfferedOnce_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<bool>("angle");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("current") << "A" << false << QStringList{"A", "mA", "µA", "kA"}
                                 << QStringList{"V"};
        // Both spellings are in the list passed in, but only the caret spelling, the unit asked
        // for, may be offered.
        QTest::newRow("molar volume")
            << "m^3/mol" << false << QStringList{"m^3/mol"} << QStringList{"m³/mol"};
        // A dimensionless result that is not an angle is offered only as a bare number, not as
        // radians, degrees or percent.
        QTest::newRow("interest rate")
            << "" << false << QStringList{""} << QStringList{"rad", "degree", "%"};
        QTest::newRow("angle") << "rad" << true << QStringList{"rad", "degree"}
                               << QStringList{"", "%"};
        // When percent is asked for, percent and a bare number are both offered, but degrees are
        // not.
        QTest::newRow("a rate in percent")
            << "%" << false << QStringList{"%", ""} << QStringList{"degree"};
    }
    void eachUnitIsOfferedOnce()
    {
        QFETCH(QString, unit);
        QFETCH(bool, angle);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        const Unit u = unitOf(unit);
        // The candidates are every unit of the same kind. The superscript molar volume unit is
        // appended to every row, and the molar volume row uses it to check that two spellings
        // collapse into one.
        QList<Unit> others = units().unitsOfKind(u.dimension);
        if (const auto cubic = units().knownUnit(QStringLiteral("m³/mol")))
            others << *cubic;
        QStringList texts;
        for (const Unit &offered : unitsToOffer(u, others, angle, units()))
            texts << offered.text;
        for (const QString &p : present)
            QVERIFY2(texts.contains(p), qPrintable(texts.join(u',')));
        for (const QString &a : absent)
            QVERIFY2(!texts.contains(a), qPrintable(texts.join(u',')));
        // No text may appear twice among the units offered.
        QCOMPARE(QSet<QString>(texts.cbegin(), texts.cend()).size(), texts.size());
    }
    // A result in siunitx for a report: the digits shown, the unit by siunitx's macros, and
    // valid LaTeX for a unit it has none for.
    void resultsGoIntoLatexWithSiunitx_data()
    {
        // Each row is a value, significant digits, unit text, and the exact LaTeX expected.
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("digits");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("latex");
        QTest::newRow("kPa") << 98.0665 << 3 << "kPa"
                             << "\\qty{98.1}{\\kilo\\pascal}";
        QTest::newRow("mA") << 2.553191 << 3 << "mA"
                            << "\\qty{2.55}{\\milli\\ampere}";
        QTest::newRow("per") << 3.0 << 6 << "m/s"
                             << "\\qty{3}{\\metre\\per\\second}";
        QTest::newRow("negative") << -3.0 << 6 << "m/s"
                                  << "\\qty{-3}{\\metre\\per\\second}";
        QTest::newRow("squared") << 12.5 << 6 << "m^2"
                                 << "\\qty{12.5}{\\metre\\squared}";
        QTest::newRow("superscript") << 0.75 << 6 << "m³"
                                     << "\\qty{0.75}{\\metre\\cubed}";
        QTest::newRow("below a slash") << 9.81 << 6 << "m/s^2"
                                       << "\\qty{9.81}{\\metre\\per\\second\\squared}";
        QTest::newRow("product") << 1.5 << 6 << "N m"
                                 << "\\qty{1.5}{\\newton\\metre}";
        QTest::newRow("ohm sign") << 12.6 << 3 << "kΩ"
                                  << "\\qty{12.6}{\\kilo\\ohm}";
        QTest::newRow("micro sign") << 4.7 << 3 << "µF"
                                    << "\\qty{4.7}{\\micro\\farad}";
        QTest::newRow("degrees Celsius") << 25.0 << 6 << "degC"
                                         << "\\qty{25}{\\degreeCelsius}";
        // A large value keeps e-notation inside \qty.
        QTest::newRow("large") << 6.02214e23 << 6 << "1/mol"
                               << "\\qty{6.02214e23}{\\per\\mole}";
        // A value with no unit uses \num instead of \qty.
        QTest::newRow("small") << 6.6743e-11 << 5 << ""
                               << "\\num{6.6743e-11}";
        QTest::newRow("unitless") << 0.25 << 6 << ""
                                  << "\\num{0.25}";
        // A unit with no siunitx macros is passed through as text. Characters special to LaTeX,
        // such as $ and %, are escaped.
        QTest::newRow("no macro") << 60.0 << 6 << "mph"
                                  << "\\qty{60}{mph}";
        QTest::newRow("no macro, escaped") << 12.0 << 6 << "$/h"
                                           << "\\qty{12}{\\$/h}";
        QTest::newRow("no macro, percent sign") << 5.0 << 6 << "% per year"
                                                << "\\qty{5}{\\% per year}";
    }
    void resultsGoIntoLatexWithSiunitx()
    {
        QFETCH(double, value);
        QFETCH(int, digits);
        QFETCH(QString, unit);
        QFETCH(QString, latex);
        QCOMPARE(siunitxQuantity(value, digits, unit), latex);
    }

    // Each row is a variable name, the value text, and the Markdown line expected.
    void resultsGoIntoMarkdown_data()
    {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("markdown");
        QTest::newRow("plain") << "p"
                               << "98.1 kPa"
                               << "*p* = 98.1 kPa";
        // The variable is set in italics, and an underscore in its name is escaped so it is not
        // read as emphasis.
        QTest::newRow("subscript") << "v_0"
                                   << "3 m/s"
                                   << "*v\\_0* = 3 m/s";
        QTest::newRow("uncertainty") << "p"
                                     << "99.8 ± 1.4 kPa"
                                     << "*p* = 99.8 ± 1.4 kPa";
        // A star inside the value is escaped for the same reason.
        QTest::newRow("a star in the unit") << "F"
                                            << "2 kg*m/s^2"
                                            << "*F* = 2 kg\\*m/s^2";
        // With no variable, the line is only "= " and the value.
        QTest::newRow("an expression") << ""
                                       << "12"
                                       << "= 12";
    }
    void resultsGoIntoMarkdown()
    {
        QFETCH(QString, variable);
        QFETCH(QString, value);
        QFETCH(QString, markdown);
        QCOMPARE(markdownResult(variable, value), markdown);
    }

    // Each row is typed text, the row's unit, and the text recorded as given.
    void aGivenValueKeepsItsUnit_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("given");
        QTest::newRow("bare number") << "2"
                                     << "kg"
                                     << "2 kg";
        // Surrounding spaces are trimmed before the unit is appended.
        QTest::newRow("spaces") << " 9.5 "
                                << "J"
                                << "9.5 J";
        // Text that already holds a unit, or names a constant (the next row), is kept as typed,
        // and the row's unit is not appended.
        QTest::newRow("with a unit") << "2000 g"
                                     << "kg"
                                     << "2000 g";
        QTest::newRow("a constant") << "g_n"
                                    << "m/s^2"
                                    << "g_n";
        // With no unit in the row, the number stays bare.
        QTest::newRow("no unit in the row") << "4"
                                            << ""
                                            << "4";
    }
    void aGivenValueKeepsItsUnit()
    {
        QFETCH(QString, typed);
        QFETCH(QString, unit);
        QFETCH(QString, given);
        QCOMPARE(givenWithUnit(typed, unit), given);
    }

    // A report renders as: the bold name, the equation as a code span, a Given list, and a Result
    // list. Each result repeats the solved variable.
    void aWholeSolveIsOneMarkdownBlock()
    {
        SolveReport report;
        report.name = QStringLiteral("Kinetic energy");
        report.equation = QStringLiteral("E = 0.5 m v^2");
        report.given = {{QStringLiteral("E"), QStringLiteral("9 J")},
                        {QStringLiteral("m"), QStringLiteral("2 kg")}};
        report.variable = QStringLiteral("v");
        report.results = {QStringLiteral("3 m/s"), QStringLiteral("\u22123 m/s")};
        QCOMPARE(markdownSolve(report), QStringLiteral("**Kinetic energy**\n\n"
                                                       "`E = 0.5 m v^2`\n\n"
                                                       "Given:\n\n"
                                                       "- *E* = 9 J\n"
                                                       "- *m* = 2 kg\n\n"
                                                       "Result:\n\n"
                                                       "- *v* = 3 m/s\n"
                                                       "- *v* = \u22123 m/s\n"));
        // No name, and an equation with a backtick in it stays one code span.
        report.name.clear();
        // The equation contains a backtick, so the expected code span is fenced with two backticks
        // and no padding spaces.
        report.equation = QStringLiteral("y = a`b");
        report.given.clear();
        // With the name and the given values cleared, both sections are left out entirely rather
        // than shown empty.
        report.results = {QStringLiteral("1")};
        QCOMPARE(markdownSolve(report), QStringLiteral("``y = a`b``\n\nResult:\n\n- *v* = 1\n"));
    }

    // One character at a time, what each reader takes it for: a minus, a times sign, part of a
    // name, a superscript (its plain character, "" when it is none).
    void typedCharactersMeanOneThing_data()
    {
        // Each row is one character and what each classifier should answer for it. "plain" is the
        // ordinary character a superscript stands for.
        QTest::addColumn<QString>("c");
        QTest::addColumn<bool>("minus");
        QTest::addColumn<bool>("times");
        QTest::addColumn<bool>("nameStart");
        QTest::addColumn<bool>("nameCharacter");
        QTest::addColumn<QString>("plain");
        QTest::newRow("hyphen-minus") << "-" << true << false << false << false << "";
        QTest::newRow("minus sign") << "\u2212" << true << false << false << false << "";
        // An en dash counts as a minus, but an em dash does not.
        QTest::newRow("en dash") << "\u2013" << true << false << false << false << "";
        QTest::newRow("em dash is no minus") << "\u2014" << false << false << false << false << "";
        QTest::newRow("plus") << "+" << false << false << false << false << "";
        QTest::newRow("star") << "*" << false << true << false << false << "";
        QTest::newRow("times sign") << "\u00D7" << false << true << false << false << "";
        QTest::newRow("middle dot") << "\u00B7" << false << true << false << false << "";
        QTest::newRow("dot operator") << "\u22C5" << false << true << false << false << "";
        // A full stop is never a times sign, so a decimal point is never read as multiplication.
        QTest::newRow("full stop is no times") << "." << false << false << false << false << "";
        QTest::newRow("letter x") << "x" << false << false << true << true << "";
        QTest::newRow("underscore") << "_" << false << false << true << true << "";
        QTest::newRow("Greek delta") << "\u0394" << false << false << true << true << "";
        QTest::newRow("accented letter") << "\u00E9" << false << false << true << true << "";
        // A digit may continue a name but not start one.
        QTest::newRow("digit") << "7" << false << false << false << true << "";
        // This digit from another script is neither a name character nor a superscript.
        QTest::newRow("Arabic-Indic three") << "\u0663" << false << false << false << false << "";
        QTest::newRow("degree") << "\u00B0" << false << false << false << false << "";
        QTest::newRow("space") << " " << false << false << false << false << "";
        QTest::newRow("superscript zero") << "\u2070" << false << false << false << false << "0";
        QTest::newRow("superscript one") << "\u00B9" << false << false << false << false << "1";
        QTest::newRow("superscript two") << "\u00B2" << false << false << false << false << "2";
        QTest::newRow("superscript three") << "\u00B3" << false << false << false << false << "3";
        QTest::newRow("superscript four") << "\u2074" << false << false << false << false << "4";
        QTest::newRow("superscript nine") << "\u2079" << false << false << false << false << "9";
        QTest::newRow("superscript minus") << "\u207B" << false << false << false << false << "-";
        QTest::newRow("superscript plus") << "\u207A" << false << false << false << false << "+";
        // Superscript i counts as a letter in names, but has no plain form among the superscripts.
        QTest::newRow("superscript i is none") << "\u2071" << false << false << true << true << "";
        QTest::newRow("subscript two is none")
            << "\u2082" << false << false << false << false << "";
    }
    void typedCharactersMeanOneThing()
    {
        QFETCH(QString, c);
        QFETCH(bool, minus);
        QFETCH(bool, times);
        QFETCH(bool, nameStart);
        QFETCH(bool, nameCharacter);
        QFETCH(QString, plain);
        // Every row's character must be a single UTF-16 unit, so front() is the whole character.
        QCOMPARE(c.size(), 1);
        const QChar ch = c.front();
        QCOMPARE(isMinusSign(ch), minus);
        QCOMPARE(isTimesSign(ch), times);
        QCOMPARE(isNameStart(ch), nameStart);
        QCOMPARE(isNameCharacter(ch), nameCharacter);
        QCOMPARE(plainOfSuperscript(ch).value_or(QChar()),
                 plain.isEmpty() ? QChar() : plain.front());
        // Only superscript digits have a digit value. Superscript signs and every other character
        // must give -1.
        const bool digit = !plain.isEmpty() && plain.front().isDigit();
        QCOMPARE(superscriptDigit(ch), digit ? plain.front().digitValue() : -1);
        // Starting at 0, a run covers exactly the one character when it is a superscript, and
        // nothing otherwise.
        QCOMPARE(superscriptRunEnd(c, 0), plain.isEmpty() ? 0 : 1);
        if (!plain.isEmpty()) // written back, the same character
            QCOMPARE(superscriptText(plain), c);
    }

    // Each row is a long long and its superscript text, a superscript minus before the digits for
    // negatives.
    void numbersAreWrittenInSuperscript_data()
    {
        QTest::addColumn<qlonglong>("n");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0LL << "\u2070";
        QTest::newRow("one, two, three") << 123LL << "\u00B9\u00B2\u00B3";
        QTest::newRow("every digit")
            << 1234567890LL << "\u00B9\u00B2\u00B3\u2074\u2075\u2076\u2077\u2078\u2079\u2070";
        QTest::newRow("negative") << -3LL << "\u207B\u00B3";
        QTest::newRow("negative ten") << -10LL << "\u207B\u00B9\u2070";
        QTest::newRow("largest") << LLONG_MAX
                                 << "\u2079\u00B2\u00B2\u00B3\u00B3\u2077\u00B2\u2070\u00B3\u2076"
                                    "\u2078\u2075\u2074\u2077\u2077\u2075\u2078\u2070\u2077";
        // LLONG_MIN has no positive counterpart in long long, and the row still expects a minus
        // followed by every digit of its magnitude.
        QTest::newRow("smallest") << LLONG_MIN
                                  << "\u207B\u2079\u00B2\u00B2\u00B3\u00B3\u2077\u00B2\u2070\u00B3"
                                     "\u2076\u2078\u2075\u2074\u2077\u2077\u2075\u2078\u2070\u2078";
    }
    void numbersAreWrittenInSuperscript()
    {
        QFETCH(qlonglong, n);
        QFETCH(QString, text);
        QCOMPARE(superscriptOf(n), text);
        // Converting back must give exactly what QString::number gives, so the conversion is
        // lossless both ways.
        QCOMPARE(plainFromSuperscripts(text), QString::number(n));
        // The whole text must be one superscript run.
        QCOMPARE(superscriptRunEnd(text, 0), text.size());
    }

    // Each row is plain text and its raised form. Digits and ASCII signs are raised, everything
    // else is kept, and reading back must restore the plain text exactly.
    void superscriptTextKeepsWhatItCannotRaise_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("raised");
        // A leading zero in an exponent is raised as it stands, not dropped.
        QTest::newRow("an exponent's leading zero") << "-07"
                                                    << "\u207B\u2070\u2077";
        QTest::newRow("a plus") << "+5"
                                << "\u207A\u2075";
        QTest::newRow("a point stays") << "1.5"
                                       << "\u00B9.\u2075";
        QTest::newRow("letters stay") << "n-1"
                                      << "n\u207B\u00B9";
        // U+2212 is not raised. Only the hyphen-minus and plus have raised forms.
        QTest::newRow("the minus sign stays") << "\u22122"
                                              << "\u2212\u00B2";
        QTest::newRow("empty") << ""
                               << "";
    }
    void superscriptTextKeepsWhatItCannotRaise()
    {
        QFETCH(QString, plain);
        QFETCH(QString, raised);
        QCOMPARE(superscriptText(plain), raised);
        QCOMPARE(plainFromSuperscripts(raised), plain);
    }

    // Each row is text, a start index, and the index of the first non-superscript character at or
    // after the start.
    void superscriptRunsEndAtTheFirstOtherCharacter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("end");
        // In "m⁻¹ s", starting at index 1, the run covers indices 1 and 2 and ends at the space,
        // index 3.
        QTest::newRow("after a unit") << "m\u207B\u00B9 s" << 1 << 3;
        QTest::newRow("to the end") << "x\u00B2\u00B3" << 1 << 3;
        QTest::newRow("none there") << "x\u00B2" << 0 << 0;
        // Starting at the end of the text returns the end.
        QTest::newRow("at the end") << "x" << 1 << 1;
        QTest::newRow("a plain digit ends it") << "\u00B22" << 0 << 1;
        QTest::newRow("the minus sign ends it") << "\u00B2\u2212" << 0 << 1;
    }
    void superscriptRunsEndAtTheFirstOtherCharacter()
    {
        QFETCH(QString, text);
        QFETCH(int, from);
        QFETCH(int, end);
        QCOMPARE(superscriptRunEnd(text, from), qsizetype(end));
    }

    // Each row is number text and how it should be shown. Only a leading hyphen becomes U+2212; an
    // exponent's hyphen stays.
    void aNumbersLeadingMinusIsTheMinusSign_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("shown");
        QTest::newRow("negative") << "-3"
                                  << "\u22123";
        QTest::newRow("the exponent keeps its sign") << "-1.5e-7"
                                                     << "\u22121.5e-7";
        QTest::newRow("positive, small") << "2e-9"
                                         << "2e-9";
        QTest::newRow("already the sign") << "\u22124"
                                          << "\u22124";
        QTest::newRow("empty") << ""
                               << "";
    }
    void aNumbersLeadingMinusIsTheMinusSign()
    {
        QFETCH(QString, number);
        QFETCH(QString, shown);
        QCOMPARE(withMinusSign(number), shown);
    }
};

// The test class is declared in this .cpp with Q_OBJECT, so the included moc output is needed. The
// macro's main runs every slot with no GUI application.
QTEST_GUILESS_MAIN(TestSolveText)
#include "test_solve_text.moc"
