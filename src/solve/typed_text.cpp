/*
 * Character tests for typed signs and names, and conversion between plain digits or signs and
 * their superscript forms. The superscript functions all rest on the SuperscriptDigits table and
 * the two superscript signs. Because of that, superscriptText and plainFromSuperscripts undo each
 * other for digits, '-' and '+'.
 */
#include "solve/typed_text.h"

#include <iterator>

namespace solve {

bool isMinusSign(QChar c) { return c == u'-' || c == QChar(MinusSign) || c == QChar(EnDash); }

bool isTimesSign(QChar c)
{
    return c == u'*' || c == QChar(TimesSign) || c == QChar(MiddleDot) || c == QChar(DotOperator);
}

QString withMinusSign(QString number)
{
    // Only the first character is swapped, so a '-' later in the text, such as an exponent's,
    // stays as typed; an empty string comes back unchanged.
    if (number.startsWith(u'-'))
        number[0] = QChar(MinusSign);
    return number;
}

bool isNameStart(QChar c) { return c.isLetter() || c == u'_'; }

bool isNameCharacter(QChar c) { return isNameStart(c) || (c >= u'0' && c <= u'9'); }

QString superscriptOf(long long n) { return superscriptText(QString::number(n)); }

QString superscriptText(QStringView plain)
{
    QString text;
    text.reserve(plain.size());
    for (const QChar c : plain) {
        // The range test keeps the index c − '0' within the table's ten entries.
        if (c >= u'0' && c <= u'9')
            text += QChar(SuperscriptDigits[c.unicode() - u'0']);
        else if (c == u'-')
            text += QChar(SuperscriptMinus);
        else if (c == u'+')
            text += QChar(SuperscriptPlus);
        else
            text += c;
    }
    return text;
}

int superscriptDigit(QChar c)
{
    // A linear scan of the ten-entry table: the index where the character is found is the digit's
    // value, so '²' found at index 2 gives 2.
    for (std::size_t d = 0; d < std::size(SuperscriptDigits); ++d)
        if (c == QChar(SuperscriptDigits[d]))
            return static_cast<int>(d);
    return -1;
}

std::optional<QChar> plainOfSuperscript(QChar c)
{
    if (const int d = superscriptDigit(c); d >= 0)
        return QChar(u'0' + d);
    if (c == QChar(SuperscriptMinus))
        return QChar(u'-');
    if (c == QChar(SuperscriptPlus))
        return QChar(u'+');
    return std::nullopt;
}

QString plainFromSuperscripts(QStringView text)
{
    QString plain;
    plain.reserve(text.size());
    for (const QChar c : text)
        plain += plainOfSuperscript(c).value_or(c);
    return plain;
}

qsizetype superscriptRunEnd(QStringView text, qsizetype from)
{
    // Stops at the first character that is not a superscript digit or sign, or at the end; returns
    // `from` itself when no run starts there.
    while (from < text.size() && plainOfSuperscript(text[from]))
        ++from;
    return from;
}

} // namespace solve
