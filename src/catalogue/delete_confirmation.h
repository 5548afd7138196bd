#pragma once

#include "shell/windows.h"

namespace catalogue {

// Form3: asks whether the compacted catalogue replaces the data file. The main window is closed
// while it is open; either answer opens the main window again, which reloads from the data file.
// Closed any other way (the window manager, Escape), it answers Cancel.
class Form3 : public shell::Window
{
    Q_OBJECT
public:
    Form3();

    void confirm();
    void cancel();

protected:
    void closing() override;

private:
    void answer(bool deleteRecord);
    bool m_answered = false;
};

} // namespace catalogue
