#include "solve/quantity.h"

#include "solve/number_text.h"
#include "solve/solve_error.h"

#include <cmath>

namespace solve {

QString Quantity::text(int significantDigits) const
{
    const QString number = formatNumber(shownValue(), significantDigits);
    return unit.text.isEmpty() ? number : number + QLatin1Char(' ') + unit.text;
}

Quantity readQuantity(const QString &text, const Units &units, const std::optional<Unit> &bareUnit)
{
    const QString trimmed = text.trimmed();
    const auto notANumber = [&] {
        return SolveError(QStringLiteral("'%1' is not a number").arg(trimmed));
    };
    qsizetype pos = 0;
    bool negative = false;
    if (pos < trimmed.size() && (isMinusSign(trimmed[pos]) || trimmed[pos] == u'+')) {
        negative = isMinusSign(trimmed[pos]);
        ++pos;
    }
    const auto number = scanNumber(trimmed, pos);
    if (!number)
        throw notANumber();
    if (number->outOfRange)
        throw SolveError(
            QStringLiteral("the number in '%1' is too large or too small").arg(trimmed));
    pos += number->length;
    // "1,5" and "2.5.1" are not numbers followed by a unit.
    if (pos < trimmed.size() && (trimmed[pos] == u',' || trimmed[pos] == u'.' ||
                                 (trimmed[pos] >= u'0' && trimmed[pos] <= u'9')))
        throw notANumber();

    const double value = negative ? -number->value : number->value;
    const QString unitText = trimmed.mid(pos).trimmed();
    Quantity q;
    q.unit = unitText.isEmpty() ? bareUnit.value_or(Unit{}) : units.unit(unitText);
    q.si = q.unit.toSi(value);
    if (!std::isfinite(q.si))
        throw SolveError(
            QStringLiteral("the number in '%1' is too large or too small").arg(trimmed));
    return q;
}

} // namespace solve
