#pragma once

#include "exchange/entry.h"

// What an import does: each entry of the file is checked by the rules the editor keeps (a name,
// the field sizes, characters a field takes, characters the catalogue can hold) and goes to a
// free title, lowest first, in the file's order. An entry in the catalogue is never overwritten,
// and an entry whose name and equation are already there (or earlier in the file) is left out.
// A file with more entries than there are free titles is refused whole.
namespace exchange {

// What becomes of an entry whose characters the catalogue cannot hold (the editor asks).
enum class Unstorable {
    LeaveOut,          // it is left out, and the reason says which characters
    SaveAsQuestionMark // it is added, each such character stored as "?"
};

struct PlannedEntry
{
    Entry entry;
    int slot = 0;   // the title it goes to; 0 when it is left out
    QString reason; // why it is left out
    QString lost;   // the characters stored as "?" (or that made it be left out), each once
};

struct ImportPlan
{
    QList<PlannedEntry> entries;
    int freeSlots = 0;    // free titles before the import
    bool refused = false; // more entries than free titles: nothing is added
    int added() const;
    int leftOut() const;
};

// Why the editor's rules do not let the entry be stored as it is (apart from characters the
// catalogue cannot hold), or the empty text.
QString entryProblem(const Entry &entry);

// The plan for these entries against a catalogue's records.
ImportPlan planImport(const Entries &entries, const Records &onDisk, Unstorable unstorable);
// The same with an answer for each entry (the window asks entry by entry); `each` holds one per
// entry.
ImportPlan planImport(const Entries &entries, const Records &onDisk, const QList<Unstorable> &each);

// The plan against the data file as it is now; nothing is written.
ImportPlan previewImport(const Entries &entries, Unstorable unstorable);

// Imports: holding the data file's lock, plans against the file as it is then and writes each
// entry that goes in to its title, flushed to disk before it returns. Sets the data folder up
// when it is missing. Raises base::Error when the file cannot be read or written.
ImportPlan importEntries(const Entries &entries, Unstorable unstorable);

// For a refused plan: how many entries the file holds and how many titles are free.
QString refusalMessage(const ImportPlan &plan);

} // namespace exchange
