#pragma once

#include <QString>

// The file steps of a deletion, apart from its windows.
namespace catalogue {

// Builds the scratch file anew: every whole record of the data file, in order, except record
// `selected` (when the file has it); the records above it move one place down, and records past
// the 15th are carried along. The data file is only read. The scratch file is on disk when this
// returns.
void buildCompactedCatalogue(const QString &dataPath, const QString &scratchPath, qint64 selected);

// Puts the compacted catalogue in place of the data file in one step, so that the data file is
// at every instant either the old catalogue or the new one, whole. The scratch file is gone
// afterwards.
void confirmCompactedCatalogue(const QString &scratchPath, const QString &dataPath);

} // namespace catalogue
