#pragma once

#include "shell/windows.h"

#include <QList>

namespace shell {

// Help1, the Help window: what the program does and how to add an entry, with pictures of the
// main window and the editor; a second page on Solve and the Library. A sizable window whose
// controls stay where the design puts them.
class Help1 : public Window
{
    Q_OBJECT
public:
    Help1();
    // Shows the first page (the catalogue) or the second (Solve and the Library).
    void showPage(int page);
    int page() const { return m_page; }

private:
    void buildSecondPage();
    QList<QWidget *> m_pages[2];
    int m_page = 0;
};

} // namespace shell
