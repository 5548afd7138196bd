/*
 * Loads the UDUNITS-2 database, patches the spelling table into it, and turns typed unit text into
 * a Unit of scale, offset, dimension, radians and turns. unit first puts phrases in place, then
 * splits the text with readUnitExpression and asks named for each factor. named parses a single
 * name, walks its structure with a visitor that fills a Probe, and reads scale and offset off a
 * converter to the unit's base product. Successful results of named are cached, and the list for
 * the unit selector is built on its first use. Library calls that read numbers run under CNumbers,
 * so a decimal comma in the locale cannot change them.
 */
#include "solve/units.h"

#include "solve/solve_error.h"
#include "solve/unit_aliases.h"
#include "solve/unit_expression.h"

#include <udunits2.h>

#include <clocale>
#include <cmath>
#include <locale.h>
#include <string>

namespace solve {

namespace {

// What the unit selector offers for the common kinds, after the SI unit.
constexpr const char *SelectorUnits[] = {
    "m",     "km",   "cm",     "mm",     "µm",   "nm",   "in",    "ft",   "yd",    "mi",    "nmi",
    "au",    "ly",   "kg",     "g",      "mg",   "t",    "lb",    "oz",   "u",     "s",     "ms",
    "µs",    "min",  "h",      "d",      "year", "A",    "mA",    "µA",   "kA",    "K",     "degC",
    "degF",  "mol",  "mmol",   "kmol",   "m²",   "cm²",  "mm²",   "km²",  "ha",    "acre",  "ft²",
    "in²",   "m³",   "L",      "mL",     "cm³",  "ft³",  "gal",   "m/s",  "km/h",  "mph",   "knot",
    "ft/s",  "m/s²", "ft/s²",  "Hz",     "kHz",  "MHz",  "1/min", "N",    "kN",    "lbf",   "kgf",
    "J",     "kJ",   "MJ",     "kWh",    "cal",  "kcal", "eV",    "Btu",  "W",     "kW",    "MW",
    "hp",    "Pa",   "kPa",    "MPa",    "bar",  "atm",  "psi",   "mmHg", "kg/m³", "g/cm³", "g/L",
    "rad/s", "rpm",  "deg/s",  "kg·m/s", "C",    "mC",   "µC",    "V",    "mV",    "kV",    "ohm",
    "kohm",  "Mohm", "F",      "µF",     "nF",   "pF",   "H",     "mH",   "T",     "mT",    "Wb",
    "S",     "rad",  "degree", "%",
};

// The powers of the base units a UDUNITS-2 unit is made of, and the product of base units it
// converts to.
struct Probe
{
    Dimension dimension;
    double radians = 0;
    // This is the last unit visited. named converts the parsed unit to it.
    const ut_unit *base = nullptr;
    // This becomes false for a basic unit that is neither an SI base, a radian nor dimensionless,
    // and for timestamp or logarithmic units. named then refuses the unit.
    bool supported = true;
};

// When the symbol is none of the seven bases, this returns Length only as a placeholder and sets
// known to false. Every caller checks known before using the result.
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

bool isRadian(const ut_unit *basic)
{
    const char *symbol = ut_get_symbol(basic, UT_ASCII);
    return symbol && qstrcmp(symbol, "rad") == 0;
}

// For a basic unit, a known base sets the whole dimension and "rad" counts one radian. Any other
// dimensionless basic is ignored, and anything else makes the unit unsupported.
ut_status visitBasic(const ut_unit *unit, void *arg)
{
    auto *probe = static_cast<Probe *>(arg);
    probe->base = unit;
    bool known = false;
    const Dimension::Base base = baseOf(unit, known);
    if (known)
        probe->dimension = Dimension::of(base);
    else if (isRadian(unit))
        probe->radians = 1;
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
        if (ut_is_dimensionless(basics[i])) {
            // Radians and steradians are plain numbers; how many there are tells an angular
            // speed (rad/s) from a frequency (Hz).
            if (isRadian(basics[i]))
                probe->radians += powers[i];
            continue;
        }
        bool known = false;
        const Dimension::Base base = baseOf(basics[i], known);
        if (!known)
            probe->supported = false;
        // Powers multiply into the dimension. A product rad¹·s⁻¹ gives radians 1 and the dimension
        // Time⁻¹. A product of s⁻¹ alone has the same dimension but radians 0, which is how an
        // angular speed is told from a frequency.
        probe->dimension = probe->dimension * Dimension::of(base, powers[i]);
    }
    return UT_SUCCESS;
}

// This is declared ahead because its body recurses through Visitor, and Visitor is built from it.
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

// The fields follow the order of ut_visitor: basic, product, Galilean, timestamp, logarithmic.
constexpr ut_visitor Visitor = {visitBasic, visitProduct, visitGalilean, visitUnsupported,
                                visitLogarithmic};

ut_status visitGalilean(const ut_unit *, double, const ut_unit *underlying, double, void *arg)
{
    // A Galilean unit is a scale and offset over another unit, as degC is over K. The probe
    // describes the underlying unit, and named takes the offset from the converter.
    return ut_accept_visitor(underlying, &Visitor, arg);
}

// UDUNITS-2 reads the numbers of its database and of a unit with the C library's strtod, which
// follows the locale: under a decimal comma it would read "0.3048" as 0. While one is alive, this
// thread reads numbers the C way.
class CNumbers
{
public:
    // uselocale changes only this thread and returns the locale it replaces. If the C locale could
    // not be created, nothing is switched and the destructor restores nothing.
    CNumbers() : m_previous(cLocale() ? uselocale(cLocale()) : nullptr) {}
    ~CNumbers()
    {
        if (m_previous)
            uselocale(m_previous);
    }
    CNumbers(const CNumbers &) = delete;
    CNumbers &operator=(const CNumbers &) = delete;

private:
    static locale_t cLocale()
    {
        static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
        return c;
    }
    locale_t m_previous;
};

// Whether a unit counts turns: "rpm", "cycles", "rev".
bool countsTurns(const QString &name)
{
    for (const char *turn : turnUnits()) {
        const QLatin1StringView t(turn);
        // "cycles" matches "cycle" once its final "s" is dropped.
        if (name == t || (name.endsWith(u's') && name.chopped(1) == t))
            return true;
    }
    return false;
}

// Puts the spellings of the table into the database in place of whatever it held for them.
void addSpellings(ut_system *system)
{
    for (const UnitSpelling &s : unitSpellings()) {
        if (s.kind == SpellingKind::Phrase)
            continue;
        ut_unit *meant = ut_parse(system, s.meaning, UT_UTF8);
        if (!meant)
            throw SolveError(QStringLiteral("the unit database cannot read '%1'")
                                 .arg(QLatin1StringView(s.meaning)));
        if (s.kind == SpellingKind::Symbol) {
            // The old mapping is removed first, so the table's meaning replaces it instead of
            // clashing with it.
            ut_unmap_symbol_to_unit(system, s.spelling, UT_UTF8);
            ut_map_symbol_to_unit(s.spelling, UT_UTF8, meant);
            // A name of the same spelling, in any case, is found first ("gal", the galileo).
            if (ut_unit *named = ut_get_unit_by_name(system, s.spelling)) {
                if (ut_compare(named, meant) != 0) {
                    ut_unmap_name_to_unit(system, s.spelling, UT_UTF8);
                    ut_map_name_to_unit(s.spelling, UT_UTF8, meant);
                }
                ut_free(named);
            }
        } else {
            // Names are mapped with a plural as well, so "calorie" and "calories" both reach the
            // table's value.
            const std::string plural = std::string(s.spelling) + 's';
            for (const char *name : {s.spelling, plural.c_str()}) {
                ut_unmap_name_to_unit(system, name, UT_UTF8);
                ut_map_name_to_unit(name, UT_UTF8, meant);
            }
        }
        ut_free(meant);
    }
}

// The typed text with the table's phrases in their meaning's place: "3 light years".
QString withPhrasesReplaced(QString text)
{
    for (const UnitSpelling &s : unitSpellings()) {
        if (s.kind != SpellingKind::Phrase)
            continue;
        const QString phrase = QString::fromUtf8(s.spelling);
        const QString meaning = QString::fromUtf8(s.meaning);
        // In "3 light years", "light year" is found first but is followed by the letter "s", so it
        // is skipped. The later entry "light years" then replaces the whole phrase with
        // "light_year". A phrase like "℃" does not begin with a letter, so it matches even when a
        // letter comes right before it.
        for (qsizetype at = text.indexOf(phrase); at >= 0; at = text.indexOf(phrase, at)) {
            const qsizetype end = at + phrase.size();
            const bool alone =
                (at == 0 || !text[at - 1].isLetter() || !phrase[0].isLetter()) &&
                (end == text.size() || !text[end].isLetter() || !phrase.back().isLetter());
            if (alone) {
                text.replace(at, phrase.size(), meaning);
                // The search resumes after the inserted meaning, so text just put in is never
                // scanned again.
                at += meaning.size();
            } else {
                at = end;
            }
        }
    }
    return text;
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
    const CNumbers cNumbers;
    // A null path asks the library for its default database.
    m_system->units = ut_read_xml(nullptr);
    if (!m_system->units)
        throw SolveError(QStringLiteral("the unit database (UDUNITS-2) could not be read"));
    // This must come after the database is read and before any lookup, so every lookup sees the
    // table's meanings.
    addSpellings(m_system->units);
}

Units::~Units() = default;

Units &Units::shared()
{
    // This is built on the first call, so the database is read only when a unit is first wanted.
    static Units units;
    return units;
}

Unit Units::named(const QString &name) const
{
    // Only successful lookups are stored, so a name that fails is parsed again every time it is
    // asked for.
    if (const auto found = m_named.constFind(name); found != m_named.cend())
        return *found;

    Unit u;
    u.text = name;
    const CNumbers cNumbers;
    ut_unit *parsed = ut_parse(m_system->units, name.toUtf8().constData(), UT_UTF8);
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
        // For degC the converter to K gives 273.15 at 0 and 274.15 at 1, so the offset is 273.15
        // and the scale is 1. For km it gives 0 and 1000.
        u.scale = cv_convert_double(converter, 1) - u.offset;
        u.dimension = probe.dimension;
        u.radians = probe.radians;
        u.turns = countsTurns(name) ? 1 : 0;
        cv_free(converter);
    }
    ut_free(parsed);
    // An unsupported probe leaves converter null, so such a unit ends here with the same message
    // as one whose scale is zero or not finite.
    if (!converter || !std::isfinite(u.scale) || u.scale == 0)
        throw SolveError(QStringLiteral("the unit '%1' cannot be used in a calculation").arg(name));
    m_named.insert(name, u);
    return u;
}

Unit Units::unit(const QString &text) const
{
    Unit u;
    u.text = text.trimmed();
    const QList<UnitFactor> factors = readUnitExpression(withPhrasesReplaced(u.text));
    // degC and degF keep their zero point only when written alone: in "J/(kg degC)" they are
    // a size of degree.
    if (factors.size() == 1 && factors.front().power == 1) {
        const Unit single = named(factors.front().name);
        u.scale = single.scale;
        u.offset = single.offset;
        u.dimension = single.dimension;
        u.radians = single.radians;
        u.turns = single.turns;
        return u;
    }
    for (const UnitFactor &f : factors) {
        const Unit part = named(f.name);
        // For "km/h", this gives 1000¹ × 3600⁻¹ ≈ 0.2778, with dimension Length·Time⁻¹.
        u.scale *= std::pow(part.scale, f.power);
        u.dimension = u.dimension * part.dimension.pow(f.power);
        u.radians += part.radians * f.power;
        u.turns += part.turns * f.power;
    }
    // A product of several scales can overflow to infinity or underflow to zero, even when every
    // factor was accepted.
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
    // The list is filled once, lazily, through the mutable member. Selector texts the database
    // cannot read are left out silently.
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
