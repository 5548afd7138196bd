#pragma once

class QApplication;

// What the program does when it starts.
namespace app {

// Everything after the QApplication is built: the guard against a second running copy, the
// settings of the application, the windows it can open, and (queued into the event loop) the
// first windows. Runs the event loop and returns the exit code; a second copy returns at once
// after bringing the running one forward.
int runProgram(QApplication &application);

// Registers every window the program opens under its name (the only list of them).
void registerWindows();

// Opens the main window. When its load has just set up the data folder for the first time, the
// quick start for first-time users opens beside it.
// A failure of the main window passes to the caller.
void openFirstWindows();

} // namespace app
