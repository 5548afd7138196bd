#pragma once

// What the program shows when it starts.
namespace app {

// Opens the main window. When its load has just set up the data folder for the first time, the
// quick start for first-time users opens beside it.
// A failure of the main window passes to the caller.
void openFirstWindows();

} // namespace app
