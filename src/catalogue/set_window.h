#pragma once

#include "shell/windows.h"
#include "solve/equation_set.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace solve {
class SetSolver;
struct SetSolution;
} // namespace solve

namespace shell {
class ClickLabel;
class ShapeControl;
} // namespace shell

namespace catalogue {

// Solve together: solves several equations at once. The equations are listed above one row per
// variable over all of them (its name, meaning and unit, a value box, a mark to solve for it, and
// a range and guess for the search). The unknowns are the marked rows and the empty ones; every
// solution is listed as a set of values, and Take puts the chosen one into its rows. Modeless, at
// most one, a tool window of the window it was opened from, beside it; it never writes the data
// file.
class SetWindow : public shell::Window
{
    Q_OBJECT
public:
    SetWindow();
    ~SetWindow() override;

    // Opens the window (or brings the open one forward) on a set of equations: beside `from`
    // when it was closed (or where it was last in this run), above `from` while both are open,
    // and the keyboard goes back to `from` when it closes.
    static SetWindow *openWith(const QWidget *from, const QList<solve::EntryText> &entries);
    // The open window, or nullptr.
    static SetWindow *current();

    void showEntries(const QList<solve::EntryText> &entries);

    // Solves for the marked and empty rows; the solutions or the message are shown.
    void solveNow();
    // Takes the chosen solution into the unknowns' rows, with every digit.
    void takeSolution();

    struct Row
    {
        QString name;
        QLabel *caption = nullptr;
        QLineEdit *value = nullptr;
        QCheckBox *mark = nullptr;
        QLineEdit *low = nullptr, *high = nullptr, *guess = nullptr;
    };
    const QList<Row> &rows() const { return m_rows; }
    QLabel *message() const { return m_message; }
    QListWidget *solutions() const { return m_solutions; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closing() override;

private:
    void buildDesign();
    void buildButtons();
    void clearRows();
    void addRow(const solve::SetRow &row, int index);
    void setTabOrderRowByRow();
    void fitToRows();
    void showMessage(const QString &text);

    QLabel *m_title = nullptr;
    QLabel *m_equations = nullptr;
    QWidget *m_rowArea = nullptr;
    QList<Row> m_rows;
    shell::ClickLabel *m_solve = nullptr;
    QLabel *m_message = nullptr;
    QListWidget *m_solutions = nullptr;
    shell::ClickLabel *m_take = nullptr;
    shell::ClickLabel *m_close = nullptr;
    shell::ShapeControl *m_outline = nullptr;
    std::unique_ptr<solve::SetSolver> m_solver;
    std::unique_ptr<solve::SetSolution> m_solution;
    QPointer<QWidget> m_opener;
};

} // namespace catalogue
