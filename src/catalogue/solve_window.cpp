#include "catalogue/solve_window.h"

#include "shell/window_names.h"
#include "solve/solver.h"

namespace catalogue {

SolveWindow::SolveWindow()
    : Window(QString::fromLatin1(shell::WindowName::Solve), Qt::Tool | Qt::FramelessWindowHint)
{
}

SolveWindow::~SolveWindow() = default;

void SolveWindow::showEquation(const QString &name, const QString &equation, const QString &variables)
{
    m_name = name;
    m_equation = equation;
    m_variables = variables;
}

QLineEdit *SolveWindow::valueBox(const QString &) const { return nullptr; }
void SolveWindow::solveNow() {}
void SolveWindow::takeSolution() {}

} // namespace catalogue
