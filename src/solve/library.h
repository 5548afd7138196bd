#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace solve {

// One equation of the Library as the catalogue would store it: the variables are the
// definition lines joined with CR LF. `check` gives every variable a value, in the unit its
// definition names, for which the equation holds.
struct LibraryEntry
{
    QString subject;
    QString name;
    QString equation;
    QString variables;
    QString description;
    QList<QPair<QString, double>> check;
};

// The stock collection of equations by subject that ships inside the program. It is read from
// the program's resources the first time the Library window or a test asks for it, never at
// start-up.
class Library
{
public:
    // The shipped collection, read on first use. Throws SolveError when the resource is missing
    // or cannot be read (a fault of the build, not of the user).
    static const Library &shared();

    // Reads a collection from its JSON text. Throws SolveError naming what is wrong.
    static Library fromJson(const QByteArray &json);

    const QList<LibraryEntry> &entries() const { return m_entries; }
    // The subjects in the order the collection first names them.
    const QStringList &subjects() const { return m_subjects; }

    // Text as the search compares it: case folded, accents dropped ("Énergie" → "energie").
    // The search itself is LibrarySearch (library_search.h).
    static QString folded(const QString &text);

private:
    QList<LibraryEntry> m_entries;
    QStringList m_subjects;
};

} // namespace solve
