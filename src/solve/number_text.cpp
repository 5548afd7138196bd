/*
 * Scans unsigned numbers typed in ASCII and formats doubles for display. scanNumber() walks the
 * digits, an optional fraction and an exponent taken only when digits follow it. It then converts
 * exactly those characters with std::from_chars, which does not depend on the locale.
 * formatNumber() shortens the exponent that QString::number writes.
 */
#include "solve/number_text.h"

#include "solve/typed_text.h"

#include <charconv>
#include <string>

namespace solve {

namespace {

bool isDigit(QStringView text, qsizetype i)
{
    return i < text.size() && text[i] >= u'0' && text[i] <= u'9';
}

qsizetype skipDigits(QStringView text, qsizetype i)
{
    while (isDigit(text, i))
        ++i;
    return i;
}

} // namespace

std::optional<ScannedNumber> scanNumber(QStringView text, qsizetype from)
{
    qsizetype i = skipDigits(text, from);
    const bool whole = i > from;
    if (i < text.size() && text[i] == u'.') {
        const qsizetype fractionEnd = skipDigits(text, i + 1);
        // ".5" and "5." are accepted; a "." with digits on neither side is not.
        if (!whole && fractionEnd == i + 1)
            return std::nullopt; // a lone "."
        i = fractionEnd;
    } else if (!whole) {
        return std::nullopt;
    }
    // An exponent only when digits follow: "2e" is two times e, "2ex" two times ex.
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < text.size() && (text[j] == u'+' || text[j] == u'-'))
            ++j;
        // For "1e+", no digit follows, so i stays before the "e" and the length excludes "e+".
        if (isDigit(text, j))
            i = skipDigits(text, j);
    }

    std::string ascii;
    ascii.reserve(static_cast<std::size_t>(i - from));
    for (qsizetype k = from; k < i; ++k)
        ascii.push_back(static_cast<char>(text[k].unicode()));
    ScannedNumber n;
    n.length = i - from;
    const auto [end, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), n.value);
    // Too large or too small a value sets outOfRange rather than failing the scan, so the caller
    // can tell the user which number it was.
    n.outOfRange = ec != std::errc() || end != ascii.data() + ascii.size();
    return n;
}

QString formatNumber(double value, int significantDigits)
{
    // This also catches −0.0, which compares equal to 0.
    if (value == 0)
        return QStringLiteral("0"); // never "-0"
    QString text = QString::number(value, 'g', significantDigits);
    // "1e+06" → "1e6", "1.5e-07" → "1.5e-7"
    if (const qsizetype e = text.indexOf(u'e'); e >= 0) {
        qsizetype digits = e + 1;
        // Traced: "1e+06" drops the "+", then the leading zero, giving "1e6"; "1.5e-07" skips the
        // "-" and gives "1.5e-7". The loop stops one short of the end, so a zero exponent keeps
        // its last digit: "e0".
        if (text[digits] == u'+')
            text.remove(digits, 1);
        else if (text[digits] == u'-')
            ++digits;
        while (digits + 1 < text.size() && text[digits] == u'0')
            text.remove(digits, 1);
    }
    return withMinusSign(text); // the exponent keeps the sign a number is typed with
}

} // namespace solve
