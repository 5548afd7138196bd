/*
 * Parses typed unit text into a flat list of named units and their powers, using a
 * recursive-descent reader over one string and a moving position. read splits the text at "/" or "
 * per " into terms. Each term multiplies factors joined by a times sign or a plain space, and each
 * factor is a name, a parenthesised group or a bare "1", with an optional power after it. A
 * group's power is multiplied into every factor inside it, so no nesting is left in the result.
 * Malformed input, or text left unread at the end, throws SolveError naming the trimmed input.
 */
#include "solve/unit_expression.h"

#include "solve/number_text.h"
#include "solve/solve_error.h"
#include "solve/typed_text.h"

#include <cmath>

namespace solve {

namespace {

// The limit is checked on the number after its sign has been taken, so it holds on both sides:
// "m^12" and "m^-12" pass, while "m^13" and "m^-13" throw.
constexpr double MaxPower = 12; // no unit anyone writes goes past m^-12 or so
// m_depth is raised before it is compared with this, so eight nested groups pass and a ninth
// throws.
constexpr int MaxNesting = 8;   // "J/(mol K)" needs one level

// A unit's name is a name, or starts with '%' or '°' ("%", "°C").
bool startsName(QChar c) { return isNameStart(c) || c == u'%' || c == QChar(DegreeSign); }

bool continuesName(QChar c) { return isNameCharacter(c) || c == u'%' || c == QChar(DegreeSign); }

// The powers written as one superscript digit after a unit: "m²", "s³".
constexpr int LowestSuperPower = 1, HighestSuperPower = 3;

class Reader
{
public:
    explicit Reader(const QString &text) : m_text(text) {}

    QList<UnitFactor> read()
    {
        QList<UnitFactor> factors;
        readTerm(factors, 1);
        while (skipSpaces(), atDivision())
            readTerm(factors, -1);
        if (m_pos != m_text.size())
            fail();
        return factors;
    }

private:
    [[noreturn]] void fail() const
    {
        throw SolveError(QStringLiteral("cannot read the unit '%1'").arg(m_text.trimmed()));
    }

    void skipSpaces()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
    }

    bool atDivision()
    {
        if (m_pos < m_text.size() && m_text[m_pos] == u'/') {
            ++m_pos;
            return true;
        }
        // "per" divides only with a space before and after it, so a name that merely begins with
        // those letters is still read as a name.
        if (QStringView(m_text).mid(m_pos).startsWith(QStringLiteral("per ")) && m_pos > 0 &&
            m_text[m_pos - 1].isSpace()) {
            m_pos += 4;
            return true;
        }
        return false;
    }

    bool atMultiplication()
    {
        const qsizetype start = m_pos;
        skipSpaces();
        if (m_pos < m_text.size()) {
            const QChar c = m_text[m_pos];
            if (isTimesSign(c) && c != QChar(DotOperator)) { // '⋅' is no operator here
                ++m_pos;
                return true;
            }
            // Juxtaposition: "N m", "mol K"; a "per" ends the term.
            if (m_pos > start && (startsName(c) || c == u'(') &&
                !QStringView(m_text).mid(m_pos).startsWith(QStringLiteral("per ")))
                return true;
        }
        // Spaces are consumed only when an operator or a juxtaposed factor follows. Otherwise they
        // stay for the caller, which checks for "/" or "per" next.
        m_pos = start;
        return false;
    }

    // One side of a "/": factors multiplied together, each power times `sign`.
    void readTerm(QList<UnitFactor> &factors, double sign)
    {
        readFactor(factors, sign);
        while (atMultiplication())
            readFactor(factors, sign);
    }

    void readFactor(QList<UnitFactor> &factors, double sign)
    {
        skipSpaces();
        if (m_pos >= m_text.size())
            fail();
        QList<UnitFactor> inner;
        if (m_text[m_pos] == u'(') {
            if (++m_depth > MaxNesting)
                fail();
            ++m_pos;
            inner = readNested();
            --m_depth;
        } else if (m_text[m_pos] == u'1' &&
                   !(m_pos + 1 < m_text.size() && continuesName(m_text[m_pos + 1]))) {
            ++m_pos; // the 1 of "1/s"
        } else if (startsName(m_text[m_pos])) {
            const qsizetype start = m_pos;
            while (m_pos < m_text.size() && continuesName(m_text[m_pos]))
                ++m_pos;
            inner.append({m_text.mid(start, m_pos - start), 1});
        } else {
            fail();
        }
        // "(m/s)^2" gives inner m¹ and s⁻¹ with power 2, so the result is m² s⁻². Under a "/", the
        // sign of -1 turns these into m⁻² s².
        const double power = readPower() * sign;
        for (UnitFactor f : inner) {
            f.power *= power;
            factors.append(f);
        }
    }

    QList<UnitFactor> readNested()
    {
        QList<UnitFactor> factors;
        readTerm(factors, 1);
        while (skipSpaces(), atDivision())
            readTerm(factors, -1);
        skipSpaces();
        if (m_pos >= m_text.size() || m_text[m_pos] != u')')
            fail();
        ++m_pos;
        return factors;
    }

    // "^2", "^-1", "**2", "²", "-2" right after a name ("s-2"); 1 when there is none.
    double readPower()
    {
        if (m_pos < m_text.size()) {
            const int power = superscriptDigit(m_text[m_pos]);
            // Only the superscripts 1 to 3 are taken here. Any other character falls through to
            // the written forms below.
            if (power >= LowestSuperPower && power <= HighestSuperPower) {
                ++m_pos;
                return power;
            }
        }
        bool marked = false;
        if (m_pos < m_text.size() && m_text[m_pos] == u'^') {
            ++m_pos;
            marked = true;
        } else if (QStringView(m_text).mid(m_pos).startsWith(QStringLiteral("**"))) {
            m_pos += 2;
            marked = true;
        }
        bool negative = false;
        if (m_pos < m_text.size() && isMinusSign(m_text[m_pos])) {
            negative = true;
            ++m_pos;
        } else if (marked && m_pos < m_text.size() && m_text[m_pos] == u'+') {
            ++m_pos;
        }
        const auto number = scanNumber(m_text, m_pos);
        if (!number) {
            // A "^", "**" or minus sign that has no number after it throws. With no marker and no
            // number, the power is 1.
            if (marked || negative)
                fail();
            return 1;
        }
        m_pos += number->length;
        if (number->outOfRange || number->value > MaxPower)
            fail();
        return negative ? -number->value : number->value;
    }

    const QString &m_text;
    qsizetype m_pos = 0;
    int m_depth = 0;
};

} // namespace

QList<UnitFactor> readUnitExpression(const QString &text) { return Reader(text).read(); }

} // namespace solve
