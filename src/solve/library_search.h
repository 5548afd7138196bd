#pragma once

#include "solve/library.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace solve {

// The Library's search. A query is either words or an equation:
// - words ("ohms law", "newtons", "mu") are matched against the words of an entry, regardless of
//   case and accents, with possessives and plurals folded ("Ohm's" is "ohm", "newtons" is
//   "newton"), Greek letters by name ("µ" is "mu"), each word of the query at the start of a word
//   of the entry;
// - a query with an operator or a bracket ("V=IR", "pv=nrt", "E=mc^2", "J/(mol K)") is matched
//   as written, with spaces, case and the multiplication signs "·×*" ignored, "²" read as "^2".
// The entries found are ranked by where the query was found: in the name, then the equation, then
// a variable's meaning (or the subject), then a unit; the Library's order within a rank.
//
// Every entry is prepared once; a query is folded once, however many entries it is matched with.
class LibrarySearch
{
public:
    explicit LibrarySearch(const Library &library);
    // Any list of entries in the Library's form (the equations of its sets).
    explicit LibrarySearch(const QList<LibraryEntry> &entries);

    // The indexes of the entries `query` finds, best first; every entry for a blank query.
    QList<qsizetype> find(const QString &query) const;
    bool matches(qsizetype entry, const QString &query) const;

    // Text as the search reads it: Library::folded, Greek letters by name, "²" as "^2".
    static QString searchFolded(const QString &text);

private:
    struct Query;
    struct Prepared
    {
        QList<QStringList> words; // per rank: the words of its texts
        QStringList compact;      // per rank: its texts as an equation is compared
    };
    static Query read(const QString &query);
    static int rankOf(const Prepared &entry, const Query &query);

    QList<Prepared> m_entries;
};

} // namespace solve
