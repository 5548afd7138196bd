#pragma once

#include "storage/entry_rules.h"

#include <QList>
#include <QString>

#include <array>

// Catalogue entries as they leave the program and come back: four texts and the slot they were
// in. The texts are the fields as stored (leading spaces kept, the padding gone), so that an entry
// stored again gives the same bytes.
namespace exchange {

struct Entry
{
    int slot = 0; // 1..15; 0 when a file gave none
    QString name;
    QString equation;
    QString variables; // lines separated by line feeds
    QString description;
    bool operator==(const Entry &) const = default;
};
using Entries = QList<Entry>;

// Records 1..15 of a data file; index 0 is unused so that entry n is record n.
using Records = std::array<storage::EquationRecord, storage::SlotCount + 1>;

Entry entryOf(const storage::EquationRecord &record, int slot);
storage::EquationRecord recordOf(const Entry &entry);

// The data file's records 1..15, read without changing the file: nothing is created, written or
// locked, and a missing data file is an empty catalogue. Raises base::Error when the file cannot
// be read.
Records readCatalogue();

// The entries of the slots whose records hold text, in slot order.
Entries entriesOf(const Records &records);

} // namespace exchange
