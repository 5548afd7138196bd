#pragma once

#include <QString>

namespace cli {

// An equation and its definitions, from wherever the command line was told to take them.
struct EquationSource
{
    QString equation;
    QString variables; // definition lines separated by line feeds
};

// The catalogue's entry n (1 to 15), read from the data file without changing it: nothing is
// written, locked or created, and a missing data file is an empty catalogue. Throws InputError
// for an entry that holds no equation or a data file that cannot be read.
EquationSource catalogueEntry(int n);

// The Library entry of this name (case and accents aside). Throws InputError when there is
// none, naming a few whose names contain the words given.
EquationSource libraryEntry(const QString &name);

} // namespace cli
