#pragma once

#include "shell/windows.h"

namespace shell {

// Help1, the Help window: what the program does and how to add an entry, with pictures of the
// main window and the editor. A sizable window whose controls stay where the design puts them.
class Help1 : public Window
{
    Q_OBJECT
public:
    Help1();
};

} // namespace shell
