/*
 * Holds the table of typed unit spellings that replace the unit database's own meanings, and the
 * list of words that count whole turns. Both are constant arrays, handed out as spans over static
 * storage. The code that loads the database reads the table: it maps symbols and names to their
 * meaning, and it puts phrases in place in typed text before that text is parsed. The si column
 * plays no part in lookup. It holds the value of one of the spelling in coherent SI, so a test can
 * compare it with what the database reads.
 */
#include "solve/unit_aliases.h"

#include <numbers>

namespace solve {

namespace {

using K = SpellingKind;
constexpr double Pi = std::numbers::pi;
constexpr double ElementaryCharge = 1.602176634e-19;               // C, exact since 2019
constexpr double AtomicMassUnit = 1.66053906892e-27;               // kg, CODATA 2022
constexpr double LightYear = 9460730472580800.0;                   // m, IAU: c × 365.25 d
constexpr double Au = 149597870700.0;                              // m, IAU 2012
constexpr double Torr = 101325.0 / 760;                            // Pa
constexpr double Horsepower = 550 * 0.3048 * 0.45359237 * 9.80665; // 550 ft·lbf/s in W
constexpr double Gallon = 231 * 0.0254 * 0.0254 * 0.0254;          // m³, 231 in³

// Entries are applied from top to bottom. A meaning that names another entry, as "pc" names
// "parsec", is therefore read after that entry has been mapped, and it takes the table's value
// rather than the database's older one.
constexpr UnitSpelling Spellings[] = {
    // Values of the 2019 SI and CODATA 2022 where the database holds older ones.
    {"eV", "1.602176634e-19 J", ElementaryCharge},
    {"electronvolt", "1.602176634e-19 J", ElementaryCharge, K::Name},
    {"electron_volt", "1.602176634e-19 J", ElementaryCharge, K::Name},
    {"e", "1.602176634e-19 C", ElementaryCharge},
    {"u", "1.66053906892e-27 kg", AtomicMassUnit},
    {"Da", "1.66053906892e-27 kg", AtomicMassUnit},
    {"amu", "1.66053906892e-27 kg", AtomicMassUnit, K::Name},
    {"dalton", "1.66053906892e-27 kg", AtomicMassUnit, K::Name},
    {"unified_atomic_mass_unit", "1.66053906892e-27 kg", AtomicMassUnit, K::Name},
    {"atomic_mass_unit", "1.66053906892e-27 kg", AtomicMassUnit, K::Name},
    {"avogadro_constant", "6.02214076e23/mol", 6.02214076e23, K::Name},
    {"light_year", "9460730472580800 m", LightYear, K::Name},
    {"lightyear", "9460730472580800 m", LightYear, K::Name},
    {"ly", "9460730472580800 m", LightYear},
    {"light year", "light_year", LightYear, K::Phrase},
    {"light years", "light_year", LightYear, K::Phrase},
    {"parsec", "3.0856775814913673e16 m", Au * 648000 / Pi, K::Name},
    {"pc", "parsec", Au * 648000 / Pi},
    {"ua", "149597870700 m", Au},
    {"AU", "149597870700 m", Au},
    // torr is 1/760 atm; the millimetre of mercury (mmHg) is its own, slightly larger unit.
    {"torr", "101325/760 Pa", Torr, K::Name},
    {"Torr", "101325/760 Pa", Torr},
    {"hp", "550 ft.lbf/s", Horsepower},
    {"HP", "550 ft.lbf/s", Horsepower},
    {"horsepower", "550 ft.lbf/s", Horsepower, K::Name},
    {"gallon", "231 in3", Gallon, K::Name},
    {"gal", "231 in3", Gallon},
    {"quart", "57.75 in3", Gallon / 4, K::Name},
    {"qt", "57.75 in3", Gallon / 4},
    {"pint", "28.875 in3", Gallon / 8, K::Name},
    {"oz", "0.028349523125 kg", 0.028349523125},
    // The calorie of chemistry texts (thermochemical); the steam tables' one by its own name.
    {"calorie", "4.184 J", 4.184, K::Name},
    {"cal", "4.184 J", 4.184},
    {"Cal", "4184 J", 4184},
    {"cal_IT", "4.1868 J", 4.1868},
    // Spellings people type.
    {"kph", "km/h", 1000.0 / 3600},
    {"mph", "mile/hour", 0.44704},
    {"fps", "ft/s", 0.3048},
    {"kn", "knot", 1852.0 / 3600},
    {"nmi", "nautical_mile", 1852},
    {"rankine", "degree_rankine", 5.0 / 9, K::Name},
    {"dyn", "dyne", 1e-5},
    {"Ah", "A.h", 3600},
    {"kWh", "kW.h", 3.6e6},
    {"Wh", "W.h", 3600},
    {"Nm", "N.m", 1},
    {"mb", "mbar", 100},
    {"hrs", "hour", 3600},
    {"mins", "minute", 60},
    {"yrs", "year", 31556925.9747},
    {"lbs", "lb", 0.45359237},
    {"deg", "degree", Pi / 180},
    {"℃", "degC", 1, K::Phrase},
    {"℉", "degF", 5.0 / 9, K::Phrase},
    {"rev", "revolution", 2 * Pi},
    {"RPM", "rpm", 2 * Pi / 60},
    {"Ohm", "ohm", 1},
    {"Ohms", "ohm", 1},
    {"kOhm", "kohm", 1e3},
    {"MOhm", "Mohm", 1e6},
};

// Only a unit's whole name, or that name without a final "s", is checked against this list. In a
// compound such as "rev/min", each factor is looked up alone, so "rev" adds one turn and "min"
// adds none.
constexpr const char *TurnUnits[] = {"rpm",   "RPM",      "rps",    "cps",        "rev",
                                     "cycle", "rotation", "circle", "revolution", "turn"};

} // namespace

// Both accessors return spans over static arrays, so a caller may keep them for as long as the
// program runs.
std::span<const UnitSpelling> unitSpellings() { return Spellings; }

std::span<const char *const> turnUnits() { return TurnUnits; }

} // namespace solve
