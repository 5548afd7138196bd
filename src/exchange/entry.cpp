/*
 * Converts between the data file's fixed-width records and Entry values, and reads the whole
 * catalogue without changing it. readCatalogue fills a Records array from the data file. entriesOf
 * keeps only the records that hold text and turns each into an Entry through entryOf. recordOf
 * goes the other way, through EquationRecord::fromTexts.
 */
#include "exchange/entry.h"

#include "storage/record_file.h"
#include "storage/special_folder.h"

#include <QFileInfo>

#include <algorithm>

namespace exchange {

using storage::EquationRecord;

namespace {

// The field's text up to its first zero byte, without the spaces that pad it.
QString storedText(std::span<const char> field)
{
    // Text ends at the first zero byte, or at the field's end when there is none; trailing spaces
    // are padding and are dropped, leading ones kept, so "ab  " followed by a zero byte gives
    // "ab".
    auto end = std::find(field.begin(), field.end(), '\0');
    while (end != field.begin() && *(end - 1) == ' ')
        --end;
    return storage::decodeFixedText(std::span<const char>(field.begin(), end));
}

} // namespace

Entry entryOf(const EquationRecord &record, int slot)
{
    Entry e;
    e.slot = slot;
    e.name = storedText(record.name);
    e.equation = storedText(record.equation);
    // The variables' stored line breaks are turned into the line feeds an Entry holds.
    e.variables = storage::fromStoredLineBreaks(storedText(record.variables));
    e.description = storedText(record.description);
    return e;
}

EquationRecord recordOf(const Entry &entry)
{
    return EquationRecord::fromTexts(entry.name, entry.equation, entry.variables,
                                     entry.description);
}

Records readCatalogue()
{
    Records records{};
    const QString path = storage::DataFilePath();
    // A missing data file gives all-empty records, and the file is neither opened nor created.
    if (!QFileInfo::exists(path))
        return records;
    storage::RecordFile file;
    file.open(path, storage::EquationRecordLength, storage::RecordFile::Access::ReadOnly);
    // At most SlotCount records are read, into indexes 1 upward; a file of 4 records fills 1 to 4
    // and leaves the rest default.
    const qint64 count = std::min<qint64>(file.recordCount(), storage::SlotCount);
    for (qint64 n = 1; n <= count; ++n)
        file.readNext(records[static_cast<std::size_t>(n)]);
    file.close();
    return records;
}

Entries entriesOf(const Records &records)
{
    Entries entries;
    for (int n = 1; n <= storage::SlotCount; ++n) {
        const EquationRecord &r = records[static_cast<std::size_t>(n)];
        if (storage::holdsText(r))
            entries.append(entryOf(r, n));
    }
    return entries;
}

} // namespace exchange
