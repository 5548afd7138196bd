/*
 * Loads the Library's equation sets from a JSON resource. fromJson expects a top-level object with
 * a "sets" array. readSet reads each set, and readEquation reads each of its equations into a
 * LibraryEntry that takes the set's subject. Any malformed part throws SolveError with a message
 * that locates it, using 1-based positions. shared parses the resource on its first call and
 * returns that same object afterwards. Subjects are kept in order of first appearance, without
 * duplicates.
 */
#include "solve/equation_sets.h"

#include "solve/solve_error.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace solve {

namespace {

const QString kResource = QStringLiteral(":/vontrel/library/sets.json");

QString text(const QJsonObject &object, const char *key, const QString &where)
{
    // A missing key reads as undefined, which is not a string, so it is reported the same way as a
    // wrong type.
    const QJsonValue value = object.value(QLatin1StringView(key));
    if (!value.isString())
        throw SolveError(
            QStringLiteral("%1: \"%2\" is not a text").arg(where, QLatin1StringView(key)));
    return value.toString();
}

LibraryEntry readEquation(const QJsonValue &value, const EquationSetEntry &set, qsizetype index)
{
    const QString where =
        QStringLiteral("equation set '%1', equation %2").arg(set.name).arg(index + 1);
    if (!value.isObject())
        throw SolveError(where + QStringLiteral(" is not an object"));
    const QJsonObject object = value.toObject();
    LibraryEntry entry;
    entry.subject = set.subject;
    entry.name = text(object, "name", where);
    entry.equation = text(object, "equation", where);
    // The description is optional: when it is missing or not a string, the set's description is
    // used.
    entry.description = object.value(QLatin1StringView("description")).toString(set.description);
    QStringList lines;
    // An absent "variables" reads as an empty array and gives empty text. Each line becomes one
    // CRLF-separated line of the entry's definitions, and a non-string line becomes an empty line.
    for (const auto &line : object.value(QLatin1StringView("variables")).toArray())
        lines << line.toString();
    entry.variables = lines.join(QStringLiteral("\r\n"));
    return entry;
}

EquationSetEntry readSet(const QJsonValue &value, qsizetype index)
{
    const QString where = QStringLiteral("equation set %1").arg(index + 1);
    if (!value.isObject())
        throw SolveError(where + QStringLiteral(" is not an object"));
    const QJsonObject object = value.toObject();
    EquationSetEntry set;
    set.subject = text(object, "subject", where);
    set.name = text(object, "name", where);
    set.description = text(object, "description", where);
    // A missing or non-array "equations" reads as empty and so fails the two-equation rule.
    const QJsonArray equations = object.value(QLatin1StringView("equations")).toArray();
    if (equations.size() < 2)
        throw SolveError(where + QStringLiteral(" holds fewer than two equations"));
    for (qsizetype i = 0; i < equations.size(); ++i)
        set.equations << readEquation(equations[i], set, i);
    // "check" is optional. QJsonObject iterates its keys in sorted order, so check holds the pairs
    // by name rather than in file order.
    const QJsonObject check = object.value(QLatin1StringView("check")).toObject();
    for (auto it = check.begin(); it != check.end(); ++it) {
        if (!it.value().isDouble())
            throw SolveError(
                QStringLiteral("%1: the check value of %2 is not a number").arg(where, it.key()));
        set.check.append({it.key(), it.value().toDouble()});
    }
    return set;
}

} // namespace

QList<EntryText> EquationSetEntry::entries() const
{
    QList<EntryText> list;
    for (const LibraryEntry &e : equations)
        list << EntryText{e.name, e.equation, e.variables};
    return list;
}

const EquationSets &EquationSets::shared()
{
    // A function-local static is initialised once; if the lambda throws, the next call tries
    // again.
    static const EquationSets sets = [] {
        QFile file(kResource);
        if (!file.open(QIODevice::ReadOnly))
            throw SolveError(QStringLiteral("the Library's equation sets cannot be found"));
        return fromJson(file.readAll());
    }();
    return sets;
}

EquationSets EquationSets::fromJson(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        throw SolveError(QStringLiteral("the equation sets cannot be read at byte %1: %2")
                             .arg(error.offset)
                             .arg(error.errorString()));
    // A document whose top level is not an object gives an empty object here, so it fails with the
    // "no list of sets" message.
    const QJsonValue list = document.object().value(QLatin1StringView("sets"));
    if (!list.isArray())
        throw SolveError(QStringLiteral("the equation sets hold no list of sets"));
    EquationSets sets;
    const QJsonArray array = list.toArray();
    for (qsizetype i = 0; i < array.size(); ++i) {
        EquationSetEntry set = readSet(array[i], i);
        if (!sets.m_subjects.contains(set.subject))
            sets.m_subjects << set.subject;
        sets.m_sets << std::move(set);
    }
    return sets;
}

} // namespace solve
