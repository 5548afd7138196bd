/*
 * Reads the stock equation collection from a JSON resource into LibraryEntry values. shared()
 * loads the resource once, on first call, and hands its bytes to fromJson(), which requires a
 * top-level "equations" array and turns each element into an entry through readEntry();
 * readEntry() in turn uses text() for each required string field. Any malformed piece throws
 * SolveError naming the entry by its one-based position. Subjects are gathered without repeats, in
 * the order entries first name them.
 */
#include "solve/library.h"

#include "solve/solve_error.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace solve {

namespace {

const QString kResource = QStringLiteral(":/vontrel/library/library.json");
const QString kLineBreak = QStringLiteral("\r\n");

QString text(const QJsonObject &object, const char *key, qsizetype index)
{
    // A missing key gives an undefined value, so it fails the string test and throws just like a
    // key of the wrong type.
    const QJsonValue value = object.value(QLatin1StringView(key));
    if (!value.isString())
        throw SolveError(QStringLiteral("library entry %1: \"%2\" is not a text")
                             .arg(index + 1)
                             .arg(QLatin1StringView(key)));
    return value.toString();
}

LibraryEntry readEntry(const QJsonValue &value, qsizetype index)
{
    if (!value.isObject())
        throw SolveError(QStringLiteral("library entry %1 is not an object").arg(index + 1));
    const QJsonObject object = value.toObject();
    // Aggregate order is subject, name, equation, variables, description, check; the two empty
    // slots are filled below.
    LibraryEntry entry{text(object, "subject", index),     text(object, "name", index),
                       text(object, "equation", index),    {},
                       text(object, "description", index), {}};

    const QJsonValue lines = object.value(QLatin1StringView("variables"));
    if (!lines.isArray())
        throw SolveError(QStringLiteral("library entry %1: \"variables\" is not a list of lines")
                             .arg(index + 1));
    QStringList variables;
    for (const auto &line : lines.toArray())
        variables << line.toString();
    entry.variables = variables.join(kLineBreak);

    // A missing or non-object "check" becomes an empty object, leaving the entry with no check
    // values.
    const QJsonObject check = object.value(QLatin1StringView("check")).toObject();
    for (auto it = check.begin(); it != check.end(); ++it) {
        if (!it.value().isDouble())
            throw SolveError(QStringLiteral("library entry %1: the check value of %2 is not a "
                                            "number")
                                 .arg(index + 1)
                                 .arg(it.key()));
        entry.check.append({it.key(), it.value().toDouble()});
    }
    return entry;
}

} // namespace

const Library &Library::shared()
{
    // The lambda runs once; if it throws, the static stays uninitialised and the next call tries
    // again.
    static const Library library = [] {
        QFile file(kResource);
        if (!file.open(QIODevice::ReadOnly))
            throw SolveError(QStringLiteral("the library cannot be found"));
        return fromJson(file.readAll());
    }();
    return library;
}

Library Library::fromJson(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // A parse failure gives a null document; error.offset is the byte where parsing stopped.
    if (document.isNull())
        throw SolveError(QStringLiteral("the library cannot be read at byte %1: %2")
                             .arg(error.offset)
                             .arg(error.errorString()));
    // A document whose top level is not an object gives an empty object here, so it also ends at
    // "no list of equations".
    const QJsonValue equations = document.object().value(QLatin1StringView("equations"));
    if (!equations.isArray())
        throw SolveError(QStringLiteral("the library holds no list of equations"));

    Library library;
    const QJsonArray list = equations.toArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        LibraryEntry entry = readEntry(list.at(i), i);
        if (!library.m_subjects.contains(entry.subject))
            library.m_subjects << entry.subject;
        library.m_entries << std::move(entry);
    }
    return library;
}

} // namespace solve
