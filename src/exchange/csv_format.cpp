/*
 * Turns entries into CSV text and back. writeCsv writes a header taken from kColumns, then one CR
 * LF-ended record per entry, passing each field through csvField. readCsv decodes the bytes with
 * importText and cuts the text into rows with splitRows, which also records each row's starting
 * offset for error messages. It then skips leading blank rows, maps header names to column
 * positions with readHeader, and reads each later row into an Entry with readRow. One bad row
 * clears everything read so far, so a result holds every entry or an error.
 */
#include "exchange/csv_format.h"

#include <array>

namespace exchange {

namespace {

// The order here fixes both the written header and the index k used by readHeader and readRow: 0
// name, 1 equation, 2 variables, 3 description, 4 slot.
constexpr std::array<const char *, 5> kColumns = {"name", "equation", "variables", "description",
                                                  "slot"};

QString csvField(const QString &text)
{
    // Quotes whatever a reader would otherwise split or lose: separators, quotes, line breaks, and
    // spaces at either end.
    const bool quote = text.contains(u',') || text.contains(u'"') || text.contains(u'\n') ||
                       text.contains(u'\r') || text.startsWith(u' ') || text.endsWith(u' ');
    if (!quote)
        return text;
    QString quoted = text;
    // A quote inside a quoted field is written twice, so the text 2" pipe becomes "2"" pipe".
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

using Row = QStringList;

// Splits the text into rows of fields, or says where a quote is out of place.
bool splitRows(const QString &text, QList<Row> &rows, QList<qsizetype> &starts, QString &error)
{
    Row row;
    QString field;
    bool quoted = false;    // inside a quoted field
    bool wasQuoted = false; // the field began with a quote, now closed
    // rowStart goes into `starts` so readCsv can turn a bad row into a line number; quoteStart is
    // kept for the message about a quote that is never closed.
    qsizetype rowStart = 0, quoteStart = 0;
    const auto endField = [&] {
        row << field;
        field.clear();
        wasQuoted = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Inside quotes, commas and line breaks belong to the field. A doubled quote adds one
        // quote and skips the second. A single quote closes the field, and after that only a comma
        // or a line end may follow.
        if (quoted) {
            if (c != u'"')
                field += c;
            else if (i + 1 < text.size() && text.at(i + 1) == u'"')
                field += text.at(++i);
            else {
                quoted = false;
                wasQuoted = true;
            }
        } else if (c == u',') {
            endField();
        } else if (c == u'\r' || c == u'\n') {
            // CR LF counts as one line end rather than two, so it does not make an extra empty
            // row; a lone CR or LF also ends the row.
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            endField();
            // A blank line still becomes a row, holding one empty field; readCsv recognises that
            // row as Row{QString()} and passes over it.
            rows << row;
            starts << rowStart;
            row.clear();
            rowStart = i + 1;
        } else if (c == u'"' && field.isEmpty() && !wasQuoted) {
            quoted = true;
            quoteStart = i;
        } else if (wasQuoted || c == u'"') {
            error = wasQuoted ? QStringLiteral("At %1 the text goes on after a closing quote; a "
                                               "quote inside a quoted field is written twice.")
                              : QStringLiteral("At %1 a quote stands inside a field that does not "
                                               "begin with one; such a field must be quoted.");
            // Any malformed quote stops the whole read, with the message naming the place where it
            // happened.
            error = error.arg(placeIn(text, i));
            return false;
        } else {
            field += c;
        }
    }
    if (quoted) {
        error =
            QStringLiteral("The quoted field that begins at %1 is never closed; the file may be "
                           "cut off.")
                .arg(placeIn(text, quoteStart));
        return false;
    }
    // Keeps a last row that has no line end after it; a file ending in CR LF has already closed
    // its last row. wasQuoted keeps a final "" even though its field is empty.
    if (!field.isEmpty() || !row.isEmpty() || wasQuoted) {
        endField();
        rows << row;
        starts << rowStart;
    }
    return true;
}

// Which column holds each of the known fields (-1: none), from the header row.
bool readHeader(const Row &header, std::array<qsizetype, 5> &at, QString &error)
{
    // -1 marks a column the header does not name; readRow then reads that field as empty.
    at.fill(-1);
    for (qsizetype c = 0; c < header.size(); ++c) {
        for (std::size_t k = 0; k < kColumns.size(); ++k) {
            // Names are matched trimmed and in any case, so " Name " is the name column; a header
            // word matching no known column is passed over.
            if (header.at(c).trimmed().compare(QLatin1StringView(kColumns[k]),
                                               Qt::CaseInsensitive) != 0)
                continue;
            if (at[k] != -1) {
                error = QStringLiteral("The header names the column \"%1\" twice.")
                            .arg(QLatin1StringView(kColumns[k]));
                return false;
            }
            at[k] = c;
        }
    }
    // Only the name column is required; the error text is set only when it is missing.
    if (at[0] == -1)
        error = QStringLiteral("The first line must name the columns: name, equation, variables, "
                               "description, slot (at least name).");
    return at[0] != -1;
}

// Entry keeps its lines separated by line feeds only, so "a\r\nb\rc" becomes "a\nb\nc".
QString lineBreaksAsFeeds(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

bool readRow(const Row &row, const std::array<qsizetype, 5> &at, Entry &e, QString &error)
{
    // row.at(at[k]) stays in range because readCsv has already required each row to have as many
    // fields as the header.
    const auto field = [&](std::size_t k) { return at[k] == -1 ? QString() : row.at(at[k]); };
    e.name = field(0);
    e.equation = field(1);
    e.variables = lineBreaksAsFeeds(field(2));
    e.description = field(3);
    const QString slot = field(4).trimmed();
    // An empty slot leaves e.slot at 0, meaning the file gave none.
    if (slot.isEmpty())
        return true;
    bool ok = false;
    e.slot = slot.toInt(&ok);
    // The slot must read as a whole number from 1 to SlotCount; "0", "2.5" and "x" are all
    // refused.
    if (!ok || e.slot < 1 || e.slot > storage::SlotCount) {
        error = QStringLiteral("the slot \"%1\" is not a whole number from 1 to %2")
                    .arg(slot)
                    .arg(storage::SlotCount);
        return false;
    }
    return true;
}

} // namespace

QByteArray writeCsv(const Entries &entries)
{
    QStringList header;
    for (const char *column : kColumns)
        header << QLatin1StringView(column);
    QString out = header.join(u',') + QStringLiteral("\r\n");
    for (const Entry &e : entries) {
        QString variables = e.variables;
        // The variables go out as one field with CR LF between lines, which csvField then quotes;
        // on reading, lineBreaksAsFeeds turns the breaks back into line feeds.
        variables.replace(u'\n', QStringLiteral("\r\n"));
        out +=
            QStringList{csvField(e.name), csvField(e.equation), csvField(variables),
                        csvField(e.description), e.slot == 0 ? QString() : QString::number(e.slot)}
                .join(u',') +
            QStringLiteral("\r\n");
    }
    return out.toUtf8();
}

ReadResult readCsv(const QByteArray &bytes)
{
    ReadResult result;
    // When importText gives no text, result.error already says why.
    const std::optional<QString> text = importText(bytes, result.error);
    QList<Row> rows;
    QList<qsizetype> starts;
    if (!text || !splitRows(*text, rows, starts, result.error))
        return result;
    std::array<qsizetype, 5> at{};
    qsizetype first = 0;
    // Blank rows before the header are skipped; a file made only of blank lines ends with first ==
    // rows.size().
    while (first < rows.size() && rows.at(first) == Row{QString()})
        ++first; // blank lines
    if (first == rows.size() || !readHeader(rows.at(first), at, result.error)) {
        // After a failed readHeader the error is already set, so this message only covers the case
        // where there is no row at all.
        if (result.ok())
            result.error = QStringLiteral("The file is empty: it has no header and no entries.");
        return result;
    }
    for (qsizetype r = first + 1; r < rows.size(); ++r) {
        const Row &row = rows.at(r);
        if (row == Row{QString()})
            continue;
        Entry e;
        QString problem;
        // A row whose field count differs from the header's is refused before readRow indexes into
        // it.
        if (row.size() != rows.at(first).size())
            problem = QStringLiteral("it has %1 fields and the header %2")
                          .arg(row.size())
                          .arg(rows.at(first).size());
        if (problem.isEmpty() && readRow(row, at, e, problem)) {
            result.entries.append(e);
            continue;
        }
        const qsizetype line = QStringView(*text).left(starts.at(r)).count(u'\n') + 1;
        result.error =
            QStringLiteral("The entry on line %1 cannot be read: %2.").arg(line).arg(problem);
        // Clearing the entries means a failed read never hands back a partial list.
        result.entries.clear();
        return result;
    }
    return result;
}

} // namespace exchange
