#include "solve/row_value.h"

#include "solve/solve_error.h"

#include <cmath>
#include <numbers>

namespace solve {

namespace {

constexpr double FullTurn = 2 * std::numbers::pi;

// A value of the wrong kind: its message names the row already.
class WrongKind : public SolveError
{
public:
    using SolveError::SolveError;
};

// "a resistance (ohm)", "a quantity in N/m"; an angular speed is named apart from a frequency.
QString rowKind(const VariableRow &row, const Dimension &dimension)
{
    const bool angular =
        row.unit && row.unit->radians != 0 && dimension == Dimension::of(Dimension::Time, -1);
    const QString kind = angular ? QStringLiteral("an angular speed") : dimension.kindWithArticle();
    if (kind.isEmpty())
        return QStringLiteral("a quantity in %1").arg(row.unitText);
    return kind + QStringLiteral(" (") + row.unitText + u')';
}

QString typedKind(const Unit &typed)
{
    const QString kind = typed.dimension.kindWithArticle();
    return kind.isEmpty() ? QStringLiteral("a quantity in %1").arg(typed.dimension.siText()) : kind;
}

// Turns and radians between a frequency and an angular speed: 60 rpm is 1 Hz and 6.283 rad/s.
// A row with no unit of its own counts turns as cycles (a frequency).
double rotationFactor(const VariableRow &row, const Unit &typed)
{
    if (!(typed.dimension == Dimension::of(Dimension::Time, -1)))
        return 1;
    if (row.unit)
        return std::pow(FullTurn, row.unit->radians - typed.radians);
    return std::pow(FullTurn, -typed.turns);
}

// The typed unit, of the row's kind, ready to turn the number into SI.
Unit typedUnit(const VariableRow &row, const QString &unitText, const QString &typedText,
               const Units &units)
{
    Unit typed = units.unit(unitText);
    if (rowHasKind(row)) {
        const Dimension kind = row.unit ? row.unit->dimension : Dimension();
        if (!(typed.dimension == kind))
            throw WrongKind(QStringLiteral("%1 is %2; '%3' is %4")
                                .arg(row.name, rowKind(row, kind), typedText, typedKind(typed)));
    }
    if (row.difference)
        typed.offset = 0;
    return typed;
}

Quantity readChecked(const VariableRow &row, const ValueText &value, const QString &text,
                     const Units &units)
{
    Quantity q;
    if (value.unitText.isEmpty()) {
        q.unit = rowUnit(row).value_or(Unit{});
        q.si = q.unit.toSi(value.number);
        return q;
    }
    q.unit = typedUnit(row, value.unitText, text, units);
    q.si = q.unit.toSi(value.number) * rotationFactor(row, q.unit);
    return q;
}

// The number as typed, in the row's unit as a label; a typed unit is turned into the row's.
Quantity readUnchecked(const VariableRow &row, const ValueText &value, const QString &text,
                       const Units &units)
{
    Quantity q;
    q.unit.text = row.unitText;
    q.si = value.number;
    if (value.unitText.isEmpty())
        return q;
    const Unit typed = typedUnit(row, value.unitText, text, units);
    const double si = typed.toSi(value.number) * rotationFactor(row, typed);
    const std::optional<Unit> own = rowUnit(row);
    q.si = own && own->dimension == typed.dimension ? own->fromSi(si) : si;
    return q;
}

} // namespace

std::optional<Unit> rowUnit(const VariableRow &row)
{
    if (row.unit) {
        Unit u = *row.unit;
        if (row.difference)
            u.offset = 0;
        return u;
    }
    if (row.unitText.isEmpty())
        return std::nullopt;
    Unit label;
    label.text = row.unitText;
    return label;
}

bool rowHasKind(const VariableRow &row) { return !row.unitText.isEmpty(); }

Quantity readRowValue(const VariableRow &row, const QString &text, const Units &units,
                      bool unitsChecked)
{
    try {
        const QString trimmed = text.trimmed();
        const ValueText value = readValueText(trimmed);
        Quantity q = unitsChecked ? readChecked(row, value, trimmed, units)
                                  : readUnchecked(row, value, trimmed, units);
        if (!std::isfinite(q.si))
            throw SolveError(
                QStringLiteral("the number in '%1' is too large or too small").arg(trimmed));
        return q;
    } catch (const WrongKind &) {
        throw;
    } catch (const SolveError &e) {
        throw SolveError(row.name + QStringLiteral(": ") + e.message());
    }
}

QString rowCaption(const VariableRow &row)
{
    QString caption = row.name;
    if (!row.meaning.isEmpty())
        caption += QStringLiteral(", ") + row.meaning;
    if (!row.unitText.isEmpty())
        caption += QStringLiteral(" (") + row.unitText + u')';
    return caption;
}

} // namespace solve
