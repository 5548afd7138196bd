#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

namespace cli {

// A further unknown of a set of equations: --for NAME, and the --range and --guess after it.
struct SetTarget
{
    QString name;
    std::optional<QPair<QString, QString>> range;
    std::optional<QString> guess;
};

// --sweep NAME FROM TO COUNT [--log]: the unknown solved at COUNT points of NAME.
struct Sweep
{
    QString across, from, to;
    int count = 0;
    bool logarithmic = false;
};

// What `vontrel solve` was asked, as typed; nothing is read as a number or a unit yet.
struct SolveArguments
{
    std::optional<QString> equation;              // -e, --equation
    QStringList definitions;                      // -d, --define, in order
    std::optional<int> entry;                     // --entry, 1 to 15
    std::optional<QString> library;               // --library
    QString target;                               // --for
    std::optional<QPair<QString, QString>> range; // --range LOW HIGH
    std::optional<QString> guess;                 // --guess
    std::optional<QString> unit;                  // --unit
    std::optional<int> digits;                    // --digits, significant digits shown
    bool json = false;
    bool formula = false; // --formula: the equation solved for the unknown, where one is found
    // A set of equations: the -e and --entry after the first, and the --for after the first
    // with the --range and --guess that follow each.
    QStringList moreEquations;
    QList<int> moreEntries;
    QList<SetTarget> moreTargets;
    std::optional<Sweep> sweep;
    bool logarithmic = false; // --log, for the sweep
    bool isSet() const
    {
        return int{equation.has_value()} + int{entry.has_value()} + moreEquations.size() +
                   moreEntries.size() >
               1;
    }
    bool help = false;
    bool version = false;
    QList<QPair<QString, QString>> values; // NAME=VALUE, in order
};

// Reads the arguments that follow "solve". An option's value is the next argument whatever it
// looks like, so "--range -5 5" and "--guess -1e3" are values, not options; "--name=value"
// works for every option that takes one value. Throws InputError for an unknown option, a
// missing value, an option given twice, or an argument that is neither an option nor
// NAME=VALUE.
SolveArguments readSolveArguments(const QStringList &arguments);

// Whether the arguments ask for JSON, also when they cannot be read as a whole: an error then
// goes out as JSON too.
bool asksForJson(const QStringList &arguments);

} // namespace cli
