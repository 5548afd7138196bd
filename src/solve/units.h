#pragma once

#include "solve/dimension.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace solve {

// A unit a value can be given or shown in, reduced to what the solve needs: how to reach the
// coherent SI unit of its kind (SI = value × scale + offset; the offset is only for degC and
// degF written alone) and its dimension. Empty text is a plain number. Angles are plain numbers
// too, but how many radians the unit holds (rad/s: 1) and how many of them are counted in whole
// turns (rpm, cycles/s: 1) tell an angular speed from a frequency.
struct Unit
{
    QString text;
    double scale = 1;
    double offset = 0;
    Dimension dimension;
    double radians = 0;
    double turns = 0;

    double toSi(double value) const { return value * scale + offset; }
    double fromSi(double si) const { return (si - offset) / scale; }
};

// The units the program knows: UDUNITS-2's database (SI, its prefixes and the common units of
// other systems, plurals included), read the first time a unit is asked for, with the spellings
// and values of unit_aliases.cpp in place of its own ("kph", "mAh", "eV" of the 2019 SI). It is
// read, and units are looked up, with the C library's numbers whatever the locale.
class Units
{
public:
    // Reads the database; throws SolveError when it cannot be found.
    Units();
    ~Units();
    Units(const Units &) = delete;
    Units &operator=(const Units &) = delete;

    // The one the program shares, read on its first use (the Solve window's first opening),
    // never at start-up. Used from the GUI thread only.
    static Units &shared();

    // "km/h", "J/(mol K)", "degC", "%"; "" is a plain number. Throws SolveError for a unit
    // that is not known ("the unit 'foo' is not known") or cannot be read.
    Unit unit(const QString &text) const;
    // The same, or nothing for a unit that is not known or cannot be read.
    std::optional<Unit> knownUnit(const QString &text) const;

    // The coherent SI unit of a kind: "J", "m/s", "kg·m²/s²"; a plain number has no text.
    Unit siUnit(const Dimension &dimension) const;
    // Units a result of this kind can be shown in, for the selector: the SI unit first, then
    // the common others ("m/s", "km/h", "mph", "knot", "ft/s").
    QList<Unit> unitsOfKind(const Dimension &dimension) const;

private:
    Unit named(const QString &name) const;

    struct System;
    std::unique_ptr<System> m_system;
    mutable QHash<QString, Unit> m_named; // UDUNITS lookups are microseconds; a solve does many
    mutable std::optional<QList<Unit>> m_selector; // the selector's units, read once
};

} // namespace solve
