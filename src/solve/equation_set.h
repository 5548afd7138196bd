#pragma once

#include "solve/definitions.h"
#include "solve/equation.h"
#include "solve/row_value.h"
#include "solve/units.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace solve {

// One entry of a set as the catalogue holds it: its title (for messages), its equation and its
// definition lines.
struct EntryText
{
    QString title;
    QString equation;
    QString variables;
};

// How a message names the entry at `index` of a set: "'Ohm's law'", or "equation 2" when it has
// no title; the second form starts a sentence ("Equation 2 …").
QString entryName(const EntryText &entry, int index);
QString entryNameAtStart(const EntryText &entry, int index);

// A row of a set: one variable over all the equations. A variable of the same name is the same
// quantity in every equation that uses it; its definition is the first that says something
// (a meaning, a unit), the others only fill what it leaves open.
struct SetRow
{
    VariableRow row;
    QList<int> equations; // the equations that use it, in the set's order
    // Two entries give the name units of different kinds: the set is not solved, and this says
    // why ("t is a time (s) in 'Flight time' but a length (m) in 'Range'").
    QString conflict;
};

// Several entries read together: their equations, and one row per variable in the order the
// entries define them. Units are settled once, here: every equation is checked against the
// definitions' units, with the rows no definition gives a kind left to what the equations make
// of them.
class EquationSet
{
public:
    // Throws SolveError when an equation cannot be read (the message names its entry), or when
    // an entry holds an expression rather than an equation.
    explicit EquationSet(const QList<EntryText> &entries, const Units &units = Units::shared());

    const QList<EntryText> &entries() const { return m_entries; }
    const std::vector<Equation> &equations() const { return m_equations; }
    const QList<SetRow> &rows() const { return m_rows; }
    // The index of a row by its name, or -1.
    int rowIndex(const QString &name) const;
    // For equation e, the row of each of its variables in the order of its variables().
    const std::vector<int> &rowsOf(int equation) const
    {
        return m_rowsOf[static_cast<std::size_t>(equation)];
    }

    // Every conflict between the entries' definitions, one sentence each.
    QStringList conflicts() const;
    // Whether the definitions' units fit every equation; when not, the line that says where.
    bool unitsChecked() const { return m_unitsNote.isEmpty(); }
    const QString &unitsNote() const { return m_unitsNote; }

    const Units &units() const { return m_units; }

private:
    void addRows(int equation, const QList<Definition> &definitions);
    void mergeDefinition(SetRow &row, const Definition &d, int equation);
    void checkDefinitions();

    const Units &m_units;
    QList<EntryText> m_entries;
    std::vector<Equation> m_equations;
    std::vector<std::vector<int>> m_rowsOf;
    QList<SetRow> m_rows;
    QList<int> m_definedBy; // per row, the entry whose definition set its unit (-1: none)
    QString m_unitsNote;
};

// What the dimension check across a set needs per row: the dimension (known or not yet), the
// unit text for messages and the value where one is known.
struct SetDimension
{
    bool known = false;
    Dimension dimension;
    QString unitText;
    double value = 0;
    bool valueKnown = false;
};

// Carries dimensions through the set: rows of unknown kind take what an equation makes of them
// where it leaves only that one open, until nothing changes; then every equation whose rows are
// all known is checked. Throws UnitMismatch naming the entry; leaves undecided what only values
// can settle.
void checkSetDimensions(const EquationSet &set, std::vector<SetDimension> &rows);

} // namespace solve
