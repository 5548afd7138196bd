#pragma once

#include "shell/windows.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;

namespace solve {
class Solver;
struct Solution;
} // namespace solve

namespace shell {
class ClickLabel;
}

namespace catalogue {

// The Solve window: computes with an equation for whichever one of its variables is unknown,
// with units. One row per variable (its name, meaning and unit from the entry's definitions, a
// value box, a mark to solve for it); the empty or marked one is solved, every real solution is
// listed and one can be taken into its row, shown in a unit the user picks. Modeless, at most one;
// while open it follows the main window's selection. It never writes the data file: the values
// stay in the window while it is open, per equation.
class SolveWindow : public shell::Window
{
    Q_OBJECT
public:
    SolveWindow();
    ~SolveWindow() override;

    // Opens the Solve window (beside `from` when it was closed) on an equation.
    static SolveWindow *openWith(const QWidget *from, const QString &name, const QString &equation,
                                 const QString &variables);

    // Shows an equation to solve: an entry of the catalogue or of the Library. Nothing is stored.
    void showEquation(const QString &name, const QString &equation, const QString &variables);

    // The rows' value boxes and marks, by variable name (for the keyboard and the tests).
    QLineEdit *valueBox(const QString &variable) const;
    QString equationText() const { return m_equation; }

    // Solves for the marked or empty row; the answer or the message is shown.
    void solveNow();
    // Takes the chosen solution into its row.
    void takeSolution();

    static constexpr int MaxRows = 8;

private:
    void buildDesign();
    void rememberValues();
    void showRows();
    void showSolution();
    void showMessage(const QString &message);
    QString target() const;

    struct Row
    {
        QLabel *name = nullptr;
        QLabel *unit = nullptr;
        QLineEdit *value = nullptr;
        QRadioButton *mark = nullptr;
    };
    QLabel *m_title = nullptr;
    QLabel *m_equationLabel = nullptr;
    QList<Row> m_rows;
    QLineEdit *m_low = nullptr;
    QLineEdit *m_high = nullptr;
    QLineEdit *m_guess = nullptr;
    QLabel *m_message = nullptr;
    QListWidget *m_solutions = nullptr;
    QComboBox *m_unit = nullptr;
    shell::ClickLabel *m_take = nullptr;

    QString m_name, m_equation, m_variables;
    std::unique_ptr<solve::Solver> m_solver;
    std::unique_ptr<solve::Solution> m_solution;
    // What the user typed, per equation, while the window is open.
    QHash<QString, QHash<QString, QString>> m_typed;
};

} // namespace catalogue
