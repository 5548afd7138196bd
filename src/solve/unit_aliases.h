#pragma once

#include <span>

namespace solve {

// How a spelling enters the unit database.
enum class SpellingKind {
    Symbol, // a symbol: case as written, takes prefix symbols ("eV", so "MeV"; "Ah", so "mAh")
    Name,   // a name: its plural too, takes prefix names ("calorie", so "kilocalories")
    Phrase, // text put in the unit's place before it is read ("light year", "℃")
};

// A spelling people type, what it means in the database's own notation, and the value of one of
// it in coherent SI taken from its source (for the test that the database reads it so). The
// database's own meaning is replaced where it holds another: an older value (eV, u, torr), a
// rarer unit ("kph" would be kilo-phot, "mb" millibarn, "gal" the unit of acceleration, "oz" a
// fluid ounce) or none at all.
struct UnitSpelling
{
    const char *spelling;
    const char *meaning;
    double si;
    SpellingKind kind = SpellingKind::Symbol;
};

std::span<const UnitSpelling> unitSpellings();

// Units that count whole turns (revolutions, cycles): into a frequency they count one each,
// into an angular speed 2π rad each. Plurals are found by the trailing "s".
std::span<const char *const> turnUnits();

} // namespace solve
