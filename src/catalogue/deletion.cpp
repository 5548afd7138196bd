/*
 * Turns a deletion into two steps, each under a lock on the data file. The first copies every
 * record except the selected one into a scratch file and records the data file's stamp. The second
 * replaces the data file only if that stamp still matches.
 */
#include "catalogue/deletion.h"

#include "storage/equation_record.h"

#include <algorithm>

namespace catalogue {

Compaction buildCompactedCatalogue(const QString &dataPath, const QString &scratchPath,
                                   qint64 selected)
{
    const storage::FileLock lock(dataPath);
    // The stamp is taken under the lock and before the copy, so it describes the file that was
    // copied.
    Compaction compaction{selected, storage::stampOf(dataPath)};
    storage::copyRecordsWithout(
        dataPath, scratchPath, storage::EquationRecordLength, selected, [](std::span<char> record) {
            // Only the four texts are carried over; the reserved bytes
            // of the new file are zero.
            std::fill(record.end() - storage::ReservedWidth, record.end(), '\0');
        });
    return compaction;
}

bool confirmCompactedCatalogue(const QString &scratchPath, const QString &dataPath,
                               const Compaction &compaction)
{
    const storage::FileLock lock(dataPath);
    if (!(storage::stampOf(dataPath) == compaction.dataFile))
        return false;
    storage::replaceFile(scratchPath, dataPath);
    return true;
}

} // namespace catalogue
