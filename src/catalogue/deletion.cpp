#include "catalogue/deletion.h"

#include "storage/equation_record.h"
#include "storage/record_file.h"

#include <vector>

namespace catalogue {

using storage::EquationRecord;
using storage::RecordFile;

void buildCompactedCatalogue(const QString &dataPath, const QString &scratchPath, qint64 selected)
{
    std::vector<EquationRecord> records;
    {
        RecordFile data;
        data.open(dataPath, storage::EquationRecordLength);
        const qint64 count = data.recordCount();
        records.resize(static_cast<std::size_t>(count));
        for (EquationRecord &r : records)
            data.readNext(r);
        data.close();
    }

    // The scratch file is made anew. Whatever lies in its place (the file of a cancelled
    // deletion, a read-only file, a pipe, a link to another file) is discarded, never written
    // through; a folder there fails the compaction.
    storage::removeFile(scratchPath);
    RecordFile scratch;
    scratch.open(scratchPath, storage::EquationRecordLength);
    for (qint64 i = 1; i <= static_cast<qint64>(records.size()); ++i) {
        if (i == selected)
            continue;
        // Only the four texts are carried over; the reserved bytes of the new file are zero.
        const EquationRecord &from = records[static_cast<std::size_t>(i - 1)];
        EquationRecord copy;
        copy.name = from.name;
        copy.equation = from.equation;
        copy.variables = from.variables;
        copy.description = from.description;
        scratch.writeNext(copy);
    }
    scratch.close();
}

void confirmCompactedCatalogue(const QString &scratchPath, const QString &dataPath)
{
    storage::replaceFile(scratchPath, dataPath);
}

} // namespace catalogue
