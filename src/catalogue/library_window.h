#pragma once

#include "shell/windows.h"

#include <memory>

class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace solve {
class EquationSets;
class Library;
class LibrarySearch;
struct EquationSetEntry;
struct LibraryEntry;
} // namespace solve

namespace shell {
class ClickLabel;
}

namespace catalogue {

// The Library window: the stock equations by subject and its sets of equations, with a search box
// that filters both as the user types. The chosen equation is shown whole (name, equation,
// variables with meanings and units, description); "Solve" opens it in the Solve window, "Add to
// catalogue" opens the editor in add mode with its four fields filled for review. A chosen set
// shows its equations; "Solve" opens them in Solve together, and "Add to catalogue" adds those the
// catalogue does not hold yet, each checked by the editor's rules, or none when they do not all
// fit. Modeless, at most one.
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
    // The set chosen in the list, or nullptr; choosing a set by its name, as a click does.
    const solve::EquationSetEntry *chosenSet() const;
    bool chooseSet(const QString &name);
    // How many sets the list shows.
    int shownSetCount() const;

    void solveChosen();
    void addChosen();
    // Writes the chosen equation, or the equations shown under the chosen subject, to a file
    // (Ctrl+S): JSON, CSV, Markdown, LaTeX or PDF.
    void exportChosen();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildDesign();
    // Export, Solve, Add to catalogue and Close, with their keys and Tab order.
    void buildCommands();
    void showChosen();
    void chooseFirstShown();
    QTreeWidgetItem *listEntry(QTreeWidgetItem *parent, qsizetype index);
    void listSets(const QString &text);
    void showSet(const solve::EquationSetEntry &set);
    void addSet(const solve::EquationSetEntry &set);

    const solve::Library *m_library = nullptr;
    std::unique_ptr<solve::LibrarySearch> m_finder;
    const solve::EquationSets *m_sets = nullptr;
    // The sets are searched by their equations, each named with its set: the set of each.
    std::unique_ptr<solve::LibrarySearch> m_setFinder;
    QList<qsizetype> m_setOfEquation;
    QLineEdit *m_search = nullptr;
    QLabel *m_found = nullptr;
    QTreeWidget *m_list = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_equation = nullptr;
    QLabel *m_variables = nullptr;
    QLabel *m_description = nullptr;
    QLabel *m_variablesCaption = nullptr;
    shell::ClickLabel *m_solve = nullptr;
    shell::ClickLabel *m_add = nullptr;
    shell::ClickLabel *m_export = nullptr;
};

} // namespace catalogue
