#pragma once

#include "storage/entry_rules.h"
#include "storage/equation_record.h"

#include <array>

// The catalogue's steps on its data file, apart from its windows: load the entries, read one,
// add one, write one back. Every change holds the data file's lock while it decides and writes,
// so two copies of the program on one data file never write over each other's entries.
namespace catalogue {

using storage::SlotCount;

// Records 1..15 of the data file; index 0 is unused so that entry n is record n. Records the
// file does not have are empty records.
using Catalogue = std::array<storage::EquationRecord, SlotCount + 1>;

// Reads records 1..15 (only those: records past the 15th stay in the file, unread).
Catalogue loadCatalogue();
storage::EquationRecord readEntry(int n);

using storage::holdsText;

// Whether two records show the same four texts.
bool sameTexts(const storage::EquationRecord &a, const storage::EquationRecord &b);

// The catalogue's one fullness rule: a slot is free when its record holds no text at all. The
// lowest free slot, or 0 when there is none.
int firstFreeSlot(const Catalogue &records);
bool isFull(const Catalogue &records);
// New looks at title 15 alone: while it has text, New says the catalogue is full, even with a
// free slot lower down (a crafted or older file); an add through the editor still goes to the
// first free slot.
bool newIsRefused(const Catalogue &records);
// What every window says when an entry cannot be added for want of a free slot.
QString fullMessage();

// The question asked before characters the catalogue cannot hold are stored as "?" (`lost`, each
// once), and its two answers: the editor asks it before it saves, an import for each such entry.
struct Question
{
    QString text, yes, no;
};
Question cannotStoreQuestion(const QString &lost);

// The slot whose record has the same name and equation as `record` (as stored), or 0.
int slotWithSameEntry(const Catalogue &records, const storage::EquationRecord &record);

// Adds the entry at the first free slot and returns that slot, or 0 when the catalogue is full
// (nothing is written). `onDisk` receives the catalogue as the file held it before the add.
int addEntry(const storage::EquationRecord &record, Catalogue &onDisk);

// Writes the entry over record n, provided the record on disk still shows the texts of
// `expected`; returns false (and writes nothing) when another writer changed or moved it.
bool writeEntryOver(int n, const storage::EquationRecord &expected,
                    const storage::EquationRecord &record);

} // namespace catalogue
