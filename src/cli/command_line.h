#pragma once

#include <QStringList>

// The program's command line: `vontrel solve …`, `vontrel export …`, `vontrel import …`,
// `vontrel --version`, `vontrel --help`. It runs
// under a QCoreApplication: no display, no windows, no single-instance guard, and the data file
// is never written.
namespace cli {

// Whether the arguments (the program's name first) ask for the command line rather than the
// windows. Decided from argv before any application object exists.
bool isCommandLine(int argc, const char *const *argv);

// Whether the arguments ask for a PDF export, which is drawn with the display libraries: the
// program then runs under a QGuiApplication (the offscreen platform will do) with the PDF writer
// handed in.
bool drawsPdf(int argc, const char *const *argv);

// Runs the command line on the arguments after the program's name, prints what it has to say
// on standard output and standard error, and returns the exit status. Needs a QCoreApplication
// whose name and version are set.
int run(const QStringList &arguments);

} // namespace cli
