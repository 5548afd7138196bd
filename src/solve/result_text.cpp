/*
 * Formats numbers and quantities for display and lists the units a result can be shown in.
 * prefixed() reads a unit's text as a known base and a power of ten from the two tables.
 * readableQuantity uses that reading to move a value to the prefix that brings its number to 1 …
 * 999, then looks the prefixed unit up with Units::knownUnit. unitsToOffer builds candidates from
 * the unit, its prefixed forms and `others`. It keeps those of the same dimension and drops any
 * equal to one already kept, by value (sameUnit) or by how it is written (writtenKey).
 */
#include "solve/result_text.h"

#include "solve/typed_text.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <optional>

namespace solve {

namespace {

// A unit people write with SI prefixes, and the prefixes in common use with it (powers of a
// thousand, from `lowest` to `highest`).
struct Prefixable
{
    const char *base;
    // Powers of ten, each a multiple of three matching an entry in kPrefixes.
    int lowest, highest;
    const char *shownBase; // how the base is written on screen
};
// "ohm" and "Ω" are separate bases so that either can be typed, and both are shown as Ω.
constexpr Prefixable kPrefixable[] = {
    {"m", -15, 3, "m"},     {"g", -15, 3, "g"},  {"s", -15, 0, "s"},  {"A", -15, 3, "A"},
    {"mol", -15, 3, "mol"}, {"K", -6, 0, "K"},   {"V", -9, 6, "V"},   {"W", -9, 12, "W"},
    {"J", -15, 12, "J"},    {"N", -9, 6, "N"},   {"Pa", -3, 9, "Pa"}, {"Hz", 0, 12, "Hz"},
    {"F", -15, 0, "F"},     {"H", -9, 0, "H"},   {"C", -15, 3, "C"},  {"S", -9, 3, "S"},
    {"T", -9, 0, "T"},      {"Wb", -9, 0, "Wb"}, {"ohm", -3, 9, "Ω"}, {"Ω", -3, 9, "Ω"},
    {"eV", -3, 12, "eV"},   {"Wh", 0, 12, "Wh"}, {"L", -6, 0, "L"},   {"bar", -3, 0, "bar"},
    {"rad", -6, 0, "rad"},  {"Gy", -6, 0, "Gy"}, {"Sv", -6, 0, "Sv"}, {"Bq", 0, 12, "Bq"},
    {"lm", 0, 0, "lm"},
};

struct Prefix
{
    // The power of ten, a multiple of three from −15 to 12.
    int power;
    const char *text;
    const char *other; // another spelling that means the same
};
constexpr Prefix kPrefixes[] = {
    {-15, "f", nullptr}, {-12, "p", nullptr}, {-9, "n", nullptr}, {-6, "µ", "u"},
    {-3, "m", nullptr},  {0, "", nullptr},    {3, "k", nullptr},  {6, "M", nullptr},
    {9, "G", nullptr},   {12, "T", nullptr},
};

// A power without an entry gets the empty text, the same as power 0, which leaves the base
// unprefixed.
const char *prefixText(int power)
{
    for (const Prefix &p : kPrefixes)
        if (p.power == power)
            return p.text;
    return "";
}

// "kohm" is ("ohm", 3); "mm" is ("m", -3); "min" is nothing.
std::optional<std::pair<const Prefixable *, int>> prefixed(const QString &text)
{
    // Whole bases are matched first, so "mol" is the mole and not milli plus "ol", and "m" is the
    // metre.
    for (const Prefixable &p : kPrefixable)
        if (text == QString::fromUtf8(p.base))
            return std::pair{&p, 0};
    for (const Prefixable &p : kPrefixable)
        for (const Prefix &x : kPrefixes) {
            // Power 0 has no spelling of its own, and the bare base was handled above.
            if (x.power == 0)
                continue;
            // The range check rejects prefixes a base does not take: "km" is ("m", 3), but "Ms" is
            // nothing, because s goes no higher than 0.
            for (const char *spelling : {x.text, x.other})
                if (spelling && text == QString::fromUtf8(spelling) + QString::fromUtf8(p.base) &&
                    x.power >= p.lowest && x.power <= p.highest)
                    return std::pair{&p, x.power};
        }
    return std::nullopt;
}

QString withoutTrailingZeros(QString text)
{
    // Zeros are stripped only after a decimal point, so "1000" stays whole while "2.500" becomes
    // "2.5" and "3.000" becomes "3".
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text;
}

bool sameUnit(const Unit &a, const Unit &b)
{
    // Scales must agree to a relative 1e-12. Offsets are compared relative to their size, and
    // absolutely below 1, so two zero offsets match.
    return a.dimension == b.dimension && std::abs(a.scale - b.scale) <= 1e-12 * std::abs(a.scale) &&
           std::abs(a.offset - b.offset) <= 1e-12 * std::max(1.0, std::abs(a.offset));
}

// The way a unit is written, for telling m^3/mol from m³/mol.
QString writtenKey(QString text)
{
    text.replace(QStringLiteral("^2"), QStringLiteral("²"));
    text.replace(QStringLiteral("^3"), QStringLiteral("³"));
    text.replace(QChar(MiddleDot), u' ');
    text.replace(u'*', u' ');
    text.replace(QChar(0x03BC), QChar(0x00B5));
    // simplified() collapses the spaces left by the replacements, so "m * s" and "m·s" give one
    // key.
    return text.simplified();
}

} // namespace

QString readableNumber(double value, int digits)
{
    // Digits outside 1 … 17 are clamped rather than rejected.
    digits = std::clamp(digits, 1, 17);
    if (value == 0 || !std::isfinite(value))
        return value == 0 ? QStringLiteral("0") : QString::number(value);
    // The exponent after rounding to the digits shown: 999.9996 at six digits is 1000.
    const QString rounded = QString::number(value, 'e', digits - 1);
    const int exponent = rounded.mid(rounded.indexOf(u'e') + 1).toInt();
    // With exponent −3 to 5, the rounded value lies from 0.001 up to just under a million, so it
    // is written as a plain decimal.
    if (exponent >= -3 && exponent < 6) {
        // The decimals needed for `digits` significant figures: 2.553191 at six digits has
        // exponent 0, giving 5 decimals and "2.55319". 123000 has exponent 5, giving 0 decimals.
        const int decimals = std::max(0, digits - 1 - exponent);
        return withMinusSign(withoutTrailingZeros(QString::number(value, 'f', decimals)));
    }
    // "6.67430e-11" gives the mantissa "6.6743" and exponent −11, shown as a superscript after " ×
    // 10".
    const QString mantissa = withoutTrailingZeros(rounded.left(rounded.indexOf(u'e')));
    return withMinusSign(mantissa) + QStringLiteral(" × 10") + superscriptOf(exponent);
}

QString readableQuantity(double si, const Unit &unit, int digits, const Units &units, Unit *shown)
{
    Unit chosen = unit;
    // Units with an offset, such as degrees Celsius, zero and non-finite values, and unprefixable
    // units all keep the unit as given.
    if (const auto p = prefixed(unit.text); p && si != 0 && std::isfinite(si) && unit.offset == 0) {
        const Prefixable &base = *p->first;
        // The value in the base unit, and the power of a thousand that brings it to 1 … 999.
        const double inBase = unit.fromSi(si) * std::pow(10.0, p->second);
        const QString rounded = QString::number(inBase, 'e', std::clamp(digits, 1, 17) - 1);
        const int exponent = rounded.mid(rounded.indexOf(u'e') + 1).toInt();
        // The floor keeps negatives on the lower multiple: exponent −4 gives −6 (micro), not −3.
        const int power = static_cast<int>(std::floor(exponent / 3.0)) * 3;
        // Beyond the prefixes in use with the unit: the unit as it is, in scientific notation.
        const QString bases[] = {QString::fromUtf8(base.shownBase), QString::fromUtf8(base.base)};
        // If neither spelling of the prefixed unit is known, or the power is out of range, the
        // original unit stays.
        if (power >= base.lowest && power <= base.highest)
            for (const QString &b : bases)
                if (const auto u = units.knownUnit(QString::fromUtf8(prefixText(power)) + b)) {
                    chosen = *u;
                    break;
                }
    }
    if (shown)
        *shown = chosen;
    const QString number = readableNumber(chosen.fromSi(si), digits);
    return chosen.text.isEmpty() ? number : number + u' ' + chosen.text;
}

bool isAngleUnit(const Unit &unit)
{
    static const QStringList angles = {
        QStringLiteral("rad"),     QStringLiteral("mrad"),    QStringLiteral("µrad"),
        QStringLiteral("degree"),  QStringLiteral("degrees"), QStringLiteral("deg"),
        QStringLiteral("°"),       QStringLiteral("arcmin"),  QStringLiteral("arcsec"),
        QStringLiteral("grad"),    QStringLiteral("gon"),     QStringLiteral("radian"),
        QStringLiteral("radians"), QStringLiteral("rev"),     QStringLiteral("turn")};
    // A unit counts as an angle only if it has a plain-number dimension and its trimmed text is in
    // the list exactly.
    return unit.dimension.isPlainNumber() && angles.contains(unit.text.trimmed());
}

QList<Unit> unitsToOffer(const Unit &unit, const QList<Unit> &others, bool angle,
                         const Units &units)
{
    // The unit itself goes first, so it is always offered and wins over any later unit equal to
    // it.
    QList<Unit> candidates{unit};
    if (const auto p = prefixed(unit.text)) {
        const Prefixable &base = *p->first;
        // Prefixes are tried in ascending power. For each, the shown base is tried before the
        // ASCII one, and only the first known spelling is added.
        for (const Prefix &x : kPrefixes)
            if (x.power >= base.lowest && x.power <= base.highest)
                for (const char *b : {base.shownBase, base.base})
                    if (const auto u =
                            units.knownUnit(QString::fromUtf8(x.text) + QString::fromUtf8(b))) {
                        candidates << *u;
                        break;
                    }
    }
    candidates << others;
    QList<Unit> offered;
    QStringList written;
    for (const Unit &u : candidates) {
        if (!(u.dimension == unit.dimension))
            continue;
        // A plain-number unit equal to `unit` always passes. Other plain-number units pass only if
        // they are angles when `angle` is set, or, when it is not, non-angles with a scale of
        // exactly 1.
        if (unit.dimension.isPlainNumber() && !sameUnit(u, unit)) {
            // An interest rate is not shown in degrees, nor an angle as a plain number.
            if (angle ? !isAngleUnit(u) : (isAngleUnit(u) || u.scale != 1))
                continue;
        }
        const QString key = writtenKey(u.text);
        // Of two units with the same value or the same written key, only the earlier candidate is
        // kept, so candidate order sets which spelling is offered.
        if (written.contains(key) || std::any_of(offered.cbegin(), offered.cend(),
                                                 [&](const Unit &o) { return sameUnit(o, u); }))
            continue;
        written << key;
        offered << u;
    }
    return offered;
}

} // namespace solve
