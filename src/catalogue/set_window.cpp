#include "catalogue/set_window.h"

#include "solve/set_solver.h"
#include "solve/solve_error.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace catalogue {

namespace {

QPointer<SetWindow> g_open;

const QString kHowTo = QStringLiteral("Give every value but as many as there are equations, "
                                      "then press Enter: the empty or marked ones are found.");

QLineEdit *smallBox(QWidget *parent, const QString &objectName, const QString &accessible,
                    const QString &tip)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(objectName);
    box->setAccessibleName(accessible);
    box->setToolTip(tip);
    box->setAccessibleDescription(tip);
    return box;
}

} // namespace

SetWindow::SetWindow(QWidget *parent) : QWidget(parent, parent ? Qt::Tool : Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("SetWindow"));
    setWindowTitle(QStringLiteral("Solve together"));
    setAccessibleName(QStringLiteral("Solve together"));
    buildDesign();
}

SetWindow::~SetWindow() = default;

SetWindow *SetWindow::current() { return g_open.data(); }

SetWindow *SetWindow::openWith(const QWidget *from, const QList<solve::EntryText> &entries)
{
    QWidget *opener = from ? from->window() : nullptr;
    if (g_open && g_open->m_opener != opener) {
        g_open->close();
        g_open.clear();
    }
    if (!g_open) {
        g_open = new SetWindow(opener);
        g_open->m_opener = opener;
    }
    g_open->showEntries(entries);
    g_open->show();
    g_open->raise();
    g_open->activateWindow();
    return g_open.data();
}

void SetWindow::buildDesign()
{
    auto *layout = new QVBoxLayout(this);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("title"));
    m_equations = new QLabel(this);
    m_equations->setObjectName(QStringLiteral("equations"));
    m_equations->setTextFormat(Qt::PlainText);
    m_equations->setAccessibleName(QStringLiteral("Equations"));
    m_rowArea = new QWidget(this);
    m_rowArea->setObjectName(QStringLiteral("rows"));
    new QGridLayout(m_rowArea);
    m_solve = new QPushButton(QStringLiteral("&Solve"), this);
    m_solve->setObjectName(QStringLiteral("solveButton"));
    m_message = new QLabel(kHowTo, this);
    m_message->setObjectName(QStringLiteral("answer"));
    m_message->setWordWrap(true);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_message->setAccessibleName(QStringLiteral("Answer"));
    m_solutions = new QListWidget(this);
    m_solutions->setObjectName(QStringLiteral("solutions"));
    m_solutions->setAccessibleName(QStringLiteral("Solutions"));
    m_take = new QPushButton(QStringLiteral("&Take"), this);
    m_take->setObjectName(QStringLiteral("takeButton"));
    m_take->setAccessibleDescription(QStringLiteral("Puts the chosen solution into its rows"));
    m_close = new QPushButton(QStringLiteral("Close"), this);
    m_close->setObjectName(QStringLiteral("closeButton"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_solve);
    buttons->addStretch();
    buttons->addWidget(m_take);
    buttons->addWidget(m_close);
    for (QWidget *w :
         {static_cast<QWidget *>(m_title), static_cast<QWidget *>(m_equations), m_rowArea})
        layout->addWidget(w);
    layout->addLayout(buttons);
    layout->addWidget(m_message);
    layout->addWidget(m_solutions);
    connect(m_solve, &QPushButton::clicked, this, &SetWindow::solveNow);
    connect(m_take, &QPushButton::clicked, this, &SetWindow::takeSolution);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_solutions, &QListWidget::itemActivated, this, &SetWindow::takeSolution);
}

void SetWindow::clearRows()
{
    for (const Row &r : m_rows)
        for (QWidget *w : {static_cast<QWidget *>(r.caption), static_cast<QWidget *>(r.value),
                           static_cast<QWidget *>(r.mark), static_cast<QWidget *>(r.low),
                           static_cast<QWidget *>(r.high), static_cast<QWidget *>(r.guess)})
            delete w;
    m_rows.clear();
}

void SetWindow::addRow(const solve::SetRow &setRow, int index)
{
    auto *grid = static_cast<QGridLayout *>(m_rowArea->layout());
    Row row;
    row.name = setRow.row.name;
    const QString caption = solve::rowCaption(setRow.row);
    row.caption = new QLabel(caption, m_rowArea);
    row.value = smallBox(m_rowArea, QStringLiteral("value_") + row.name, caption,
                         QStringLiteral("Its value; leave it empty to find it"));
    row.caption->setBuddy(row.value);
    row.mark = new QCheckBox(QStringLiteral("Solve for"), m_rowArea);
    row.mark->setObjectName(QStringLiteral("mark_") + row.name);
    row.mark->setAccessibleName(QStringLiteral("Solve for %1").arg(row.name));
    row.low = smallBox(m_rowArea, QStringLiteral("low_") + row.name,
                       QStringLiteral("%1 from").arg(row.name),
                       QStringLiteral("Look for %1 from this value").arg(row.name));
    row.high = smallBox(m_rowArea, QStringLiteral("high_") + row.name,
                        QStringLiteral("%1 to").arg(row.name),
                        QStringLiteral("Look for %1 up to this value").arg(row.name));
    row.guess = smallBox(
        m_rowArea, QStringLiteral("guess_") + row.name, QStringLiteral("%1 guess").arg(row.name),
        QStringLiteral("The solutions nearest this value of %1 come first").arg(row.name));
    int column = 0;
    for (QWidget *w : {static_cast<QWidget *>(row.caption), static_cast<QWidget *>(row.value),
                       static_cast<QWidget *>(row.mark), static_cast<QWidget *>(row.low),
                       static_cast<QWidget *>(row.high), static_cast<QWidget *>(row.guess)})
        grid->addWidget(w, index, column++);
    // Tab goes row by row: value, mark, then the range and guess.
    if (!m_rows.isEmpty())
        setTabOrder(m_rows.back().guess, row.value);
    setTabOrder(row.value, row.mark);
    setTabOrder(row.mark, row.low);
    setTabOrder(row.low, row.high);
    setTabOrder(row.high, row.guess);
    m_rows.append(row);
}

void SetWindow::showEntries(const QList<solve::EntryText> &entries)
{
    clearRows();
    m_solutions->clear();
    m_solution.reset();
    m_solver.reset();
    QStringList lines;
    for (const solve::EntryText &e : entries)
        lines << (e.title.isEmpty() ? e.equation : e.title + QStringLiteral(": ") + e.equation);
    m_equations->setText(lines.join(u'\n'));
    m_title->setText(QStringLiteral("Solve together: %1 equations").arg(entries.size()));
    showMessage(kHowTo);
    try {
        m_solver = std::make_unique<solve::SetSolver>(entries);
    } catch (const solve::SolveError &e) {
        showMessage(e.message());
        return;
    }
    const QList<solve::SetRow> &rows = m_solver->set().rows();
    for (qsizetype i = 0; i < rows.size(); ++i)
        addRow(rows[i], static_cast<int>(i));
    setTabOrder(m_rows.isEmpty() ? static_cast<QWidget *>(m_equations) : m_rows.back().guess,
                m_solve);
    setTabOrder(m_solve, m_solutions);
    setTabOrder(m_solutions, m_take);
    setTabOrder(m_take, m_close);
    // Conflicts and definitions that do not fit are said before any solve.
    const QStringList conflicts = m_solver->set().conflicts();
    if (!conflicts.isEmpty())
        showMessage(conflicts.join(u' '));
    else if (!m_solver->set().unitsChecked())
        showMessage(m_solver->set().unitsNote());
    if (!m_rows.isEmpty())
        m_rows.front().value->setFocus();
}

void SetWindow::showMessage(const QString &text)
{
    m_message->setText(text);
    m_message->setAccessibleDescription(text);
}

void SetWindow::solveNow()
{
    m_solutions->clear();
    m_solution.reset();
    if (!m_solver)
        return;
    solve::SetRequest request;
    for (const Row &r : m_rows) {
        request.values.insert(r.name, r.value->text());
        if (r.mark->isChecked())
            request.targets << r.name;
        if (!r.low->text().isEmpty() || !r.high->text().isEmpty() || !r.guess->text().isEmpty())
            request.hints.insert(r.name, {r.low->text(), r.high->text(), r.guess->text()});
    }
    try {
        m_solution = std::make_unique<solve::SetSolution>(m_solver->solve(request));
    } catch (const solve::SolveError &e) {
        showMessage(e.message());
        return;
    }
    m_solutions->addItems(m_solution->lines(6));
    m_solutions->setCurrentRow(0);
    const qsizetype count = m_solution->solutions.size();
    QString text =
        count == 1 ? QStringLiteral("1 solution.") : QStringLiteral("%1 solutions.").arg(count);
    if (!m_solution->notes.isEmpty())
        text += u' ' + m_solution->notes.join(u' ');
    showMessage(text);
}

void SetWindow::takeSolution()
{
    const int index = m_solutions->currentRow();
    if (!m_solution || index < 0 || index >= m_solution->solutions.size())
        return;
    const QList<solve::Quantity> &values = m_solution->solutions[index];
    for (qsizetype u = 0; u < m_solution->unknowns.size(); ++u)
        for (Row &r : m_rows)
            if (r.name == m_solution->unknowns[u]) {
                r.value->setText(values[u].text(17));
                r.mark->setChecked(false);
            }
    showMessage(QStringLiteral("Taken: %1.").arg(m_solution->line(index, 6)));
}

void SetWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        focusWidget() != m_solutions) {
        solveNow();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SetWindow::closeEvent(QCloseEvent *event)
{
    // The keyboard goes back to the window it was opened from.
    if (m_opener && m_opener->isVisible())
        m_opener->activateWindow();
    QWidget::closeEvent(event);
}

} // namespace catalogue
