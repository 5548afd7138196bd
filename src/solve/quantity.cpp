#include "solve/quantity.h"

#include "solve/number_text.h"
#include "solve/solve_error.h"
#include "solve/typed_text.h"

#include <clocale>
#include <cmath>
#include <cstring>

namespace solve {

QString Quantity::text(int significantDigits) const
{
    const QString number = formatNumber(shownValue(), significantDigits);
    return unit.text.isEmpty() ? number : number + QLatin1Char(' ') + unit.text;
}

namespace {

// The decimal separator of the C library's locale (which the program takes from the user's
// settings) is a comma: "1,5" is then read as 1.5, and "1.5" still is.
bool decimalComma()
{
    const std::lconv *conventions = std::localeconv();
    return conventions && conventions->decimal_point &&
           std::strcmp(conventions->decimal_point, ",") == 0;
}

} // namespace

ValueText readValueText(const QString &text)
{
    QString trimmed = text.trimmed();
    const auto notANumber = [&] {
        return SolveError(QStringLiteral("'%1' is not a number").arg(text.trimmed()));
    };
    if (decimalComma() && trimmed.count(u',') == 1 && !trimmed.contains(u'.'))
        trimmed.replace(u',', u'.');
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
            QStringLiteral("the number in '%1' is too large or too small").arg(text.trimmed()));
    pos += number->length;
    // "1,5" and "2.5.1" are not numbers followed by a unit, and neither is "1e" or "3e+" (an
    // exponent left unfinished, not elementary charges; "1eV" is an electronvolt).
    const auto at = [&](qsizetype i) { return i < trimmed.size() ? trimmed[i] : QChar(); };
    if (at(pos) == u',' || at(pos) == u'.' || (at(pos) >= u'0' && at(pos) <= u'9'))
        throw notANumber();
    if ((at(pos) == u'e' || at(pos) == u'E') && !at(pos + 1).isLetter())
        throw notANumber();
    return ValueText{negative ? -number->value : number->value, trimmed.mid(pos).trimmed()};
}

Quantity readQuantity(const QString &text, const Units &units, const std::optional<Unit> &bareUnit)
{
    const ValueText value = readValueText(text);
    Quantity q;
    q.unit = value.unitText.isEmpty() ? bareUnit.value_or(Unit{}) : units.unit(value.unitText);
    q.si = q.unit.toSi(value.number);
    if (!std::isfinite(q.si))
        throw SolveError(
            QStringLiteral("the number in '%1' is too large or too small").arg(text.trimmed()));
    return q;
}

} // namespace solve
