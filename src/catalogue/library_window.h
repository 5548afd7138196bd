#pragma once

#include "shell/windows.h"

#include <memory>

class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace solve {
class Library;
class LibrarySearch;
struct LibraryEntry;
} // namespace solve

namespace shell {
class ClickLabel;
}

namespace catalogue {

// The Library window: the stock equations by subject, with a search box that filters as the user
// types. The chosen equation is shown whole (name, equation, variables with meanings and units,
// description); "Solve" opens it in the Solve window, "Add to catalogue" opens the editor in add
// mode with its four fields filled for review. Modeless, at most one. It never writes the data
// file itself: an entry reaches the catalogue only through the editor's Continue.
class LibraryWindow : public shell::Window
{
    Q_OBJECT
public:
    LibraryWindow();
    ~LibraryWindow() override;

    void load() override;

    // Shows only the equations the search text finds (all of them for an empty text).
    void search(const QString &text);
    // The entry chosen in the list, or nullptr while a subject or nothing is chosen.
    const solve::LibraryEntry *chosenEntry() const;
    // Chooses the entry of that name, as a click in the list does; false when it is not listed.
    bool chooseEntry(const QString &name);
    // How many equations the list shows.
    int shownCount() const;

    void solveChosen();
    void addChosen();
    // Writes the chosen equation, or the equations shown under the chosen subject, to a file
    // (Ctrl+S): JSON, CSV, Markdown, LaTeX or PDF.
    void exportChosen();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildDesign();
    // Export, Solve, Add to catalogue and Close, with their keys; returns Close.
    shell::ClickLabel *buildButtons();
    void showChosen();
    void chooseFirstShown();
    QTreeWidgetItem *listEntry(QTreeWidgetItem *parent, qsizetype index);

    const solve::Library *m_library = nullptr;
    std::unique_ptr<solve::LibrarySearch> m_finder;
    QLineEdit *m_search = nullptr;
    QLabel *m_found = nullptr;
    QTreeWidget *m_list = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_equation = nullptr;
    QLabel *m_variables = nullptr;
    QLabel *m_description = nullptr;
    shell::ClickLabel *m_solve = nullptr;
    shell::ClickLabel *m_add = nullptr;
    shell::ClickLabel *m_export = nullptr;
};

} // namespace catalogue
