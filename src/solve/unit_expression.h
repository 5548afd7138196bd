#pragma once

#include <QList>
#include <QString>

namespace solve {

// A unit as people write it in a definition or after a value, taken apart into named units
// and their powers: "J/(mol K)" is J¹·mol⁻¹·K⁻¹, "kg·m²/s²", "m/s^2", "kg m s-2", "km per h".
// Everything after a "/" up to the next "/" is the denominator, so "W/m K" is W/(m·K).
// The names themselves are looked up elsewhere; a factor "1" (as in "1/s") is left out.
struct UnitFactor
{
    QString name;
    double power = 1;
};

// Throws SolveError ("cannot read the unit 'm/'") when the text is not a product of powers of
// names.
QList<UnitFactor> readUnitExpression(const QString &text);

} // namespace solve
