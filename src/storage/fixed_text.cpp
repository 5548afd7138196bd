#include "storage/fixed_text.h"

#include <algorithm>
#include <array>

namespace storage {

namespace {

// Bytes 0x80..0x9F of Windows-1252. The five bytes the code page leaves undefined map to the
// control characters of the same number, as the system's own conversion does, so they survive
// a round trip.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

char16_t decodeAnsiByte(unsigned char b)
{
    if (b >= 0x80 && b <= 0x9F)
        return kHighControls[b - 0x80];
    return b;
}

char encodeAnsiChar(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    const auto it = std::find(kHighControls.begin(), kHighControls.end(), c);
    if (it != kHighControls.end())
        return static_cast<char>(0x80 + (it - kHighControls.begin()));
    return '?';
}

void storeFixedText(const QString &given, std::span<char> field)
{
    // Text pasted in decomposed form ("e" and a combining acute) is stored as the one character
    // the code page holds. Text that is all ASCII needs no composing.
    const bool ascii =
        std::all_of(given.cbegin(), given.cend(), [](QChar c) { return c.unicode() < 0x80; });
    const QString text = ascii ? given : given.normalized(QString::NormalizationForm_C);
    std::size_t out = 0;
    const auto *chars = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size && out < field.size(); ++i) {
        char32_t c = chars[i];
        if (c < 0x80) { // the common case needs no table
            field[out++] = static_cast<char>(c);
            continue;
        }
        // A character outside the basic plane is one character, stored as one "?".
        if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(chars[i + 1])) {
            c = QChar::surrogateToUcs4(chars[i], chars[i + 1]);
            ++i;
        }
        field[out++] = encodeAnsiChar(c);
    }
    std::fill(field.begin() + static_cast<std::ptrdiff_t>(out), field.end(), ' ');
}

QString unstorableCharacters(const QString &given)
{
    const QString text = given.normalized(QString::NormalizationForm_C);
    QString lost;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair =
            text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const QString one = text.mid(i, pair ? 2 : 1);
        const char32_t c =
            pair ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1)) : text.at(i).unicode();
        i += pair ? 1 : 0;
        if (encodeAnsiChar(c) == '?' && c != u'?' && !lost.contains(one))
            lost += one;
    }
    return lost;
}

QByteArray storeFixedText(const QString &text, qsizetype width)
{
    QByteArray bytes(width, ' ');
    storeFixedText(text, std::span<char>(bytes.data(), static_cast<std::size_t>(width)));
    return bytes;
}

QString decodeFixedText(std::span<const char> field)
{
    // Outside 0x80..0x9F the code page is Latin-1, which Qt converts fastest.
    const bool latin1 = std::none_of(field.begin(), field.end(), [](char b) {
        const auto u = static_cast<unsigned char>(b);
        return u >= 0x80 && u <= 0x9F;
    });
    if (latin1)
        return QString::fromLatin1(field.data(), static_cast<qsizetype>(field.size()));
    QString text(static_cast<qsizetype>(field.size()), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char byte : field)
        *out++ = QChar(decodeAnsiByte(static_cast<unsigned char>(byte)));
    return text;
}

QString shownFixedText(std::span<const char> field)
{
    const auto zero = std::find(field.begin(), field.end(), '\0');
    auto first = field.begin();
    auto last = zero;
    while (first != last && *first == ' ')
        ++first;
    while (last != first && *(last - 1) == ' ')
        --last;
    return decodeFixedText(std::span<const char>(first, last));
}

QString toStoredLineBreaks(const QString &text)
{
    QString stored = fromStoredLineBreaks(text);
    stored.replace(u'\n', QStringLiteral("\r\n"));
    return stored;
}

QString fromStoredLineBreaks(const QString &text)
{
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}

} // namespace storage

namespace storage {

namespace {

bool isAscii(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

bool pairAt(const QString &text, qsizetype i)
{
    return text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
}

// Whether the character at `i` joins the one before it when composed: an accent, or the vowel or
// final consonant of a Hangul syllable.
bool joinsAt(const QString &text, qsizetype i)
{
    const QChar c = text.at(i);
    if (c.unicode() < 0x300)
        return false;
    const char16_t u = c.unicode();
    return c.combiningClass() > 0 || c.isMark() || (u >= 0x1161 && u <= 0x1175) ||
           (u >= 0x11A8 && u <= 0x11C2);
}

} // namespace

// The text composed as the data file stores it ("e" and a combining accent are "é"). The toolkit
// composes a whole text by moving the rest of it for every character it joins, which grows with
// the square of the text's length; here each character is composed with its accents alone.
QString composedText(const QString &text)
{
    if (isAscii(text))
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype end = i + (pairAt(text, i) ? 2 : 1);
        while (end < text.size() && joinsAt(text, end))
            end += pairAt(text, end) ? 2 : 1;
        const QStringView cluster(text.constData() + i, end - i);
        if (end - i == 1 && cluster.front().unicode() < 0x300) // nothing to compose
            out.append(cluster);
        else
            out.append(cluster.toString().normalized(QString::NormalizationForm_C));
        i = end;
    }
    return out;
}

qsizetype storedLength(const QString &given)
{
    const QString text = composedText(given);
    qsizetype length = text.size();
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (pairAt(text, i)) {
            --length;
            ++i;
        }
    }
    return length;
}

} // namespace storage
