#pragma once

#include "shell/windows.h"

namespace shell {

// Start, the quick start for first-time users: four steps to a first entry beside a picture of
// the editor. A borderless window dragged by its title strip.
class Start : public Window
{
    Q_OBJECT
public:
    Start();
};

// Opens the quick start next to `mainWindow`, on the side where the screen has room for it, top
// edges level. Shown only: nothing else changes.
void openQuickStartBeside(QWidget *mainWindow);

} // namespace shell
