/*
 * Builds a set of equations that are solved together from text entries, and checks their units
 * across the whole set. The constructor reads each entry's definitions and equation in turn and
 * rejects an entry with no "=" or with no variable. It merges every variable name into one shared
 * row and records, per equation, the rows of its variables (m_rowsOf), and, per row, the entry
 * that first gave it a unit (m_definedBy). Once all entries are merged, checkDefinitions hands the
 * rows' dimensions to checkSetDimensions. That function passes dimensions from equation to
 * equation, and a mismatch ends up as a note rather than as an error.
 */
#include "solve/equation_set.h"

#include "solve/dimension_check.h"
#include "solve/solve_error.h"

#include <algorithm>

namespace solve {

namespace {

// Passes an entry's definition names to Equation::read, keeping them in definition order with any
// duplicates as given.
QStringList definedNames(const QList<Definition> &definitions)
{
    QStringList names;
    for (const Definition &d : definitions)
        names << d.name;
    return names;
}

// "a time (s)", "a quantity in furlongs".
QString kindOf(const VariableRow &row)
{
    // row.unit is optional. When there is no known unit, or its dimension gives no kind phrase,
    // the second form is used: an unknown "furlongs" gives "a quantity in furlongs".
    const QString kind = row.unit ? row.unit->dimension.kindWithArticle() : QString();
    if (kind.isEmpty())
        return QStringLiteral("a quantity in %1").arg(row.unitText);
    return kind + QStringLiteral(" (") + row.unitText + u')';
}

} // namespace

EquationSet::EquationSet(const QList<EntryText> &entries, const Units &units)
    : m_units(units), m_entries(entries)
{
    if (entries.isEmpty())
        throw SolveError(QStringLiteral("Choose the equations to solve together."));
    // Entries are processed strictly in order, and addRows must follow the push_back, because it
    // reads m_equations.back() and uses the entry index i as the equation number.
    for (int i = 0; i < entries.size(); ++i) {
        const QList<Definition> definitions = readDefinitions(entries[i].variables);
        // A read failure is rethrown with the entry's name in front ("In 'Range': …"), and no
        // later entry is read.
        try {
            m_equations.push_back(Equation::read(entries[i].equation, definedNames(definitions)));
        } catch (const SolveError &e) {
            throw SolveError(
                QStringLiteral("In %1: %2").arg(entryName(entries[i], i), e.message()));
        }
        if (!m_equations.back().hasEquals())
            throw SolveError(
                QStringLiteral("%1 has no \"=\": only equations can be solved together.")
                    .arg(entryNameAtStart(entries[i], i)));
        if (m_equations.back().variables().isEmpty())
            throw SolveError(QStringLiteral("%1 has no variable to solve for.")
                                 .arg(entryNameAtStart(entries[i], i)));
        addRows(i, definitions);
    }
    // Runs only after every entry is merged, because a row's unit may come from any entry.
    checkDefinitions();
}

// Linear search by exact name. addRows adds a name only when this returns -1, so each name has at
// most one row.
int EquationSet::rowIndex(const QString &name) const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].row.name == name)
            return i;
    return -1;
}

// The entry's defined variables first, in its definitions' order, then the ones it leaves
// undefined, in its equation's order; a name met before joins its row.
void EquationSet::addRows(int equation, const QList<Definition> &definitions)
{
    // The equation just pushed by the constructor; addRows is only valid right after that
    // push_back.
    const QStringList &variables = m_equations.back().variables();
    QStringList order;
    // Definitions of names the equation does not use are skipped, and a name defined twice is
    // placed once.
    for (const Definition &d : definitions)
        if (variables.contains(d.name) && !order.contains(d.name))
            order << d.name;
    for (const QString &name : variables)
        if (!order.contains(name))
            order << name;
    for (const QString &name : order) {
        // m_definedBy is kept parallel to m_rows: a new row starts at -1 until a definition gives
        // it a unit.
        int index = rowIndex(name);
        if (index < 0) {
            SetRow row;
            row.row.name = name;
            m_rows.append(row);
            m_definedBy.append(-1);
            index = static_cast<int>(m_rows.size()) - 1;
        }
        // order holds no duplicates, so each equation is listed at most once per row.
        m_rows[index].equations.append(equation);
        if (const Definition *d = findDefinition(definitions, name))
            mergeDefinition(m_rows[index], *d, equation);
    }
    // rowsOf follows variables() order, not the definition order, so position i matches the
    // equation's i-th variable; checkOne passes such a position as the unknown. Every name has a
    // row by now, so no entry is -1.
    std::vector<int> rows;
    for (const QString &name : variables)
        rows.push_back(rowIndex(name));
    m_rowsOf.push_back(std::move(rows));
}

// The first non-empty meaning and the first unit win; a later definition only fills a meaning
// still empty, or has its unit compared against the row's.
void EquationSet::mergeDefinition(SetRow &row, const Definition &d, int equation)
{
    VariableRow &r = row.row;
    if (r.meaning.isEmpty())
        r.meaning = d.meaning;
    if (d.unitText.isEmpty())
        return;
    // Recovers the row's index from its address; this holds only because addRows passes an element
    // of m_rows itself.
    const qsizetype index = &row - m_rows.data();
    if (r.unitText.isEmpty()) {
        r.unitText = d.unitText;
        r.unit = m_units.knownUnit(d.unitText);
        r.difference = meansDifference(r.name, r.meaning);
        m_definedBy[index] = equation;
        return;
    }
    // Two units for one name: the same kind is the same quantity, another kind a conflict.
    const std::optional<Unit> other = m_units.knownUnit(d.unitText);
    // When both units are known, their dimensions decide: "m/s" and "km/h" would count as the same
    // kind. Otherwise the texts are compared ignoring case, so "Furlongs" matches "furlongs".
    const bool same = r.unit && other ? r.unit->dimension == other->dimension
                                      : r.unitText.compare(d.unitText, Qt::CaseInsensitive) == 0;
    // Only the first conflict of a row is kept; later ones are dropped.
    if (same || !row.conflict.isEmpty())
        return;
    VariableRow second = r;
    second.unitText = d.unitText;
    second.unit = other;
    // Never -1 here: the row's unitText was set in the same branch that set m_definedBy.
    const int first = m_definedBy[index];
    row.conflict = QStringLiteral("%1 is %2 in %3 but %4 in %5: give them different names.")
                       .arg(r.name, kindOf(r), entryName(m_entries[first], first), kindOf(second),
                            entryName(m_entries[equation], equation));
}

QStringList EquationSet::conflicts() const
{
    QStringList list;
    for (const SetRow &row : m_rows)
        if (!row.conflict.isEmpty())
            list << row.conflict;
    return list;
}

// With any conflict, no dimension is checked and no note is written.
void EquationSet::checkDefinitions()
{
    if (!conflicts().isEmpty())
        return;
    // One entry per row, each starting unknown; rows without a kind stay unknown, left for the
    // equations to settle.
    std::vector<SetDimension> dims(static_cast<std::size_t>(m_rows.size()));
    for (int i = 0; i < m_rows.size(); ++i) {
        const VariableRow &r = m_rows[i].row;
        if (!rowHasKind(r))
            continue;
        const std::optional<Unit> unit = rowUnit(r);
        // No values are supplied at this stage: value 0 with valueKnown false.
        dims[static_cast<std::size_t>(i)] =
            SetDimension{true, unit ? unit->dimension : Dimension(), r.unitText, 0, false};
    }
    // A mismatch becomes m_unitsNote instead of escaping, so the set is still built and
    // unitsChecked() returns false; other exceptions propagate.
    try {
        checkSetDimensions(*this, dims);
    } catch (const UnitMismatch &e) {
        m_unitsNote =
            QStringLiteral("units not checked: with the definitions' units, %1").arg(e.message());
    }
}

namespace {

std::vector<CheckedVariable> checkedOf(const EquationSet &set, int equation,
                                       const std::vector<SetDimension> &rows)
{
    std::vector<CheckedVariable> checked;
    // Goes in rowsOf order, so the list lines up with the equation's variables(); unknown rows
    // contribute their default dimension.
    for (int row : set.rowsOf(equation)) {
        const SetDimension &d = rows[static_cast<std::size_t>(row)];
        checked.push_back(CheckedVariable{d.dimension, d.unitText, d.value, d.valueKnown});
    }
    return checked;
}

// One equation: with one row of unknown kind, what the equation makes of it; with none, whether
// it holds. Returns whether a row became known.
bool checkOne(const EquationSet &set, int e, std::vector<SetDimension> &rows, bool &allKnown)
{
    // open is a position within this equation's variables, not a row index. A second unknown stops
    // the check and clears allKnown, so the caller retries the equation on a later pass.
    const std::vector<int> &of = set.rowsOf(e);
    int open = -1;
    for (std::size_t i = 0; i < of.size(); ++i) {
        if (rows[static_cast<std::size_t>(of[i])].known)
            continue;
        if (open >= 0) {
            allKnown = false;
            return false;
        }
        open = static_cast<int>(i);
    }
    const std::vector<CheckedVariable> checked = checkedOf(set, e, rows);
    // With nothing open, position 0 is passed and the equation is judged against its first
    // variable.
    const int unknown = open >= 0 ? open : 0;
    const std::optional<Dimension> made =
        of.empty()
            ? std::nullopt
            : checkDimensions(set.equations()[static_cast<std::size_t>(e)], checked, unknown);
    // When one row is open but no dimension is made, this returns false and allKnown stays true,
    // so the caller marks the equation done.
    if (open >= 0) {
        if (made) {
            SetDimension &d = rows[static_cast<std::size_t>(of[static_cast<std::size_t>(open)])];
            d.known = true;
            d.dimension = *made;
            return true;
        }
        return false;
    }
    // All rows known: the first variable's own dimension must equal what the equation makes of it,
    // or UnitMismatch names the variable.
    const SetDimension &first = rows[static_cast<std::size_t>(of.front())];
    if (made && !(first.dimension == *made))
        throw UnitMismatch(QStringLiteral("%1 is %2 but the equation makes it %3")
                               .arg(set.rows()[of.front()].row.name,
                                    first.dimension.kindPhrase(first.unitText),
                                    made->kindPhrase(QString())));
    return false;
}

} // namespace

// Repeats passes until one makes no row known. A row turns known at most once, so the loop ends.
// Within a pass, a later equation already sees rows settled by an earlier one. An equation is
// marked done when its rows were all known or its units were undecided.
void checkSetDimensions(const EquationSet &set, std::vector<SetDimension> &rows)
{
    const int count = static_cast<int>(set.equations().size());
    std::vector<bool> done(static_cast<std::size_t>(count), false);
    bool changed = true;
    while (changed) {
        changed = false;
        for (int e = 0; e < count; ++e) {
            if (done[static_cast<std::size_t>(e)])
                continue;
            bool allKnown = true;
            try {
                changed = checkOne(set, e, rows, allKnown) || changed;
            } catch (const UnitsUndecided &) {
                done[static_cast<std::size_t>(e)] = true;
                continue;
            } catch (const UnitMismatch &e2) {
                // Named e2 because e is the equation index used for the entry name: "in 'Range', t
                // is …".
                throw UnitMismatch(
                    QStringLiteral("in %1, %2").arg(entryName(set.entries()[e], e), e2.message()));
            }
            if (allKnown)
                done[static_cast<std::size_t>(e)] = true;
        }
    }
}

QString entryName(const EntryText &entry, int index)
{
    // Index 1 with an empty title gives "equation 2".
    return entry.title.trimmed().isEmpty() ? QStringLiteral("equation %1").arg(index + 1)
                                           : QStringLiteral("'%1'").arg(entry.title.trimmed());
}

QString entryNameAtStart(const EntryText &entry, int index)
{
    // name is never empty, so name[0] exists; for a quoted title the first character is the quote
    // and stays as it is.
    QString name = entryName(entry, index);
    name[0] = name[0].toUpper();
    return name;
}

} // namespace solve
