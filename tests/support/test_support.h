#pragma once

#include "storage/equation_record.h"

#include <QByteArray>
#include <QEvent>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <optional>
#include <vector>

// What every test of the program shares: its own special folders, the seams that stand in for
// message boxes and the end of the program, and small readers and writers of the data files.
namespace catalogue {
class Form1;
class SolveWindow;
} // namespace catalogue

namespace testsupport {

// One entry as readable text, for building data files.
struct Row
{
    QString name, equation, variables, description;
};

// Points the local and roaming application-data folders and the working directory at a fresh
// temporary folder, records messages and the end of the program, and registers the windows.
// Create one in init() and drop it in cleanup(): it closes every window the test left open.
class Sandbox
{
public:
    Sandbox();
    ~Sandbox();

    QString localAppData() const;   // special folder 28
    QString roamingAppData() const; // special folder 26
    QString dataFolder() const;     // .../Vontrel
    QString dataFile() const;       // .../Vontrel/evate.txt
    QString scratchFile() const;    // .../Vontrel/evate2.txt

    // Writes the data file (creating the data folder and marker file) from rows, or raw bytes.
    void writeCatalogue(const std::vector<Row> &rows) const;
    void writeDataBytes(const QByteArray &bytes) const;
    QByteArray dataBytes() const;

    QStringList messages;     // every message the program showed
    QStringList questions;    // every question the program asked
    QList<bool> answers;      // the answers to give, in order; "no" once they run out
    std::optional<int> ended; // the exit code, once the program ended after a failure
    int lastWindowClosed = 0; // how often the last window of the program closed

private:
    QTemporaryDir m_dir;
    QByteArray m_oldData, m_oldConfig;
    QString m_oldCwd;
};

QByteArray recordBytes(const Row &row);
// Entries "Name 1", "E1", "v1", "d1" to "Name <count>" ...
std::vector<Row> numberedRows(int count);
// The captions of the main window's 15 title slots.
QStringList titles(const catalogue::Form1 *main);
QByteArray catalogueBytes(const std::vector<Row> &rows);

// The README's keyboard table: the second cell of each row of the part whose first cell is
// `where` ("Solve", "Plot"), that part's later rows leaving the first cell empty.
QStringList readmeKeyRows(const QString &where);

// Clicks a named control of a window with the left button.
void click(QWidget *window, const QString &controlName);

// The main window, opened as the program opens it, or the one already open.
catalogue::Form1 *mainWindow();
// The open Solve window, or nullptr.
catalogue::SolveWindow *solveWindow();
// Solve opened on the entry at `slot` as the user opens it: a click on its title, then on
// Solve. Nullptr when Solve did not open.
catalogue::SolveWindow *openSolveFor(int slot);
// Sends one mouse event to a control, at a point of its own.
void mouse(QWidget *w, QEvent::Type type, QPoint pos, Qt::MouseButton button,
           Qt::MouseButtons buttons);
// The pointer moves over a control with no button pressed.
void moveOver(QWidget *w, QPoint pos = {2, 2});

// Lets closed windows be discarded.
void settle();

// Before the application is made: the offscreen platform shows one desktop-sized screen (1920 x
// 1080) of the given density, described in a file in `folder`.
bool useDesktopScreen(const QTemporaryDir &folder, double devicePixelRatio = 1);

// The object names of the controls the Tab key visits from `first` on, once round.
QStringList tabChain(QWidget *first);

template <typename W = QWidget> W *child(QWidget *window, const QString &name)
{
    return window ? window->findChild<W *>(name) : nullptr;
}

} // namespace testsupport
