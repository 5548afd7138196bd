#pragma once

#include "shell/windows.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QRadioButton;
class QPoint;
class QSpinBox;

namespace solve {
class Solver;
class SolveError;
struct Solution;
struct SolveRequest;
struct Unit;
struct VariableRow;
} // namespace solve

namespace shell {
class ClickLabel;
struct TwipsRect;
} // namespace shell

namespace catalogue {

class UncertaintyView;

// The Solve window: computes with an equation for whichever one of its variables is unknown,
// with units. One row per variable (its name, meaning and unit from the entry's definitions, a
// value box, a mark to solve for it); the empty or marked one is solved, every real solution is
// listed and one can be taken into its row, shown in a unit the user picks. A value box takes
// physical constants and simple arithmetic; a row whose meaning names a constant starts with it.
// Every solve adds a line to the history. Modeless, at most one, a tool window of the window it
// was opened from; while open it follows the main window's selection. It never writes the data
// file: the values stay in the window while it is open, per equation.
class SolveWindow : public shell::Window
{
    Q_OBJECT
public:
    SolveWindow();
    ~SolveWindow() override;

    // Opens the Solve window on an equation: beside `from` when it was closed (or where it was
    // last in this run), above `from` while both are open, and the keyboard goes back to `from`
    // when it closes.
    static SolveWindow *openWith(const QWidget *from, const QString &name, const QString &equation,
                                 const QString &variables);

    // Shows an equation to solve: an entry of the catalogue or of the Library. Nothing is stored.
    void showEquation(const QString &name, const QString &equation, const QString &variables);

    // The rows' value boxes and marks, by variable name (for the keyboard and the tests).
    QLineEdit *valueBox(const QString &variable) const;
    QString equationText() const { return m_equation; }
    QString variablesText() const { return m_variables; }
    // What a solve would be asked now: the rows' values worked out, the one to find, the range.
    solve::SolveRequest currentRequest() const;

    // Solves for the marked or empty row; the answer or the message is shown.
    void solveNow();
    // Takes the chosen solution into its row.
    void takeSolution();

    // What the copy commands of the solutions put on the clipboard.
    // Markdown and Latex copy the chosen solution for a report, Report the whole solve (the
    // equation, the values given, the results) as a Markdown block.
    enum class Copy { Line, Number, All, Markdown, Latex, Report };
    void copySolution(Copy what);
    // What the copy commands of the formula put on the clipboard.
    enum class FormulaForm { Text, Latex, Syntax };
    void copyFormula(FormulaForm form);

    static constexpr int MaxRows = 8;

signals:
    // Another equation is shown (the plot follows it).
    void equationShown();

protected:
    void closing() override;
    bool focusNextPrevChild(bool next) override;

private:
    struct Row
    {
        QLabel *name = nullptr;
        QLineEdit *value = nullptr;
        QLabel *constant = nullptr; // "constant" while the box holds the constant its row names
        QRadioButton *mark = nullptr;
    };

    // solve_window_design.cpp
    void buildDesign();
    void buildRows();
    void buildResults();
    void buildHistory();
    void setTabOrderRowByRow();

    void rememberValues();
    void showRows();
    void fillConstant(Row &row, const solve::VariableRow &variable);
    void showConstantMarks();
    void clearMarks();
    void showSolution();
    void showMessage(const QString &message);
    void showAnswerLine(const QString &text, bool answer);
    void showUnreadable(const solve::SolveError &error);
    bool checkWhatIsGiven();
    QString target() const;
    QString workedText(const QString &variable, const QString &typed) const;
    QString shownText(int index, solve::Unit *shown = nullptr) const;
    QString resultText(int index, solve::Unit *shown = nullptr) const;
    QString solveReport() const;
    QString chosenUnitKey() const;
    void chooseUnit(int index);
    void addToHistory();
    void putBack(QListWidgetItem *item);
    void copyHistory();
    void showSolutionMenu(const QPoint &where);
    void showHistoryMenu(const QPoint &where);
    // solve_formula.cpp
    void buildFormula(const shell::TwipsRect &where);
    void showFormula();
    void showFormulaMenu(const QPoint &where);
    void digitsChanged(int digits);

    QLabel *m_title = nullptr;
    QLabel *m_equationLabel = nullptr;
    QList<Row> m_rows;
    QLineEdit *m_low = nullptr;
    QLineEdit *m_high = nullptr;
    QLineEdit *m_guess = nullptr;
    shell::ClickLabel *m_solve = nullptr;
    QLabel *m_message = nullptr;
    QLabel *m_formula = nullptr;
    struct FormulaTexts
    {
        QString text, latex, syntax, spoken;
    };
    FormulaTexts m_formulaTexts; // empty while no formula is shown
    QListWidget *m_solutions = nullptr;
    QComboBox *m_unit = nullptr;
    shell::ClickLabel *m_take = nullptr;
    QSpinBox *m_digits = nullptr;
    QListWidget *m_history = nullptr;
    shell::ClickLabel *m_close = nullptr;
    shell::ClickLabel *m_plot = nullptr;

    QString m_name, m_equation, m_variables;
    std::unique_ptr<solve::Solver> m_solver;
    std::unique_ptr<solve::Solution> m_solution;
    QHash<QString, QString> m_given; // the value boxes as the last solve read them
    // What the user typed, per equation, while the window is open.
    QHash<QString, QHash<QString, QString>> m_typed;
    QPointer<QWidget> m_opener;
    QList<QWidget *> m_tabOrder;
    UncertaintyView *m_uncertainty = nullptr; // measured values: uncertainty_view.cpp
};

} // namespace catalogue
