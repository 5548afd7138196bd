#pragma once

#include "solve/equation_set.h"
#include "solve/library.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace solve {

// One equation set of the Library: equations that are solved together, each an entry the
// catalogue can take as it stands, and values for every variable for which all of them hold
// (in the units the definitions name).
struct EquationSetEntry
{
    QString subject;
    QString name;
    QString description;
    QList<LibraryEntry> equations;
    QList<QPair<QString, double>> check;

    // The equations as the set solver takes them.
    QList<EntryText> entries() const;
};

// The Library's equation sets, shipped beside its single equations and read on first use.
class EquationSets
{
public:
    // Throws SolveError when the resource is missing or cannot be read.
    static const EquationSets &shared();
    // Throws SolveError naming what is wrong.
    static EquationSets fromJson(const QByteArray &json);

    const QList<EquationSetEntry> &sets() const { return m_sets; }
    const QStringList &subjects() const { return m_subjects; }

private:
    QList<EquationSetEntry> m_sets;
    QStringList m_subjects;
};

} // namespace solve
