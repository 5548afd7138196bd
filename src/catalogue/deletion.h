#pragma once

#include "storage/file_steps.h"

#include <QString>

// The file steps of a deletion, apart from its windows.
namespace catalogue {

// What a compaction saw, so that its confirmation can tell whether the data file changed since.
struct Compaction
{
    qint64 selected = 0;
    storage::FileStamp dataFile;
};

// Builds the scratch file anew: every whole record of the data file, in order, except record
// `selected` (when the file has it); the records above it move one place down, and records past
// the 15th are carried along, streamed. The data file is only read. The scratch file is on disk
// when this returns.
Compaction buildCompactedCatalogue(const QString &dataPath, const QString &scratchPath,
                                   qint64 selected);

// Puts the compacted catalogue in place of the data file in one step, so that the data file is
// at every instant either the old catalogue or the new one, whole. The scratch file is gone
// afterwards. When another writer changed the data file since the compaction, nothing is
// replaced (the scratch file would undo that change) and false is returned.
bool confirmCompactedCatalogue(const QString &scratchPath, const QString &dataPath,
                               const Compaction &compaction);

} // namespace catalogue
