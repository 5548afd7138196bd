#pragma once

#include "catalogue/catalogue_file.h"
#include "exchange/entry.h"
#include "shell/windows.h"

#include <QList>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace shell {
class TitleLabel;
}

namespace catalogue {

// Form1, the main window: the 15 title slots of the side-bar, the commands on the title strip and
// the display of the selected entry. The catalogue's state lives in its controls while it is
// open; every opening loads it afresh from the data file.
class Form1 : public shell::Window
{
    Q_OBJECT
public:
    Form1();

    void load() override;

    // The title label of slot n, found by its name "lbl<n>"; raises an error when no label bears
    // that name (n outside 1..15).
    shell::TitleLabel *titleLabel(int n) const;

    QLineEdit *nextFreeSlotBox() const { return m_box1; }    // box1: "1".."16"
    QLineEdit *selectedRecordBox() const { return m_text2; } // Text2: "0" = nothing selected

    // The display of one entry (nLbl, bormula, ident1, desc).
    void showEntry(const QString &name, const QString &equation, const QString &variables,
                   const QString &description);
    QString shownName() const;
    QString shownEquation() const;
    QString shownVariables() const;
    QString shownDescription() const;

    // The selected slot (0: none) and the record of slot n as the window last read or wrote it.
    int selectedSlot() const;
    // The chosen slots in slot order: the titles chosen together (Ctrl or Shift with a click or
    // the keys), else the selected slot alone; none while nothing is selected.
    QList<int> chosenSlots() const;
    const storage::EquationRecord &record(int n) const;

    // Shows the titles of a catalogue as the data file holds it (another copy of the program may
    // have changed it since the load), and works out the next free slot again.
    void showCatalogue(const Catalogue &records);

    // An entry that was just stored at `slot`: its title, the record and the display, all as
    // stored, and it becomes the selected entry.
    void entryStored(int slot, const storage::EquationRecord &record);

    // Export (Ctrl+S), Import (Ctrl+I) and Print (Ctrl+P), on the title strip's menu.
    void exportEntries();
    void importEntries();
    void printEntries();

    // Whether this opening's load ran the first-use set-up.
    bool ranFirstUseSetUp() const { return m_ranSetUp; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildDesign();
    // The side-bar's keys: the previous or next titled slot, the first or the last.
    void stepSelection(int key);
    // The titled slot a key leads to from `current` (0: none is titled).
    int stepFrom(int current, int key) const;
    bool sideBarKey(const QKeyEvent *event);
    void markCurrentTitle();
    // Several titles chosen together: a click with Ctrl takes one in or out, with Shift the
    // titles from the anchor to it; Ctrl+Up/Down move the keyboard's frame alone.
    void chooseTitle(int n, Qt::KeyboardModifiers modifiers);
    void toggleChosen(int n);
    void chooseRange(int n);
    int cursorSlot() const;
    void showSlot(int n);
    void solveChosen();
    void buildSideBar();
    void buildCommands(QWidget *strip);
    void buildDisplay();
    void showHint();
    void clickTitle(int n);
    void newEntry();
    void solveShownEquation();
    void editEntry();
    void deleteEntry();
    // The "..." command's accessible name and the keys of its menu's commands.
    void buildFileCommands(QWidget *strip);
    void showFileMenu();
    // The entries of the chosen slots as the data file holds them, or every entry.
    exchange::Entries chosenEntries() const;

    // Records 1..15 as last read or written; index 0 is unused so that entry n is record n.
    Catalogue m_records{};
    QLabel *m_nLbl = nullptr;
    QString m_name; // the whole name nLbl shows the first line of
    QLineEdit *m_bormula = nullptr;
    QPlainTextEdit *m_ident1 = nullptr;
    QLabel *m_desc = nullptr;
    QLabel *m_hint = nullptr;
    QLineEdit *m_text2 = nullptr;
    QLineEdit *m_box1 = nullptr;
    QWidget *m_sideBar = nullptr;
    bool m_ranSetUp = false;
    // The titles chosen together, in slot order (empty while one title alone is selected; then
    // Text2 says which), where Shift ranges from, and the keyboard's frame where it is not on the
    // selected title (0).
    QList<int> m_chosen;
    int m_anchor = 0;
    int m_cursor = 0;
};

} // namespace catalogue
