#pragma once

#include "cli/solve_arguments.h"

#include <QByteArray>

namespace cli {

// How a run of the command line ends; scripts rely on these.
enum ExitStatus : int {
    Solved = 0,     // at least one solution (or the value of an expression)
    NoSolution = 1, // the input was read, and there is no real solution to list
    Unreadable = 2, // an option, the equation, a value or the entry cannot be read
};

// What one run prints and how it ends.
struct Outcome
{
    int status = Solved;
    QByteArray out; // standard output, UTF-8
    QByteArray err; // standard error
};

// `vontrel solve`: reads the equation (given, a catalogue entry or a Library entry), the values
// through the same reader as the Solve window's value boxes, solves, and prints every real
// solution. An expression without "=" is evaluated from its values, as the window does. The
// data file is only ever read.
Outcome runSolve(const QStringList &arguments);

// The usage `-h` prints.
QByteArray solveUsage();
// "Vontrel 1.0.1" and a line feed.
QByteArray versionLine();

} // namespace cli
