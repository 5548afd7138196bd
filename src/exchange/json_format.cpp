/*
 * Writes entries as hand-laid-out JSON and reads them back with QJsonDocument. writeJson builds an
 * object holding the version and the entries. Each entry is laid out by entryJson, with strings
 * escaped by jsonString and the variables written as a list of lines. readJson decodes the bytes
 * with importText, parses them, checks the version, and reads each entry through readEntry and its
 * member readers. The first bad entry clears the list and returns its error, so a result holds
 * every entry or none.
 */
#include "exchange/json_format.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace exchange {

namespace {

QString jsonString(const QString &text)
{
    QString out = QStringLiteral("\"");
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        const char16_t c = ch.unicode();
        // A pair of surrogates is one character; one alone is escaped, as UTF-8 cannot hold it.
        const bool pair =
            ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        if (pair) {
            out += ch;
            out += text.at(++i);
            continue;
        }
        if (c == u'"' || c == u'\\')
            out += u'\\' + QString(ch);
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        // U+FEFF is escaped too: the JSON reader drops one that opens a string.
        else if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 ||
                 c == 0xFEFF || ch.isSurrogate())
            out += QStringLiteral("\\u") + QString::number(c, 16).rightJustified(4, u'0');
        else
            out += ch;
    }
    return out + u'"';
}

QString entryJson(const Entry &e)
{
    QStringList lines;
    // Empty variables give [] rather than [""]; on reading, [] joins back to the empty text, so
    // both round-trip.
    if (!e.variables.isEmpty())
        for (const QString &line : e.variables.split(u'\n'))
            lines << QStringLiteral("        ") + jsonString(line);
    const QString variables = lines.isEmpty()
                                  ? QStringLiteral("[]")
                                  : QStringLiteral("[\n") + lines.join(QStringLiteral(",\n")) +
                                        QStringLiteral("\n      ]");
    return QStringLiteral("    {\n      \"name\": %1,\n      \"equation\": %2,\n"
                          "      \"variables\": %3,\n      \"description\": %4,\n"
                          "      \"slot\": %5\n    }")
        .arg(jsonString(e.name), jsonString(e.equation), variables, jsonString(e.description),
             e.slot == 0 ? QStringLiteral("null") : QString::number(e.slot));
}

// One member of an entry as text; false (and `error`) when it is there but not text.
bool textMember(const QJsonObject &o, const char *key, int index, QString &value, QString &error)
{
    const QJsonValue v = o.value(QLatin1StringView(key));
    // A missing member leaves the field as it was, which is empty for a fresh Entry.
    if (v.isUndefined())
        return true;
    if (!v.isString()) {
        error =
            QStringLiteral("Entry %1: \"%2\" must be text.").arg(index).arg(QLatin1StringView(key));
        return false;
    }
    value = v.toString();
    return true;
}

bool variablesMember(const QJsonObject &o, int index, QString &value, QString &error)
{
    const QJsonValue v = o.value(QLatin1StringView("variables"));
    if (v.isUndefined())
        return true;
    QStringList lines;
    // ok starts false for a non-array, and becomes false for good at the first element that is not
    // text.
    bool ok = v.isArray();
    for (const QJsonValue line : v.toArray()) {
        ok = ok && line.isString();
        lines << line.toString();
    }
    if (!ok) {
        error =
            QStringLiteral("Entry %1: \"variables\" must be a list of lines of text.").arg(index);
        return false;
    }
    // Lines are joined with line feeds, so ["a","b"] gives "a\nb".
    value = lines.join(u'\n');
    return true;
}

bool slotMember(const QJsonObject &o, int index, int &slot, QString &error)
{
    const QJsonValue v = o.value(QLatin1StringView("slot"));
    // A missing or null slot leaves it at 0.
    if (v.isUndefined() || v.isNull())
        return true;
    const double d = v.toDouble(-1);
    // isDouble rejects strings such as "3". The range check comes before the int cast, so the cast
    // stays in range. The last test refuses fractions: 2.5 is refused, 3.0 gives 3.
    if (!v.isDouble() || d < 1 || d > storage::SlotCount || d != static_cast<int>(d)) {
        error = QStringLiteral("Entry %1: \"slot\" must be a whole number from 1 to %2.")
                    .arg(index)
                    .arg(storage::SlotCount);
        return false;
    }
    slot = static_cast<int>(d);
    return true;
}

bool readEntry(const QJsonValue &value, int index, Entry &e, QString &error)
{
    if (!value.isObject()) {
        error = QStringLiteral("Entry %1 is not an object with a name, an equation, variables and "
                               "a description.")
                    .arg(index);
        return false;
    }
    const QJsonObject o = value.toObject();
    // Members are read in order, and the first failure stops the rest with its message kept in
    // error.
    return textMember(o, "name", index, e.name, error) &&
           textMember(o, "equation", index, e.equation, error) &&
           variablesMember(o, index, e.variables, error) &&
           textMember(o, "description", index, e.description, error) &&
           slotMember(o, index, e.slot, error);
}

QString parseProblem(const QJsonParseError &e)
{
    // Errors about something left unterminated mean the text ended early, so they are reported as
    // a cut-off file.
    switch (e.error) {
    case QJsonParseError::UnterminatedObject:
    case QJsonParseError::UnterminatedArray:
    case QJsonParseError::UnterminatedString:
        return QStringLiteral("The JSON stops short at byte %1 (%2): the file is cut off or "
                              "unfinished.")
            .arg(e.offset)
            .arg(e.errorString());
    default:
        break;
    }
    return QStringLiteral("The file is not valid JSON: %1 at byte %2.")
        .arg(e.errorString())
        .arg(e.offset);
}

QString versionProblem(const QJsonObject &top)
{
    const QJsonValue v = top.value(QLatin1StringView("version"));
    if (v.isUndefined())
        return QStringLiteral(
            "The file has no \"version\"; it is not a catalogue exported as JSON.");
    if (!v.isDouble())
        return QStringLiteral("The file's \"version\" must be a number.");
    // Only the exact JsonVersion is read; any other number is refused.
    if (v.toDouble() != JsonVersion)
        return QStringLiteral("The file is in version %1 of the catalogue's JSON; this program "
                              "reads version %2.")
            .arg(v.toDouble())
            .arg(JsonVersion);
    return {};
}

} // namespace

QByteArray writeJson(const Entries &entries)
{
    QStringList each;
    for (const Entry &e : entries)
        each << entryJson(e);
    const QString list = each.isEmpty() ? QStringLiteral("[]")
                                        : QStringLiteral("[\n") + each.join(QStringLiteral(",\n")) +
                                              QStringLiteral("\n  ]");
    return QStringLiteral("{\n  \"version\": %1,\n  \"entries\": %2\n}\n")
        .arg(JsonVersion)
        .arg(list)
        .toUtf8();
}

ReadResult readJson(const QByteArray &bytes)
{
    ReadResult result;
    const std::optional<QString> text = importText(bytes, result.error);
    if (!text)
        return result;
    QJsonParseError parse;
    // The offsets in parse errors count bytes of this UTF-8 text.
    const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8(), &parse);
    if (parse.error != QJsonParseError::NoError) {
        result.error = parseProblem(parse);
        return result;
    }
    if (!doc.isObject()) {
        result.error = QStringLiteral("The file holds no catalogue: its JSON must be an object "
                                      "with \"version\" and \"entries\".");
        return result;
    }
    const QJsonObject top = doc.object();
    // An empty problem leaves the result without an error and reading goes on.
    result.error = versionProblem(top);
    if (!result.ok())
        return result;
    const QJsonValue list = top.value(QLatin1StringView("entries"));
    if (!list.isArray()) {
        result.error = QStringLiteral("The file's \"entries\" must be a list of entries.");
        return result;
    }
    int index = 0;
    // index counts from 1 for the entry numbers in messages.
    for (const QJsonValue value : list.toArray()) {
        Entry e;
        if (!readEntry(value, ++index, e, result.error)) {
            // Clearing the list means a failed read hands back no partial entries.
            result.entries.clear();
            return result;
        }
        result.entries.append(e);
    }
    return result;
}

} // namespace exchange
