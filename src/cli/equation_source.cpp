/*
 * Fetches an equation and its definition lines for the command line from one of two places: an
 * entry of the catalogue's data file, opened only to read, or an entry of the shared Library found
 * by its folded name. Whatever goes wrong in either place is turned into an InputError of one
 * sentence. A Library name that matches nothing brings up to MaxSuggestions names from the
 * Library's search.
 */
#include "cli/equation_source.h"

#include "base/error.h"
#include "cli/input_error.h"
#include "solve/library.h"
#include "solve/library_search.h"
#include "solve/solve_error.h"
#include "storage/equation_record.h"
#include "storage/record_file.h"
#include "storage/special_folder.h"

#include <QStringList>

namespace cli {

namespace {

// How many near names a failed --library search offers.
constexpr qsizetype MaxSuggestions = 5;

} // namespace

EquationSource catalogueEntry(int n)
{
    storage::EquationRecord record;
    try {
        // When the file is missing, record keeps its default state, so shownEquation below is
        // empty and the entry is reported as holding no equation.
        storage::RecordFile file;
        file.open(storage::DataFilePath(), storage::EquationRecordLength,
                  storage::RecordFile::Access::ReadExisting);
        file.readRecord(n, record);
        file.close();
    } catch (const base::Error &e) {
        if (e.number() != static_cast<int>(base::ErrorNumber::FileNotFound))
            throw InputError(
                QStringLiteral("the catalogue cannot be read: %1").arg(e.description()));
        // No data file yet: every entry is empty.
    }
    const QString equation = record.shownEquation();
    if (equation.isEmpty())
        throw InputError(QStringLiteral("entry %1 of the catalogue holds no equation").arg(n));
    return {equation, record.shownVariables()};
}

EquationSource libraryEntry(const QString &name)
{
    // A pointer rather than a reference, because the shared Library is fetched inside the try and
    // its SolveError is turned into an InputError.
    const solve::Library *library = nullptr;
    try {
        library = &solve::Library::shared();
    } catch (const solve::SolveError &e) {
        throw InputError(e.message());
    }
    // The typed name is simplified first, so runs of spaces inside it and at its ends count as one
    // or none, and then it is folded as each entry's name is.
    const QString wanted = solve::Library::folded(name.simplified());
    const QList<solve::LibraryEntry> &entries = library->entries();
    for (const solve::LibraryEntry &entry : entries)
        if (solve::Library::folded(entry.name) == wanted)
            return {entry.equation, entry.variables};
    // None by that name: what the Library's search finds for it, best first.
    QStringList near;
    // find yields indices into entries, best first; the loop stops once five names are gathered.
    for (const qsizetype i : solve::LibrarySearch(*library).find(name)) {
        if (near.size() >= MaxSuggestions)
            break;
        near << QStringLiteral("'%1'").arg(entries[i].name);
    }
    QString message = QStringLiteral("the Library has no entry '%1'").arg(name);
    if (!near.isEmpty())
        message += QStringLiteral("; near it: ") + near.join(QStringLiteral(", "));
    throw InputError(message);
}

} // namespace cli
