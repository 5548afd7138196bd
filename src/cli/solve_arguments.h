#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

namespace cli {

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
