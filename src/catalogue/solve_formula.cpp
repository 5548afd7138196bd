// The Solve window's formula line: the equation solved for the unknown ("v = +√(2E/m) or
// v = −√(2E/m)"), shown above the answer only where every branch gives one of the roots the
// search found; "numeric only" where no closed form is found. It copies as text, as LaTeX and in
// the program's own equation syntax, and a screen reader hears its spoken form.
#include "catalogue/solve_window.h"

#include "shell/chrome.h"
#include "shell/controls.h"
#include "solve/isolation.h"
#include "solve/solver.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QShortcut>

namespace catalogue {

// Builds the formula label hidden; showFormula alone decides its text and when it shows. It takes
// keyboard focus so that its Copy key and Shift+F10 can reach it.
void SolveWindow::buildFormula(const shell::TwipsRect &where)
{
    m_formula = new QLabel(this);
    m_formula->setObjectName(QStringLiteral("formula"));
    shell::place(m_formula, where);
    m_formula->setFont(shell::dialogFont());
    m_formula->setTextFormat(Qt::PlainText);
    m_formula->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_formula->setFocusPolicy(Qt::StrongFocus);
    m_formula->setContextMenuPolicy(Qt::CustomContextMenu);
    m_formula->setAccessibleName(QStringLiteral("Formula"));
    m_formula->hide();
    connect(m_formula, &QWidget::customContextMenuRequested, this, &SolveWindow::showFormulaMenu);
    auto *copy = new QShortcut(QKeySequence::Copy, m_formula);
    // As a widget shortcut, Copy here fires only while the label has focus, so the window's other
    // copy keys keep theirs.
    copy->setContext(Qt::WidgetShortcut);
    connect(copy, &QShortcut::activated, this, [this] { copyFormula(FormulaForm::Text); });
    // Shift+F10 opens the same menu a right click does, at the label's centre, for someone working
    // from the keyboard.
    auto *menuKey = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), m_formula);
    menuKey->setContext(Qt::WidgetShortcut);
    connect(menuKey, &QShortcut::activated, this,
            [this] { showFormulaMenu(m_formula->rect().center()); });
}

void SolveWindow::showFormula()
{
    // The texts are reset first because empty texts make copyFormula and showFormulaMenu do
    // nothing. The label stays hidden until there is a solution with a named variable and at least
    // one value.
    m_formulaTexts = {};
    m_formula->hide();
    if (!m_solver || !m_solution || m_solution->variable.isEmpty() || m_solution->values.isEmpty())
        return;
    // A formula is sought only when the solved variable is one of the equation's variables.
    // Otherwise `formula` stays empty and the label reads "numeric only".
    const auto index = m_solver->equation().variables().indexOf(m_solution->variable);
    std::optional<solve::Formula> formula;
    if (index >= 0)
        formula = solve::isolate(m_solver->equation(), static_cast<int>(index));
    if (formula) {
        std::vector<double> roots;
        for (const solve::Quantity &q : m_solution->values)
            roots.push_back(q.si);
        // check is given the known SI values and the roots the search found before settle is
        // asked, so a formula can only be kept after it has been checked against those roots.
        formula->check(m_solution->siKnown, roots);
    }
    if (formula && formula->settle()) {
        m_formulaTexts = {formula->text(), formula->latex(), formula->syntax(), formula->spoken()};
        QString about = m_formulaTexts.spoken;
        // Any notes follow the spoken form in the screen reader's description. They also go into a
        // tooltip under the formula text, one note a line.
        if (!formula->notes().isEmpty())
            about += QStringLiteral(". ") + formula->notes().join(QStringLiteral("; "));
        shell::showFitted(m_formula, m_formulaTexts.text);
        m_formula->setAccessibleDescription(about);
        if (!formula->notes().isEmpty())
            m_formula->setToolTip(shell::plainToolTip(m_formulaTexts.text + QStringLiteral("\n") +
                                                      formula->notes().join(u'\n')));
    } else {
        shell::showFitted(m_formula, m_solution->variable + QStringLiteral(": numeric only"));
        m_formula->setAccessibleDescription(
            QStringLiteral("No formula for %1 was found: the solutions are numeric only.")
                .arg(m_solution->variable));
    }
    m_formula->show();
}

void SolveWindow::copyFormula(FormulaForm form)
{
    // The "numeric only" branch leaves the texts empty, so that line is never copied.
    if (m_formulaTexts.text.isEmpty())
        return;
    const QString text = form == FormulaForm::Latex    ? m_formulaTexts.latex
                         : form == FormulaForm::Syntax ? m_formulaTexts.syntax
                                                       : m_formulaTexts.text;
    QGuiApplication::clipboard()->setText(text);
}

void SolveWindow::showFormulaMenu(const QPoint &where)
{
    if (m_formulaTexts.text.isEmpty())
        return;
    // The menu is built afresh on each request and runs modally. The point is given in label
    // coordinates and mapped to the screen.
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("formulaMenu"));
    menu.addAction(QStringLiteral("Copy the formula"), this,
                   [this] { copyFormula(FormulaForm::Text); })
        ->setShortcut(QKeySequence::Copy);
    menu.addAction(QStringLiteral("Copy as LaTeX"), this,
                   [this] { copyFormula(FormulaForm::Latex); });
    menu.addAction(QStringLiteral("Copy as an equation Vontrel reads"), this,
                   [this] { copyFormula(FormulaForm::Syntax); });
    menu.exec(m_formula->mapToGlobal(where));
}

} // namespace catalogue
