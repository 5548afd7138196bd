/*
 * Rewrites a typed value that the ordinary quantity reader rejects, or reads as the wrong kind,
 * into a form it can take. Arithmetic on numbers, pi and named constants is worked out, and the
 * value is given as one number and its unit. ValueReader walks the text once, multiplying or
 * dividing factors into m_value and m_dimension, and hands what is left to result. result checks
 * the rest as a unit and, when a constant took part, converts everything to coherent SI.
 * workedValueText chooses between the typed text and the worked one by trying readQuantity on each
 * against the row's unit.
 */
#include "solve/value_text.h"

#include "solve/constants.h"
#include "solve/number_text.h"
#include "solve/quantity.h"
#include "solve/solve_error.h"
#include "solve/typed_text.h"

#include <QLocale>

#include <cmath>
#include <numbers>

namespace solve {

namespace {

// A product of numbers and constants, then perhaps a unit: "3 × 10^8 m/s", "1/2 kohm", "2 c".
class ValueReader
{
public:
    ValueReader(const QString &text, const Units &units) : m_text(text), m_units(units) {}

    std::optional<QString> read()
    {
        skipSpaces();
        bool negative = false;
        // A leading sign is taken once and applies to the whole product.
        if (m_pos < m_text.size() && (isMinusSign(m_text[m_pos]) || m_text[m_pos] == u'+')) {
            negative = isMinusSign(m_text[m_pos]);
            ++m_pos;
        }
        bool divide = false;
        bool any = false;
        // Factors may be joined by a times sign, by a "/", or by nothing at all. The divide flag
        // affects only the next factor. "3 × 10^8" reads 3, then 10 to the power 8, and gives 3e8.
        while (true) {
            skipSpaces();
            if (m_pos >= m_text.size())
                break;
            const qsizetype before = m_pos;
            if (!readFactor(divide)) {
                // readFactor may have moved past a number before its power failed, so the position
                // goes back. Everything from there on is treated as the unit.
                m_pos = before;
                break;
            }
            any = true;
            skipSpaces();
            divide = false;
            if (m_pos < m_text.size() && isTimesSign(m_text[m_pos])) {
                ++m_pos;
            } else if (m_pos < m_text.size() && m_text[m_pos] == u'/') {
                divide = true;
                ++m_pos;
            }
        }
        if (!any || !std::isfinite(m_value))
            return std::nullopt;
        if (negative)
            m_value = -m_value;
        QString rest = m_text.mid(m_pos).trimmed();
        // "3e", "3e+": a number whose exponent is missing, not three elementary charges; the
        // reader says what is wrong with it.
        if (m_pos > 0 && m_text[m_pos - 1].isDigit() && !rest.isEmpty() && rest.size() <= 2 &&
            rest.front().toLower() == u'e' &&
            (rest.size() == 1 || rest[1] == u'+' || isMinusSign(rest[1])))
            return std::nullopt;
        if (divide)
            rest = QStringLiteral("1/") + rest;
        if (divide && rest == QStringLiteral("1/"))
            return std::nullopt; // "3 /"
        return result(rest);
    }

private:
    void skipSpaces()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
    }

    bool readFactor(bool divide)
    {
        double value = 0;
        Dimension dimension;
        // A number out of range is not taken here. Scanning goes on to the pi and constant
        // branches, and if those fail too, the factor fails.
        if (const auto number = scanNumber(m_text, m_pos); number && !number->outOfRange) {
            value = number->value;
            m_pos += number->length;
        } else if (afterSpace() && piAt()) {
            value = std::numbers::pi;
            m_constant = true;
        } else if (const Constant *c = afterSpace() ? constantAt() : nullptr) {
            const std::optional<Unit> unit =
                c->unitText.isEmpty() ? Unit{} : m_units.knownUnit(c->unitText);
            if (!unit)
                return false;
            value = unit->toSi(c->value);
            dimension = unit->dimension;
            m_constant = true;
        } else {
            return false;
        }
        const std::optional<double> power = readPower();
        if (!power)
            return false;
        // The power is applied to the dimension as well as the value, so a constant squared has
        // its dimension squared.
        value = std::pow(value, *power);
        dimension = dimension.pow(*power);
        m_value = divide ? m_value / value : m_value * value;
        m_dimension = divide ? m_dimension / dimension : m_dimension * dimension;
        return true;
    }

    // "^2", "^-1", "**3", "²", "⁻¹"; 1 when none follows; nothing for a power that cannot be read.
    std::optional<double> readPower()
    {
        qsizetype at = m_pos;
        // Only plain spaces may come before a power. The position moves only when a power is
        // actually read, so the spaces are otherwise left in place.
        while (at < m_text.size() && m_text[at] == u' ')
            ++at;
        if (const qsizetype end = superscriptRunEnd(m_text, at); end > at) {
            bool ok = false;
            const int power =
                plainFromSuperscripts(QStringView(m_text).mid(at, end - at)).toInt(&ok);
            m_pos = end;
            return ok ? std::optional<double>(power) : std::nullopt;
        }
        const bool caret = at < m_text.size() && m_text[at] == u'^';
        const bool stars = m_text.mid(at, 2) == QStringLiteral("**");
        if (!caret && !stars)
            return 1.0;
        at += caret ? 1 : 2;
        while (at < m_text.size() && m_text[at] == u' ')
            ++at;
        bool negative = false;
        if (at < m_text.size() && (isMinusSign(m_text[at]) || m_text[at] == u'+')) {
            negative = isMinusSign(m_text[at]);
            ++at;
        }
        const auto number = scanNumber(m_text, at);
        if (!number)
            return std::nullopt;
        m_pos = at + number->length;
        return negative ? -number->value : number->value;
    }

    // "3e" is not three elementary charges: a constant stands apart from a number before it.
    bool afterSpace() const
    {
        if (m_pos == 0)
            return true;
        const QChar c = m_text[m_pos - 1];
        // A constant may not touch a number or decimal point before it, so "2 e" and "2×e"
        // qualify, but "3e" does not.
        return !c.isDigit() && c != u'.';
    }

    bool endsWord(qsizetype at) const
    {
        if (at >= m_text.size())
            return true;
        const QChar c = m_text[at];
        // A superscript also ends a word, so "π²" reads as pi squared.
        return c.isSpace() || isTimesSign(c) || c == u'/' || c == u'^' || c == u')' ||
               plainOfSuperscript(c).has_value();
    }

    // "pi" or "π" as a word of its own ("pi/2", "π/4", "pi rad"): the number, not a constant of
    // nature, and no unit's name begins with it.
    bool piAt() const
    {
        const qsizetype length =
            m_text[m_pos] == QChar(0x03C0)                                                 ? 1
            : m_text.mid(m_pos, 2).compare(QStringLiteral("pi"), Qt::CaseInsensitive) == 0 ? 2
                                                                                           : 0;
        // "pint" does not start with pi, because its "n" does not end a word.
        if (length == 0 || !endsWord(m_pos + length))
            return false;
        m_pos += length;
        return true;
    }

    // The longest constant's name or symbol that starts here and ends a word.
    const Constant *constantAt() const
    {
        const Constant *found = nullptr;
        qsizetype foundLength = 0;
        const auto consider = [&](const Constant &c, const QString &spelling,
                                  Qt::CaseSensitivity cs) {
            QString written = spelling;
            if (cs == Qt::CaseSensitive) // the symbol; Greek mu as the micro sign
                written.replace(QChar(0x00B5), QChar(0x03BC));
            QString here = m_text.mid(m_pos, written.size());
            if (cs == Qt::CaseSensitive)
                here.replace(QChar(0x00B5), QChar(0x03BC));
            // Only a strictly longer match replaces the one found so far. The longest spelling
            // wins, and on equal length the constant listed first wins.
            if (written.size() > foundLength && here.compare(written, cs) == 0 &&
                endsWord(m_pos + written.size())) {
                found = &c;
                foundLength = written.size();
            }
        };
        for (const Constant &c : constants()) {
            consider(c, c.symbol, Qt::CaseSensitive);
            consider(c, c.name, Qt::CaseInsensitive);
            for (const QString &other : c.otherNames)
                consider(c, other, Qt::CaseInsensitive);
        }
        if (found)
            m_pos += foundLength;
        return found;
    }

    std::optional<QString> result(const QString &rest) const
    {
        const auto number = [](double v) {
            QString text = QString::number(v, 'g', QLocale::FloatingPointShortest);
            // An exponent's "+" is dropped from the text.
            text.replace(QStringLiteral("e+"), QStringLiteral("e"));
            return text;
        };
        // Whatever is left must read as a whole unit, or the value is not rewritten.
        if (!rest.isEmpty() && !m_units.knownUnit(rest))
            return std::nullopt;
        if (!m_constant && m_dimension.isPlainNumber())
            return rest.isEmpty() ? number(m_value) : number(m_value) + u' ' + rest;
        double si = m_value;
        Dimension dimension = m_dimension;
        if (!rest.isEmpty()) {
            const Unit unit = m_units.unit(rest);
            // With a constant, the value is scaled into SI, the dimensions are multiplied, and the
            // SI unit's text is written in place of the typed unit.
            si *= unit.scale;
            dimension = dimension * unit.dimension;
        }
        const QString unitText = m_units.siUnit(dimension).text;
        return unitText.isEmpty() ? number(si) : number(si) + u' ' + unitText;
    }

    const QString &m_text;
    const Units &m_units;
    mutable qsizetype m_pos = 0;
    double m_value = 1;
    Dimension m_dimension;
    bool m_constant = false;
};

std::optional<Quantity> readOrNothing(const QString &text, const Units &units,
                                      const std::optional<Unit> &rowUnit)
{
    try {
        return readQuantity(text, units, rowUnit);
    } catch (const SolveError &) {
        return std::nullopt;
    }
}

} // namespace

QString workedValueText(const QString &text, const Units &units, const std::optional<Unit> &rowUnit)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return text;
    const auto fits = [&](const std::optional<Quantity> &q) {
        // With no row unit, every successful reading fits.
        return q && (!rowUnit || q->unit.dimension == rowUnit->dimension);
    };
    const std::optional<Quantity> asTyped = readOrNothing(trimmed, units, rowUnit);
    // If the text reads as typed and matches the row's kind, it is left unchanged.
    if (fits(asTyped))
        return text;
    const std::optional<QString> worked = ValueReader(trimmed, units).read();
    // If the value reader cannot take the text, or would write it out unchanged, the typed text is
    // kept.
    if (!worked || *worked == trimmed)
        return text;
    // A reading the value reader takes, in a unit of another kind, keeps its own message.
    if (asTyped && !fits(readOrNothing(*worked, units, rowUnit)))
        return text;
    return *worked;
}

} // namespace solve
