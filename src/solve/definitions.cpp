#include "solve/definitions.h"

#include "solve/typed_text.h"

#include <QRegularExpression>
#include <QStringList>

namespace solve {

namespace {

// A unit written after " in " is one short word or symbol ("in K", "in m/s", "in metres"), so
// that "number of moles in the gas" keeps its meaning whole.
constexpr qsizetype MaxInUnitLength = 12;
constexpr char16_t GreekCapitalDelta = 0x0394;

// The group of brackets that closes the text, from its opening bracket; -1 when there is none.
qsizetype closingGroupStart(const QString &text)
{
    if (!text.endsWith(u')') && !text.endsWith(u']'))
        return -1;
    const QChar close = text.back();
    const QChar open = close == u')' ? u'(' : u'[';
    qsizetype start = text.size() - 1;
    for (int depth = 0; start >= 0; --start) {
        depth += text[start] == close ? 1 : text[start] == open ? -1 : 0;
        if (depth == 0)
            return start;
    }
    return -1;
}

// Splits "mass: kilograms", "speed (m/s)", "speed [m/s]", "temperature in K" into the meaning
// and the unit. After a colon the unit is all that follows it ("gas constant: J/(mol K)"); a
// closing bracket group is the unit only where there is no colon.
void splitMeaning(const QString &text, Definition &d)
{
    d.meaning = text;
    if (const qsizetype colon = text.lastIndexOf(u':'); colon >= 0) {
        QString unit = text.mid(colon + 1).trimmed();
        if (closingGroupStart(unit) == 0) // "speed: (m/s)"
            unit = unit.mid(1, unit.size() - 2).trimmed();
        d.unitText = unit;
        d.meaning = text.left(colon).trimmed();
        return;
    }
    if (const qsizetype start = closingGroupStart(text); start >= 0) {
        d.unitText = text.mid(start + 1, text.size() - start - 2).trimmed();
        d.meaning = text.left(start).trimmed();
        return;
    }
    if (const qsizetype in = text.lastIndexOf(QStringLiteral(" in ")); in > 0) {
        const QString unit = text.mid(in + 4).trimmed();
        if (!unit.isEmpty() && unit.size() <= MaxInUnitLength && !unit.contains(u' ')) {
            d.unitText = unit;
            d.meaning = text.left(in).trimmed();
        }
    }
}

} // namespace

QList<Definition> readDefinitions(const QString &variablesText)
{
    QList<Definition> definitions;
    const QStringList lines =
        QString(variablesText).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        qsizetype end = 0;
        if (line.isEmpty() || !isNameStart(line[0]))
            continue;
        while (end < line.size() && isNameCharacter(line[end]))
            ++end;
        qsizetype sep = end;
        while (sep < line.size() && line[sep].isSpace())
            ++sep;
        if (sep >= line.size() || (line[sep] != u'=' && line[sep] != u':'))
            continue;
        Definition d;
        d.name = line.left(end);
        splitMeaning(line.mid(sep + 1).trimmed(), d);
        definitions.append(d);
    }
    return definitions;
}

bool meansDifference(const QString &name, const QString &meaning)
{
    static const QStringList Words{QStringLiteral("change"), QStringLiteral("difference"),
                                   QStringLiteral("rise"), QStringLiteral("drop"),
                                   QStringLiteral("increase")};
    if (name.startsWith(QChar(GreekCapitalDelta)))
        return true;
    static const QRegularExpression NonLetters(QStringLiteral("[^\\p{L}]+"));
    const QStringList said = meaning.toCaseFolded().split(NonLetters, Qt::SkipEmptyParts);
    for (const QString &word : said)
        if (Words.contains(word) || (word.endsWith(u's') && Words.contains(word.chopped(1))))
            return true;
    return false;
}

const Definition *findDefinition(const QList<Definition> &definitions, const QString &name)
{
    for (const Definition &d : definitions)
        if (d.name == name)
            return &d;
    return nullptr;
}

} // namespace solve
