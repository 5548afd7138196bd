#pragma once

#include "solve/equation_set.h"
#include "solve/quantity.h"
#include "solve/system_search.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace solve {

// Where to look for one unknown: a range and a guess, each a number with an optional unit in
// the row's terms (as a value box takes them); empty texts leave them open.
struct UnknownHint
{
    QString low, high, guess;
};

// What the window or the command line sends for a set: the text of every value box by variable
// name, the rows marked to solve (their values only guide the search), and per unknown its
// range and guess. The unknowns are the marked rows and the ones left empty.
struct SetRequest
{
    QHash<QString, QString> values;
    QStringList targets;
    QHash<QString, UnknownHint> hints;
};

// The answer: every solution, each a value for every unknown in the order of `unknowns`, in the
// unit to show (the definition's where it fits, else coherent SI).
struct SetSolution
{
    QStringList unknowns;
    QList<QList<Quantity>> solutions;
    bool moreSolutions = false; // an angle repeats: more lie outside the turn searched
    bool searchStopped = false;
    bool unitsChecked = true;
    QStringList notes;

    // One solution: "θ = 0.6 rad, t = 2.302 s".
    QString line(qsizetype solution, int significantDigits = 10) const;
    // Every solution a line, then "and more: give a range" when there are more.
    QStringList lines(int significantDigits = 10) const;
};

// Solves several equations together for as many unknowns as there are equations. Every failure
// is a SolveError whose message is a sentence the window shows as it stands.
class SetSolver
{
public:
    explicit SetSolver(const QList<EntryText> &entries, const Units &units = Units::shared());

    const EquationSet &set() const { return m_set; }
    SetSolution solve(const SetRequest &request, const SystemLimits &limits = {}) const;

private:
    QStringList pickUnknowns(const SetRequest &request) const;
    void checkCounts(const QStringList &unknowns, const QList<int> &used) const;
    void checkGiven(const std::vector<double> &si, const QList<int> &done) const;
    std::vector<UnknownBox> boxes(const SetRequest &request, const QStringList &unknowns,
                                  bool checked, QStringList &notes) const;
    std::vector<double> readValues(const SetRequest &request, const QStringList &unknowns,
                                   bool checked, std::vector<SetDimension> &dims) const;
    SetSolution solveSystem(const std::vector<double> &si, const QStringList &unknowns,
                            const QList<int> &used, const std::vector<UnknownBox> &boxes,
                            const SystemLimits &limits) const;
    void show(SetSolution &solution, const std::vector<SetDimension> &dims, bool checked) const;

    EquationSet m_set;
};

// The command line's way in: reads the entries and solves them as the window does. Throws
// SolveError.
SetSolution solveSet(const QList<EntryText> &entries, const SetRequest &request,
                     const SystemLimits &limits = {});

} // namespace solve
