#include "solve/definitions.h"

#include <QStringList>

namespace solve {

namespace {

// A unit written after " in " is one short word or symbol ("in K", "in m/s", "in metres"), so
// that "number of moles in the gas" keeps its meaning whole.
constexpr qsizetype MaxInUnitLength = 12;

bool isNameStart(QChar c) { return c.isLetter() || c == u'_'; }

bool isNameChar(QChar c) { return isNameStart(c) || (c >= u'0' && c <= u'9'); }

// Splits "mass: kilograms", "speed (m/s)", "speed [m/s]", "temperature in K" into the meaning
// and the unit.
void splitMeaning(const QString &text, Definition &d)
{
    d.meaning = text;
    if (text.endsWith(u')') || text.endsWith(u']')) {
        // The group that closes at the end: "gas constant (J/(mol K))".
        const QChar close = text.back();
        const QChar open = close == u')' ? u'(' : u'[';
        qsizetype start = text.size() - 1;
        for (int depth = 0; start >= 0; --start) {
            depth += text[start] == close ? 1 : text[start] == open ? -1 : 0;
            if (depth == 0)
                break;
        }
        if (start >= 0) {
            d.unitText = text.mid(start + 1, text.size() - start - 2).trimmed();
            d.meaning = text.left(start).trimmed();
            return;
        }
    }
    if (const qsizetype colon = text.lastIndexOf(u':'); colon >= 0) {
        d.unitText = text.mid(colon + 1).trimmed();
        d.meaning = text.left(colon).trimmed();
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
        while (end < line.size() && isNameChar(line[end]))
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

const Definition *findDefinition(const QList<Definition> &definitions, const QString &name)
{
    for (const Definition &d : definitions)
        if (d.name == name)
            return &d;
    return nullptr;
}

} // namespace solve
