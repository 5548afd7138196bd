#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include "shell/windows.h"

#include <QList>

namespace shell {

// Start, the quick start for first-time users: four steps to a first entry beside a picture of
// the editor. A borderless window dragged by its title strip.
class Start : public Window
{
    Q_OBJECT
public:
    Start();
    // Shows the four steps (0) or the page on Solve and the Library (1).
    void showPage(int page);
    int page() const { return m_page; }

private:
    void buildSecondPage();
    QList<QWidget *> m_pages[2];
    int m_page = 0;
};

// Opens the quick start next to `mainWindow`, on the side where the screen has room for it, top
// edges level. Shown only: nothing else changes.
void openQuickStartBeside(QWidget *mainWindow);

// Where the quick start goes in a screen's free area: beside the main window when there is room,
// else where it covers none of the main window's commands (its title strip, `stripHeight` high).
QPoint quickStartPlace(const QRect &area, const QRect &main, const QSize &size, int stripHeight);

} // namespace shell
