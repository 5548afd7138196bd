/*
 * Reads values typed with an uncertainty and writes worked results back with theirs.
 * readUncertainText splits typed text ("a ± b", "(a ± b) unit", "a ± 5%", "2.00(2) mol") into a
 * value text and an uncertainty text or relative size. TypedUncertainties::take keeps that split
 * per variable and hands the value text back. TypedUncertainties::inputs later turns each kept
 * entry into SI numbers through the row's units. On the way out, rounded() is shared by the ±,
 * concise and siunitx writers, so all three round alike.
 */
#include "solve/uncertain_text.h"

#include "solve/constants.h"
#include "solve/number_text.h"
#include "solve/quantity.h"
#include "solve/result_text.h"
#include "solve/row_value.h"
#include "solve/solve_error.h"
#include "solve/solver.h"
#include "solve/typed_text.h"
#include "solve/value_text.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace solve {

namespace {

const QChar PlusMinus(PlusMinusSign);
const QChar Minus(MinusSign);
// For patterns: one character of a power written in superscript ("⁻¹", "²").
QString superscriptPowerCharacter()
{
    // The character class holds the superscript minus and the ten superscript digits, so a pattern
    // built with it matches runs such as "⁻¹" or "²".
    return QStringLiteral("[") + superscriptText(u"-0123456789") + QStringLiteral("]");
}

SolveError unreadable(const QString &text)
{
    return SolveError(QStringLiteral("the uncertainty in '%1' cannot be read").arg(text.trimmed()));
}

QString shortest(double value)
{
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    // The shortest text that reads back as the same double; an exponent written with "e+" loses
    // its plus.
    text.replace(QStringLiteral("e+"), QStringLiteral("e"));
    return text;
}

// "±", "+/-", "+-": where the sign starts and how long it is; nothing for none.
std::optional<std::pair<qsizetype, qsizetype>> findPlusMinus(const QString &text)
{
    // Only the first sign is found; "+/-" comes before "+-" in the alternation so the longer form
    // is taken whole.
    static const QRegularExpression sign(QStringLiteral("\u00B1|\\+/-|\\+-|\\+\u2212"));
    const QRegularExpressionMatch m = sign.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    return std::pair{m.capturedStart(), m.capturedLength()};
}

// The unit written after a number, "" when none or when the text is no plain number.
QString unitAfterNumber(const QString &text)
{
    try {
        // readValueText throws SolveError on text it cannot read, which is caught here and turned
        // into "no unit".
        return readValueText(text).unitText;
    } catch (const SolveError &) {
        return QString();
    }
}

bool isBareNumber(const QString &text)
{
    try {
        // Text that cannot be read counts as not bare, so callers never append a unit to it.
        return readValueText(text).unitText.isEmpty();
    } catch (const SolveError &) {
        return false;
    }
}

// "value ± uncertainty", the unit after either or both; `unit` is written after a parenthesis.
TypedUncertainty splitAtSign(const QString &value, const QString &uncertainty, const QString &unit,
                             const QString &whole)
{
    const QString u = uncertainty.trimmed();
    // Both sides are required; "± 0.1" or "3 ±" is refused as a whole.
    if (value.trimmed().isEmpty() || u.isEmpty())
        throw unreadable(whole);
    TypedUncertainty typed;
    const auto withUnit = [&](const QString &text) {
        // A unit written after a closing parenthesis goes after both the value and the
        // uncertainty.
        return unit.isEmpty() ? text.trimmed() : text.trimmed() + u' ' + unit;
    };
    typed.valueText = withUnit(value);
    // A percentage becomes `relative` and leaves uncertaintyText empty; "2.00 ± 1.5%" gives
    // relative 0.015.
    if (u.endsWith(u'%')) {
        const QString number = u.chopped(1).trimmed();
        if (!isBareNumber(number))
            throw unreadable(whole);
        typed.relative = readValueText(number).number / 100;
        // Written negated so that NaN is refused along with negative sizes.
        if (!(typed.relative >= 0))
            throw unreadable(whole);
        return typed;
    }
    ValueText read;
    try {
        read = readValueText(u);
    } catch (const SolveError &) {
        throw unreadable(whole);
    }
    // Negated for the same reason: a NaN uncertainty falls into this error too.
    if (!(read.number >= 0))
        throw SolveError(QStringLiteral("the uncertainty in '%1' is negative: give its size")
                             .arg(whole.trimmed()));
    if (read.unitText.isEmpty()) {
        // After a bracket, its unit; alone, the value's, once the value is worked out.
        typed.uncertaintyText = withUnit(u);
    } else {
        typed.uncertaintyText = withUnit(u);
        // "2.00 ± 0.02 mol": the unit after the uncertainty is the value's too.
        if (unit.isEmpty() && isBareNumber(typed.valueText))
            typed.valueText += u' ' + read.unitText;
    }
    return typed;
}

// "2.00(2) mol", "99.8(14) kPa", "6.67430(15)e-11 m^3/(kg s^2)", "1.5(0.2) m": the digits in
// parentheses are the uncertainty in the last places of the number, or with a point, as it is.
std::optional<TypedUncertainty> readConcise(const QString &text)
{
    // Groups: 1 the sign, 2 the number, 3 the digits in parentheses, 4 an exponent, 5 the rest,
    // taken as the unit.
    static const QRegularExpression concise(QStringLiteral(
        "^([+\\-\u2212]?)(\\d*\\.?\\d+)\\((\\d+(?:\\.\\d*)?)\\)((?:[eE][+\\-\u2212]?\\d+)?)(.*)$"));
    const QRegularExpressionMatch m = concise.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QString number = m.captured(2);
    const QString digits = m.captured(3);
    QString exponent = m.captured(4);
    // The Unicode minus in the exponent becomes '-', so the uncertainty text built from it reads
    // as a number.
    exponent.replace(Minus, u'-');
    const QString unit = m.captured(5).trimmed();
    const qsizetype point = number.indexOf(u'.');
    const int decimals = point < 0 ? 0 : static_cast<int>(number.size() - point - 1);
    // The digits moved to the number's last places as written, so that nothing is rounded.
    QString u = digits;
    // Digits are padded and given a point to line up with the number's last places. "99.8(14)" has
    // 1 decimal, so "14" becomes "1.4". "2.00(2)" has 2 decimals, so "2" becomes "002" and then
    // "0.02". "6.67430(15)" has 5 decimals, so the result is "0.00015". Digits that already hold a
    // point, as in "1.5(0.2)", stay as written.
    if (!digits.contains(u'.') && decimals > 0) {
        u = u.rightJustified(decimals + 1, u'0');
        u.insert(u.size() - decimals, u'.');
    }
    u += exponent;
    TypedUncertainty typed;
    const auto withUnit = [&](const QString &t) { return unit.isEmpty() ? t : t + u' ' + unit; };
    // The value keeps its sign and exponent; the uncertainty gets the exponent but never a sign.
    typed.valueText = withUnit(m.captured(1) + number + exponent);
    typed.uncertaintyText = withUnit(u);
    return typed;
}

} // namespace

TypedUncertainty readUncertainText(const QString &text)
{
    const QString t = text.trimmed();
    const auto sign = findPlusMinus(t);
    if (!sign) {
        if (auto concise = readConcise(t))
            return *concise;
        // With no sign and no concise form, the untrimmed text is the value and no uncertainty is
        // given.
        return TypedUncertainty{text, QString(), 0};
    }
    const auto [at, length] = *sign;
    // "(9.81 ± 0.01) m/s^2"
    if (t.startsWith(u'(')) {
        // `at` is counted in t; inner drops the opening parenthesis, so the sign sits at at − 1 in
        // it. For "(9.81 ± 0.01) m/s^2", at is 6, inner is "9.81 ± 0.01" and the unit is "m/s^2".
        // When the sign lies outside the parentheses, the text falls through to the plain split.
        const qsizetype close = t.indexOf(u')');
        if (close > at) {
            const QString inner = t.mid(1, close - 1);
            return splitAtSign(inner.left(at - 1), inner.mid(at - 1 + length),
                               t.mid(close + 1).trimmed(), t);
        }
    }
    // Only a second '±' is looked for here; text such as "1 ± 2 ± 3" is refused.
    if (t.indexOf(PlusMinus, at + length) >= 0)
        throw unreadable(t);
    return splitAtSign(t.left(at), t.mid(at + length), QString(), t);
}

namespace {

// "²" → 2, "⁻¹" → −1 as written after a factor; 1 for none; nothing for a power not read.
std::optional<double> powerOf(const QString &written)
{
    // No written power means the factor is taken once.
    if (written.isEmpty())
        return 1.0;
    QString plain = plainFromSuperscripts(written);
    // The superscripts become plain text first, then any Unicode minus and '^' are removed, so
    // "⁻¹" and "^-1" both read as −1.
    plain.replace(Minus, u'-');
    plain.remove(u'^');
    bool ok = false;
    const double power = plain.toDouble(&ok);
    return ok ? std::optional<double>(power) : std::nullopt;
}

} // namespace

double constantUncertainty(const QString &valueText)
{
    const QString t = valueText.trimmed();
    // A lone constant gives its relative uncertainty; a constant whose value is zero gives 0
    // instead of dividing by it.
    if (const Constant *c = findConstant(t))
        return c->value != 0 ? c->uncertainty / std::abs(c->value) : 0;
    // Factors between spaces, times signs and slashes, each a number or a constant with a power.
    static const QRegularExpression between(QStringLiteral("[\\s/*") + QChar(TimesSign) +
                                            QChar(MiddleDot) + QChar(DotOperator) +
                                            QStringLiteral("]+"));
    // The power is anchored at the factor's end: either '^' with an optional sign and digits, or a
    // run of superscript characters.
    static const QRegularExpression power(QStringLiteral("(\\^\\s*[+\\-\u2212]?[\\d.]+|") +
                                          superscriptPowerCharacter() + QStringLiteral("+)$"));
    double variance = 0;
    for (QString factor : t.split(between, Qt::SkipEmptyParts)) {
        // A factor starting with a digit, a point or a minus sign is a number and adds no
        // uncertainty.
        if (factor.front().isDigit() || factor.front() == u'.' || isMinusSign(factor.front()))
            continue;
        QString exponent;
        if (const QRegularExpressionMatch m = power.match(factor); m.hasMatch()) {
            exponent = m.captured(1);
            factor.chop(exponent.size());
        }
        const Constant *c = findConstant(factor);
        const std::optional<double> p = powerOf(exponent);
        // Any factor that is not a known constant, or whose power cannot be read, makes the whole
        // text count as exact (0).
        if (!c || !p)
            return 0;
        // Relative uncertainties scale by the power and add in quadrature: 3e-6 and 4e-6 give
        // 5e-6. Squaring drops the sign, so a constant below a slash counts the same as one beside
        // a times sign.
        const double relative = c->value != 0 ? *p * c->uncertainty / c->value : 0;
        variance += relative * relative;
    }
    return std::sqrt(variance);
}

QString TypedUncertainties::take(const QString &variable, const QString &typed)
{
    const TypedUncertainty read = readUncertainText(typed);
    // A later call for the same variable replaces the earlier entry.
    m_typed.insert(variable, read);
    return read.valueText;
}

bool TypedUncertainties::any() const
{
    // True when any kept entry has an uncertainty, as TypedUncertainty::given judges it.
    return std::any_of(m_typed.cbegin(), m_typed.cend(),
                       [](const TypedUncertainty &t) { return t.given(); });
}

namespace {

// The zero of the unit a value text is written in, in the solve's terms: an uncertainty is a
// difference, never shifted by a zero point (20 degC ± 0.5 is ± 0.5 K).
double zeroOf(const VariableRow &row, const QString &valueText, const Units &units, bool checked)
{
    const QString unit = unitAfterNumber(valueText);
    // The unit's zero is read through the same row, so the subtraction below removes any offset.
    // With 20 degC ± 0.5, the size comes out as 0.5 K rather than 273.65 K.
    const QString zero = unit.isEmpty() ? QStringLiteral("0") : QStringLiteral("0 ") + unit;
    return readRowValue(row, zero, units, checked).si;
}

UncertainInput readInput(const VariableRow &row, const TypedUncertainty &typed, const Units &units,
                         bool checked)
{
    // The value is read from the text workedValueText returns; `size` is its distance from the
    // unit's zero in SI and scales the relative forms below.
    const QString worked = workedValueText(typed.valueText, units, row.unit);
    UncertainInput input;
    input.value = readRowValue(row, worked, units, checked);
    const double size = std::abs(input.value.si - zeroOf(row, worked, units, checked));
    if (!typed.uncertaintyText.isEmpty()) {
        // A bare uncertainty is in the value's unit: "2.00 mol ± 0.02", "3 × 10^8 m/s ± 1e6".
        QString text = typed.uncertaintyText;
        // The uncertainty takes the worked value's unit only when it has none of its own.
        if (const QString unit = unitAfterNumber(worked); isBareNumber(text) && !unit.isEmpty())
            text += u' ' + unit;
        input.uncertainty = std::abs(readRowValue(row, text, units, checked).si -
                                     zeroOf(row, text, units, checked));
    }
    // A percentage replaces anything set above.
    if (typed.relative > 0)
        input.uncertainty = typed.relative * size;
    // When nothing was typed but workedValueText changed the text, the relative uncertainty of the
    // constants in the typed text is applied to the value's size.
    if (!typed.given() && worked != typed.valueText)
        input.uncertainty = constantUncertainty(typed.valueText) * size;
    // Catches an infinite or NaN uncertainty, such as one from an overflowing reading, before it
    // reaches the result.
    if (!std::isfinite(input.uncertainty))
        throw SolveError(row.name + QStringLiteral(": the uncertainty is too large"));
    return input;
}

} // namespace

QHash<QString, UncertainInput>
TypedUncertainties::inputs(const Solver &solver, const Solution &solution, const Units &units) const
{
    QHash<QString, UncertainInput> inputs;
    for (const VariableRow &row : solver.rows()) {
        const auto typed = m_typed.constFind(row.name);
        // The variable being solved for is never an input. Rows with no kept entry, or an empty
        // value, are left out.
        if (row.name == solution.variable || typed == m_typed.cend() ||
            typed->valueText.trimmed().isEmpty())
            continue;
        inputs.insert(row.name, readInput(row, *typed, units, solution.unitsChecked));
    }
    return inputs;
}

namespace {

// A value and its uncertainty rounded for showing: the uncertainty to two significant digits,
// the value to the same place, both over a power of ten where the numbers are very large or
// small.
struct Rounded
{
    QString value;       // "99.8", "-3.10"
    QString uncertainty; // "1.4"
    QString digits;      // "14": the uncertainty in units of the last place shown
    int exponent = 0;    // the power of ten both are over; 0 for none
};

Rounded rounded(double value, double uncertainty)
{
    Rounded r;
    // A zero value takes its scale from the uncertainty.
    const double magnitude = value != 0 ? std::abs(value) : uncertainty;
    // The power of ten is used only at 1e6 and above or below 1e-3. For 6.6743e-11 it is −11, so v
    // becomes 6.6743.
    if (magnitude >= 1e6 || (magnitude > 0 && magnitude < 1e-3))
        r.exponent = static_cast<int>(std::floor(std::log10(magnitude)));
    const double over = std::pow(10.0, r.exponent);
    const double v = value / over;
    const double u = uncertainty / over;
    // A zero, negative, NaN or infinite uncertainty shows the value in shortest form with "0".
    if (!(u > 0) || !std::isfinite(u)) {
        r.value = shortest(v);
        r.uncertainty = r.digits = QStringLiteral("0");
        return r;
    }
    // Two significant digits: u = 1.37 gives place −1 and units 14, shown as "1.4".
    int place = static_cast<int>(std::floor(std::log10(u))) - 1;
    double units = std::round(u / std::pow(10.0, place));
    // With u = 0.996, place −2 first gives units 100; moving to place −1 gives units 10, shown as
    // "1.0".
    if (units >= 100) { // 0.996 is 1.0, not 0.100
        ++place;
        units = std::round(u / std::pow(10.0, place));
    }
    const int decimals = std::max(0, -place);
    const double step = std::pow(10.0, place);
    // The value is rounded to the uncertainty's last place: 99.83 with step 0.1 becomes 99.8.
    double shown = std::round(v / step) * step;
    if (shown == 0)
        shown = 0; // never "-0.0"
    r.value = QString::number(shown, 'f', decimals);
    r.uncertainty = QString::number(units * step, 'f', decimals);
    // At place 0 or above, the uncertainty has no decimals and is written whole: u = 137 gives
    // "140", not "14".
    r.digits = place >= 0 ? r.uncertainty : QString::number(units, 'f', 0);
    return r;
}

// Every '-' as the minus sign, an exponent's too ("−1e−07").
QString withMinusSigns(QString text)
{
    text.replace(u'-', Minus);
    return text;
}

QString withUnit(const QString &number, const QString &unitText)
{
    return unitText.isEmpty() ? number : number + u' ' + unitText;
}

} // namespace

QString plusMinusText(double value, double uncertainty, const QString &unitText)
{
    const Rounded r = rounded(value, uncertainty);
    // 99.83 and 1.37 in kPa give "99.8 ± 1.4 kPa". A power of ten groups both numbers: "(6.67430 ±
    // 0.00015) × 10⁻¹¹".
    QString text = withMinusSigns(r.value) + u' ' + PlusMinus + u' ' + r.uncertainty;
    if (r.exponent != 0)
        text = u'(' + text + QStringLiteral(") \u00D7 10") + superscriptOf(r.exponent);
    return withUnit(text, unitText);
}

QString conciseText(double value, double uncertainty, const QString &unitText)
{
    const Rounded r = rounded(value, uncertainty);
    // The same rounding in the concise form, "99.8(14) kPa"; the digits are in units of the
    // value's last place.
    QString text = withMinusSigns(r.value) + u'(' + r.digits + u')';
    if (r.exponent != 0)
        text += QStringLiteral(" \u00D7 10") + superscriptOf(r.exponent);
    return withUnit(text, unitText);
}

QString siunitxText(double value, double uncertainty, const QString &unitText)
{
    const Rounded r = rounded(value, uncertainty);
    // Plain '-' and an 'e' exponent are used here, since siunitx parses the number itself.
    QString number = r.value + u'(' + r.digits + u')';
    if (r.exponent != 0)
        number += u'e' + QString::number(r.exponent);
    if (unitText.isEmpty())
        return QStringLiteral("\\num{") + number + u'}';
    return QStringLiteral("\\qty{") + number + QStringLiteral("}{") + siunitxUnit(unitText) + u'}';
}

namespace {

struct Named
{
    const char *symbol;
    const char *macro;
};

struct NamedUnit
{
    const char *symbol;
    const char *macro;
    bool prefixed; // takes an SI prefix ("kPa"); "ft" is no femtotonne, "yd" no yoctoday
};

// The units siunitx names, by the symbols the program writes.
constexpr NamedUnit SiunitxUnits[] = {
    {"m", "metre", true},
    {"g", "gram", true},
    {"s", "second", true},
    {"A", "ampere", true},
    {"K", "kelvin", true},
    {"mol", "mole", true},
    {"cd", "candela", true},
    {"Hz", "hertz", true},
    {"N", "newton", true},
    {"Pa", "pascal", true},
    {"J", "joule", true},
    {"W", "watt", true},
    {"C", "coulomb", true},
    {"V", "volt", true},
    {"F", "farad", true},
    {"ohm", "ohm", true},
    {"\u03A9", "ohm", true},
    {"S", "siemens", true},
    {"Wb", "weber", true},
    {"T", "tesla", true},
    {"H", "henry", true},
    {"lm", "lumen", true},
    {"lx", "lux", true},
    {"Bq", "becquerel", true},
    {"Gy", "gray", true},
    {"Sv", "sievert", true},
    {"kat", "katal", true},
    {"L", "litre", true},
    {"l", "litre", true},
    {"eV", "electronvolt", true},
    {"bar", "bar", true},
    {"rad", "radian", false},
    {"sr", "steradian", false},
    {"degC", "degreeCelsius", false},
    {"\u00B0C", "degreeCelsius", false},
    {"min", "minute", false},
    {"h", "hour", false},
    {"d", "day", false},
    {"%", "percent", false},
    {"\u00B0", "degree", false},
    {"deg", "degree", false},
    {"t", "tonne", false},
    {"Da", "dalton", false},
};

constexpr Named SiunitxPrefixes[] = {
    {"Q", "quetta"},     {"R", "ronna"},      {"Y", "yotta"}, {"Z", "zetta"}, {"E", "exa"},
    {"P", "peta"},       {"T", "tera"},       {"G", "giga"},  {"M", "mega"},  {"k", "kilo"},
    {"h", "hecto"},      {"da", "deca"},      {"d", "deci"},  {"c", "centi"}, {"m", "milli"},
    {"\u00B5", "micro"}, {"\u03BC", "micro"}, {"u", "micro"}, {"n", "nano"},  {"p", "pico"},
    {"f", "femto"},      {"a", "atto"},       {"z", "zepto"}, {"y", "yocto"},
};

std::optional<QString> unitMacro(const QString &symbol)
{
    // An exact symbol wins before any prefix is tried, so "h" is hour and not hecto, and "T" is
    // tesla.
    for (const NamedUnit &u : SiunitxUnits)
        if (symbol == QString::fromUtf8(u.symbol))
            return QStringLiteral("\\") + QLatin1String(u.macro);
    for (const Named &p : SiunitxPrefixes) {
        const QString prefix = QString::fromUtf8(p.symbol);
        // The prefix must be shorter than the symbol, so a lone prefix is never a unit. "kPa"
        // gives "\kilo\pascal"; "ft" finds no prefixed "t", so it has no macro.
        if (symbol.size() > prefix.size() && symbol.startsWith(prefix))
            for (const NamedUnit &u : SiunitxUnits)
                if (u.prefixed && symbol.mid(prefix.size()) == QString::fromUtf8(u.symbol))
                    return QStringLiteral("\\") + QLatin1String(p.macro) + QStringLiteral("\\") +
                           QLatin1String(u.macro);
    }
    return std::nullopt;
}

// One factor "s^2", "m³", "K^-1" written the siunitx way, `per` when it stands below a slash.
std::optional<QString> siunitxFactor(const QString &factor, bool per)
{
    // Group 1 is the unit symbol, matched lazily; group 2 is a '^' power and group 3 a superscript
    // run.
    static const QRegularExpression power(QStringLiteral("^(.+?)(?:\\^\\s*([+\\-\u2212]?\\d+)|(") +
                                          superscriptPowerCharacter() + QStringLiteral("+))?$"));
    const QRegularExpressionMatch m = power.match(factor);
    if (!m.hasMatch())
        return std::nullopt;
    const std::optional<QString> macro = unitMacro(m.captured(1));
    const std::optional<double> p =
        powerOf(m.captured(2).isEmpty() ? m.captured(3) : QStringLiteral("^") + m.captured(2));
    // Powers that are not whole numbers, or are zero, have no siunitx form, so the caller falls
    // back to literal text.
    if (!macro || !p || *p != std::floor(*p) || *p == 0)
        return std::nullopt;
    const int n = static_cast<int>(std::abs(*p));
    // A factor is below the slash when exactly one holds: it follows '/' or its power is negative.
    // So "s^-1" after '/' stands above.
    const bool below = per != (*p < 0);
    QString text = below ? QStringLiteral("\\per") + *macro : *macro;
    if (n == 2)
        text += QStringLiteral("\\squared");
    else if (n == 3)
        text += QStringLiteral("\\cubed");
    else if (n != 1)
        text += QStringLiteral("\\tothe{%1}").arg(n);
    return text;
}

// A unit siunitx has no macro for, as literal text in \qty's unit argument: LaTeX's special
// characters escaped ("$/h" is "\$/h"); "^" and "_" stay, siunitx raises and lowers with them.
QString literalUnit(const QString &unitText)
{
    static const QString special = QStringLiteral("{}$&#%");
    QString out;
    for (const QChar c : unitText) {
        // Backslash and tilde get text commands; the other special characters get a preceding
        // backslash.
        if (c == u'\\')
            out += QStringLiteral("\\textbackslash{}");
        else if (c == u'~')
            out += QStringLiteral("\\textasciitilde{}");
        else
            out += special.contains(c) ? QStringLiteral("\\") + c : QString(c);
    }
    return out;
}

} // namespace

QString siunitxUnit(const QString &unitText)
{
    QString text = unitText.trimmed();
    // Parentheses are dropped, so every part after the first '/' counts as below the slash. "kg
    // m^2/(s^2 K)" becomes "\kilo\gram\metre\squared\per\second\squared\per\kelvin".
    text.remove(u'(');
    text.remove(u')');
    static const QRegularExpression between(QStringLiteral("[\\s*\u00B7\u22C5]+"));
    QString out;
    const QStringList parts = text.split(u'/');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        for (const QString &factor : parts[i].split(between, Qt::SkipEmptyParts)) {
            // A leading "1", as in "1/s", adds nothing: the result is "\per\second".
            if (i == 0 && factor == QStringLiteral("1"))
                continue;
            const std::optional<QString> written = siunitxFactor(factor, i > 0);
            // One unreadable factor sends the whole unit through as literal text, never a mix of
            // the two forms.
            if (!written)
                return literalUnit(unitText.trimmed()); // siunitx takes it as text
            out += *written;
        }
    }
    return out;
}

QString uncertainValueText(const QString &variable, const UncertainValue &value, const Unit &shown,
                           int digits)
{
    // The value is converted with any offset, but the uncertainty is a difference and is divided
    // by the scale's size only.
    const double number = shown.fromSi(value.value.si);
    const double scale = std::abs(shown.scale);
    QString text;
    // A result that is not first order is shown as a range. min and max put the ends in order
    // whatever their order in SI after conversion.
    if (!value.firstOrder) {
        text =
            withUnit(
                QStringLiteral("%1, from %2 to %3")
                    .arg(readableNumber(number, digits),
                         readableNumber(std::min(shown.fromSi(value.low), shown.fromSi(value.high)),
                                        digits),
                         readableNumber(std::max(shown.fromSi(value.low), shown.fromSi(value.high)),
                                        digits)),
                shown.text) +
            QStringLiteral(" at the inputs' extremes (%1)").arg(value.reason);
    } else if (value.uncertainty > 0) {
        text = plusMinusText(number, value.uncertainty / scale, shown.text);
    } else {
        // A zero uncertainty shows the number alone, without "± 0".
        text = withUnit(readableNumber(number, digits), shown.text);
    }
    return variable.isEmpty() ? text : variable + QStringLiteral(" = ") + text;
}

QStringList contributionLines(const UncertainValue &value, const Unit &shown)
{
    QStringList lines;
    const double scale = std::abs(shown.scale);
    // One line per contribution: its share as a percent and its uncertainty in the shown unit,
    // both to two digits.
    for (const Contribution &c : value.contributions)
        lines << QStringLiteral("%1: %2 % (%3 %4)")
                     .arg(c.variable, readableNumber(100 * c.share, 2), PlusMinus,
                          withUnit(readableNumber(c.uncertainty / scale, 2), shown.text));
    return lines;
}

} // namespace solve
