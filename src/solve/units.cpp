#include "solve/units.h"

#include "solve/solve_error.h"
#include "solve/unit_expression.h"

#include <udunits2.h>

#include <cmath>

namespace solve {

namespace {

// Shorthands UDUNITS-2 does not know, or reads as something people rarely mean ("mph" would
// be milli-phot, "gal" the unit of acceleration, "oz" a fluid ounce, "nmi" a nano-mile).
struct Alias
{
    const char *typed;
    const char *meant;
};
constexpr Alias Aliases[] = {
    {"mph", "mile/hour"},
    {"kWh", "kW.h"},
    {"Wh", "W.h"},
    {"Nm", "N.m"},
    {"hrs", "hour"},
    {"mins", "minute"},
    {"lbs", "lb"},
    {"deg", "degree"},
    {"gal", "gallon"},
    {"oz", "avoirdupois_ounce"},
    {"nmi", "nautical_mile"},
    {"ly", "light_year"},
    {"AU", "au"},
    {"pc", "parsec"},
    {"rev", "revolution"},
    {"Cal", "kcal"},
    {"Ohm", "ohm"},
    {"Ohms", "ohm"},
    {"kOhm", "kohm"},
    {"MOhm", "Mohm"},
    {"Da", "u"},
    {"yrs", "year"},
};

// What the unit selector offers for the common kinds, after the SI unit.
constexpr const char *SelectorUnits[] = {
    "m",      "km",   "cm",    "mm",   "µm",   "nm",   "in",    "ft",   "yd",    "mi",    "nmi",
    "au",     "ly",   "kg",    "g",    "mg",   "t",    "lb",    "oz",   "u",     "s",     "ms",
    "µs",     "min",  "h",     "d",    "year", "A",    "mA",    "µA",   "kA",    "K",     "degC",
    "degF",   "mol",  "mmol",  "kmol", "m²",   "cm²",  "mm²",   "km²",  "ha",    "acre",  "ft²",
    "in²",    "m³",   "L",     "mL",   "cm³",  "ft³",  "gal",   "m/s",  "km/h",  "mph",   "knot",
    "ft/s",   "m/s²", "ft/s²", "Hz",   "kHz",  "MHz",  "1/min", "N",    "kN",    "lbf",   "kgf",
    "J",      "kJ",   "MJ",    "kWh",  "cal",  "kcal", "eV",    "Btu",  "W",     "kW",    "MW",
    "hp",     "Pa",   "kPa",   "MPa",  "bar",  "atm",  "psi",   "mmHg", "kg/m³", "g/cm³", "g/L",
    "kg·m/s", "C",    "mC",    "µC",   "V",    "mV",   "kV",    "ohm",  "kohm",  "Mohm",  "F",
    "µF",     "nF",   "pF",    "H",    "mH",   "T",    "mT",    "Wb",   "S",     "rad",   "degree",
    "%",
};

// The powers of the base units a UDUNITS-2 unit is made of, and the product of base units it
// converts to.
struct Probe
{
    Dimension dimension;
    const ut_unit *base = nullptr;
    bool supported = true;
};

Dimension::Base baseOf(const ut_unit *basic, bool &known)
{
    static constexpr struct
    {
        const char *symbol;
        Dimension::Base base;
    } Bases[] = {{"m", Dimension::Length},      {"kg", Dimension::Mass},
                 {"s", Dimension::Time},        {"A", Dimension::Current},
                 {"K", Dimension::Temperature}, {"mol", Dimension::Amount},
                 {"cd", Dimension::Luminosity}};
    const char *symbol = ut_get_symbol(basic, UT_ASCII);
    known = false;
    if (symbol)
        for (const auto &b : Bases)
            if (qstrcmp(symbol, b.symbol) == 0) {
                known = true;
                return b.base;
            }
    return Dimension::Length;
}

ut_status visitBasic(const ut_unit *unit, void *arg)
{
    auto *probe = static_cast<Probe *>(arg);
    probe->base = unit;
    bool known = false;
    const Dimension::Base base = baseOf(unit, known);
    if (known)
        probe->dimension = Dimension::of(base);
    else if (!ut_is_dimensionless(unit))
        probe->supported = false;
    return UT_SUCCESS;
}

ut_status visitProduct(const ut_unit *unit, int count, const ut_unit *const *basics,
                       const int *powers, void *arg)
{
    auto *probe = static_cast<Probe *>(arg);
    probe->base = unit;
    for (int i = 0; i < count; ++i) {
        if (ut_is_dimensionless(basics[i]))
            continue; // radians and steradians are plain numbers
        bool known = false;
        const Dimension::Base base = baseOf(basics[i], known);
        if (!known)
            probe->supported = false;
        probe->dimension = probe->dimension * Dimension::of(base, powers[i]);
    }
    return UT_SUCCESS;
}

ut_status visitGalilean(const ut_unit *, double, const ut_unit *underlying, double, void *arg);

ut_status visitUnsupported(const ut_unit *, const ut_unit *, double, void *arg)
{
    static_cast<Probe *>(arg)->supported = false; // "days since 2000-01-01"
    return UT_SUCCESS;
}

ut_status visitLogarithmic(const ut_unit *, double, const ut_unit *, void *arg)
{
    static_cast<Probe *>(arg)->supported = false; // decibels and the like
    return UT_SUCCESS;
}

constexpr ut_visitor Visitor = {visitBasic, visitProduct, visitGalilean, visitUnsupported,
                                visitLogarithmic};

ut_status visitGalilean(const ut_unit *, double, const ut_unit *underlying, double, void *arg)
{
    return ut_accept_visitor(underlying, &Visitor, arg);
}

} // namespace

struct Units::System
{
    ut_system *units = nullptr;
    ~System() { ut_free_system(units); }
};

Units::Units() : m_system(std::make_unique<System>())
{
    // UDUNITS-2 reports to stderr unless told otherwise; its failures reach the user as
    // messages of ours instead.
    ut_set_error_message_handler(ut_ignore);
    m_system->units = ut_read_xml(nullptr);
    if (!m_system->units)
        throw SolveError(QStringLiteral("the unit database (UDUNITS-2) could not be read"));
}

Units::~Units() = default;

Units &Units::shared()
{
    static Units units;
    return units;
}

Unit Units::named(const QString &name) const
{
    if (const auto found = m_named.constFind(name); found != m_named.cend())
        return *found;

    QByteArray lookup = name.toUtf8();
    for (const Alias &a : Aliases)
        if (lookup == a.typed)
            lookup = a.meant;

    Unit u;
    u.text = name;
    ut_unit *parsed = ut_parse(m_system->units, lookup.constData(), UT_UTF8);
    if (!parsed)
        throw SolveError(QStringLiteral("the unit '%1' is not known").arg(name));
    Probe probe;
    ut_accept_visitor(parsed, &Visitor, &probe);
    // UDUNITS-2 takes the target without const but only reads it.
    cv_converter *converter = probe.supported && probe.base
                                  ? ut_get_converter(parsed, const_cast<ut_unit *>(probe.base))
                                  : nullptr;
    if (converter) {
        u.offset = cv_convert_double(converter, 0);
        u.scale = cv_convert_double(converter, 1) - u.offset;
        u.dimension = probe.dimension;
        cv_free(converter);
    }
    ut_free(parsed);
    if (!converter || !std::isfinite(u.scale) || u.scale == 0)
        throw SolveError(QStringLiteral("the unit '%1' cannot be used in a calculation").arg(name));
    m_named.insert(name, u);
    return u;
}

Unit Units::unit(const QString &text) const
{
    Unit u;
    u.text = text.trimmed();
    const QList<UnitFactor> factors = readUnitExpression(u.text);
    // degC and degF keep their zero point only when written alone: in "J/(kg degC)" they are
    // a size of degree.
    if (factors.size() == 1 && factors.front().power == 1) {
        const Unit single = named(factors.front().name);
        u.scale = single.scale;
        u.offset = single.offset;
        u.dimension = single.dimension;
        return u;
    }
    for (const UnitFactor &f : factors) {
        const Unit part = named(f.name);
        u.scale *= std::pow(part.scale, f.power);
        u.dimension = u.dimension * part.dimension.pow(f.power);
    }
    if (!std::isfinite(u.scale) || u.scale == 0)
        throw SolveError(
            QStringLiteral("the unit '%1' cannot be used in a calculation").arg(u.text));
    return u;
}

std::optional<Unit> Units::knownUnit(const QString &text) const
{
    try {
        return unit(text);
    } catch (const SolveError &) {
        return std::nullopt;
    }
}

Unit Units::siUnit(const Dimension &dimension) const
{
    Unit u;
    u.text = dimension.siText();
    u.dimension = dimension;
    return u;
}

QList<Unit> Units::unitsOfKind(const Dimension &dimension) const
{
    if (!m_selector) {
        m_selector.emplace();
        for (const char *text : SelectorUnits)
            if (const auto u = knownUnit(QString::fromUtf8(text)))
                m_selector->append(*u);
    }
    QList<Unit> units{siUnit(dimension)};
    for (const Unit &u : *m_selector)
        if (u.dimension == dimension && u.text != units.front().text)
            units.append(u);
    return units;
}

} // namespace solve
