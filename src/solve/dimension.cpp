/*
 * Implements Dimension arithmetic over seven real exponents, and turns a dimension into the text
 * that messages use. Products add the exponent arrays, powers scale them, and division multiplies
 * by the inverse. Equality and the plain-number test compare the exponents within a small
 * tolerance, so a square root that is later squared matches the original. The text functions look
 * the exponents up in a table of named kinds. siText prefers a kind's named unit and otherwise
 * builds a fraction of base units; kindWithArticle and kindPhrase build sentence fragments from
 * the kind's name and article.
 */
#include "solve/dimension.h"

#include "solve/typed_text.h"

#include <QStringList>

#include <cmath>

namespace solve {

namespace {

// Exponents within this of each other count as equal, so 0.5·2 computed in floating point matches
// 1. siText also treats any power this close to zero as absent.
constexpr double PowerTolerance = 1e-9;

using Powers = std::array<double, Dimension::BaseCount>;

// Kinds people meet in the catalogue's equations, with the coherent unit that names them.
struct Kind
{
    // Exponents in the column order of the table below: m, kg, s, A, K, mol, cd.
    Powers powers;
    const char *name;
    const char *article; // "a", "an" or "" for mass nouns
    const char *symbol;  // the named SI unit, or nullptr for a product of base units
};

//                         m   kg  s   A   K  mol cd
constexpr Kind Kinds[] = {
    {{1, 0, 0, 0, 0, 0, 0}, "length", "a", "m"},
    {{0, 1, 0, 0, 0, 0, 0}, "mass", "", "kg"},
    {{0, 0, 1, 0, 0, 0, 0}, "time", "a", "s"},
    {{0, 0, 0, 1, 0, 0, 0}, "current", "a", "A"},
    {{0, 0, 0, 0, 1, 0, 0}, "temperature", "a", "K"},
    {{0, 0, 0, 0, 0, 1, 0}, "amount of substance", "an", "mol"},
    {{0, 0, 0, 0, 0, 0, 1}, "luminous intensity", "a", "cd"},
    {{2, 0, 0, 0, 0, 0, 0}, "area", "an", nullptr},
    {{3, 0, 0, 0, 0, 0, 0}, "volume", "a", nullptr},
    {{1, 0, -1, 0, 0, 0, 0}, "speed", "a", nullptr},
    {{1, 0, -2, 0, 0, 0, 0}, "acceleration", "an", nullptr},
    {{0, 0, -1, 0, 0, 0, 0}, "frequency", "a", nullptr},
    {{1, 1, -2, 0, 0, 0, 0}, "force", "a", "N"},
    {{2, 1, -2, 0, 0, 0, 0}, "energy", "", "J"},
    {{2, 1, -3, 0, 0, 0, 0}, "power", "", "W"},
    {{-1, 1, -2, 0, 0, 0, 0}, "pressure", "a", "Pa"},
    {{1, 1, -1, 0, 0, 0, 0}, "momentum", "", nullptr},
    {{-3, 1, 0, 0, 0, 0, 0}, "density", "a", nullptr},
    {{0, 0, 1, 1, 0, 0, 0}, "charge", "a", "C"},
    {{2, 1, -3, -1, 0, 0, 0}, "voltage", "a", "V"},
    {{2, 1, -3, -2, 0, 0, 0}, "resistance", "a", "ohm"},
    {{-2, -1, 4, 2, 0, 0, 0}, "capacitance", "a", "F"},
    {{2, 1, -2, -2, 0, 0, 0}, "inductance", "an", "H"},
    {{0, 1, -2, -1, 0, 0, 0}, "magnetic flux density", "a", "T"},
    {{2, 1, -2, -1, 0, 0, 0}, "magnetic flux", "a", "Wb"},
    {{-2, -1, 3, 2, 0, 0, 0}, "conductance", "a", "S"},
};

// Indexed by Dimension::Base, so the order must match the enum and the table's columns.
constexpr const char *BaseSymbols[Dimension::BaseCount] = {"m", "kg", "s", "A", "K", "mol", "cd"};

// Every exponent must agree within PowerTolerance. Comparing against an all-zero array is how
// isPlainNumber is decided.
bool samePowers(const Powers &a, const Powers &b)
{
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::abs(a[i] - b[i]) > PowerTolerance)
            return false;
    return true;
}

// Linear search of Kinds. Returns nullptr when the exponents name no listed kind, for example
// kg·m^4.
const Kind *kindOf(const Powers &powers)
{
    for (const Kind &k : Kinds)
        if (samePowers(k.powers, powers))
            return &k;
    return nullptr;
}

// "m", "m²", "m³", "m^4", "m^0.5"
QString powerText(const char *symbol, double power)
{
    QString base = QLatin1String(symbol);
    if (std::abs(power - 1) <= PowerTolerance)
        return base;
    if (std::abs(power - 2) <= PowerTolerance)
        return base + QChar(0x00B2);
    if (std::abs(power - 3) <= PowerTolerance)
        return base + QChar(0x00B3);
    // Other powers fall back to a caret with six significant digits: power 0.5 gives "m^0.5",
    // power 4 gives "m^4".
    return base + QLatin1Char('^') + QString::number(power, 'g', 6);
}

} // namespace

// Only the chosen exponent is set; the others stay zero from the default-initialised array.
Dimension Dimension::of(Base base, double power)
{
    Dimension d;
    d.m_powers[static_cast<std::size_t>(base)] = power;
    return d;
}

bool Dimension::isPlainNumber() const { return samePowers(m_powers, Powers{}); }

Dimension Dimension::operator*(const Dimension &other) const
{
    Dimension d;
    for (std::size_t i = 0; i < m_powers.size(); ++i)
        d.m_powers[i] = m_powers[i] + other.m_powers[i];
    return d;
}

// Division reuses pow(-1) and operator*, so inverting follows the same zero-keeping rule as pow.
Dimension Dimension::operator/(const Dimension &other) const { return *this * other.pow(-1); }

Dimension Dimension::pow(double exponent) const
{
    // A zero exponent is kept exactly zero even for an infinite or NaN exponent, so a missing base
    // unit never turns into a nonzero power.
    Dimension d;
    for (std::size_t i = 0; i < m_powers.size(); ++i)
        d.m_powers[i] = m_powers[i] == 0 ? 0 : m_powers[i] * exponent; // 0·∞ stays 0
    return d;
}

bool Dimension::operator==(const Dimension &other) const
{
    return samePowers(m_powers, other.m_powers);
}

QString Dimension::siText() const
{
    // A kind with a named unit returns that symbol. A named kind without one, such as speed, falls
    // through and is built from base units.
    if (const Kind *k = kindOf(m_powers); k && k->symbol)
        return QLatin1String(k->symbol);
    // The base units in the order engineers write them: kg·m²/s².
    static constexpr std::size_t Order[] = {1, 0, 2, 3, 4, 5, 6};
    QStringList above, below;
    for (std::size_t i : Order) {
        const double p = m_powers[i];
        if (p > PowerTolerance)
            above << powerText(BaseSymbols[i], p);
        else if (p < -PowerTolerance)
            below << powerText(BaseSymbols[i], -p);
    }
    // For momentum {1,1,-1} the order kg, m, s gives above "kg", "m" and below "s", so the text is
    // "kg·m/s". With only negative powers, as for frequency, the numerator is "1", giving "1/s". A
    // plain number gives an empty string.
    QString text = above.isEmpty() ? (below.isEmpty() ? QString() : QStringLiteral("1"))
                                   : above.join(QChar(MiddleDot));
    // A single denominator term is written bare; several are grouped. For {1,-1,-2} the text is
    // "m/(kg·s²)".
    if (below.size() == 1)
        text += QLatin1Char('/') + below.front();
    else if (below.size() > 1)
        text += QStringLiteral("/(") + below.join(QChar(MiddleDot)) + QLatin1Char(')');
    return text;
}

QString Dimension::kindWithArticle() const
{
    // Tested first because the Kinds table has no all-zero row.
    if (isPlainNumber())
        return QStringLiteral("a plain number");
    const Kind *k = kindOf(m_powers);
    // An unnamed combination gives an empty string. The article is left out for mass nouns such as
    // energy.
    if (!k)
        return QString();
    const QString article = QLatin1String(k->article);
    return (article.isEmpty() ? QString() : article + QLatin1Char(' ')) + QLatin1String(k->name);
}

QString Dimension::kindPhrase(const QString &unitText) const
{
    if (isPlainNumber())
        return QStringLiteral("a plain number");
    const Kind *k = kindOf(m_powers);
    // A unit the user typed wins over the coherent SI unit. A speed given "km/h" reads "a speed in
    // km/h"; with empty text it reads "a speed in m/s".
    const QString unit = unitText.isEmpty() ? siText() : unitText;
    if (!k)
        return QStringLiteral("a quantity in %1").arg(unit);
    const QString article = QLatin1String(k->article);
    return (article.isEmpty() ? QString() : article + QLatin1Char(' ')) + QLatin1String(k->name) +
           QStringLiteral(" in ") + unit;
}

} // namespace solve
