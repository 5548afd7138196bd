#pragma once

#include "solve/equation_set.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace solve {
class SetSolver;
struct SetSolution;
} // namespace solve

namespace catalogue {

// Solves several equations together: the equations listed above one row per variable over all
// of them (its name, meaning and unit, a value box, a mark to solve for it, and a range and
// guess for the search). The unknowns are the marked rows and the empty ones; every solution is
// listed as a set of values, and Take puts the chosen one into its rows. Modeless, at most one;
// it never writes the data file.
class SetWindow : public QWidget
{
    Q_OBJECT
public:
    // With a parent, a tool window of it: kept above it, and closed with it.
    explicit SetWindow(QWidget *parent = nullptr);
    ~SetWindow() override;

    // Opens the window (or brings the open one forward) on a set of equations.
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
    void closeEvent(QCloseEvent *event) override;

private:
    void buildDesign();
    void clearRows();
    void addRow(const solve::SetRow &row, int index);
    void showMessage(const QString &text);

    QLabel *m_title = nullptr;
    QLabel *m_equations = nullptr;
    QWidget *m_rowArea = nullptr;
    QList<Row> m_rows;
    QPushButton *m_solve = nullptr;
    QLabel *m_message = nullptr;
    QListWidget *m_solutions = nullptr;
    QPushButton *m_take = nullptr;
    QPushButton *m_close = nullptr;
    std::unique_ptr<solve::SetSolver> m_solver;
    std::unique_ptr<solve::SetSolution> m_solution;
    QPointer<QWidget> m_opener;
};

} // namespace catalogue
