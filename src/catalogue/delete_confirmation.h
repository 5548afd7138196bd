#pragma once

#include "catalogue/deletion.h"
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

    // What the compaction that opened this question saw.
    void setCompaction(const Compaction &compaction) { m_compaction = compaction; }

    void confirm();
    void cancel();

protected:
    void closing() override;

private:
    void answer(bool deleteRecord);
    bool m_answered = false;
    Compaction m_compaction;
};

} // namespace catalogue
