/*
 * Shows a tool window that solves several equations together, one at a time by name. openWith
 * opens or reuses it, fills it through showEntries and stands it beside the window it came from.
 * showEntries resets the window state and builds a SetSolver. When that succeeds it adds one grid
 * row of six widgets per variable, and fitToRows then sizes the window to them. solveNow gathers
 * every row into a SetRequest and keeps the SetSolution it gets back, listing its solutions.
 * takeSolution then copies the chosen solution back into the rows. m_solver and m_solution are the
 * shared state: showEntries clears both, solveNow does nothing without a solver, and takeSolution
 * needs a solution.
 */
#include "catalogue/set_window.h"

#include "catalogue/opener_place.h"
#include "shell/accessibility.h"
#include "shell/chrome.h"
#include "shell/controls.h"
#include "shell/handlers.h"
#include "shell/window_names.h"
#include "solve/set_solver.h"
#include "solve/solve_error.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace catalogue {

using namespace shell;

namespace {

// The starting message, shown again each time a new set of equations is shown.
const QString kHowTo = QStringLiteral("Give every value but as many as there are equations, "
                                      "then press Enter: the empty or marked ones are found.");

// Sizes are in design units and become pixels through px().
constexpr int kStripHeight = 375;
constexpr int kMargin = 240;
// Narrow enough that on a small screen the window still stands clear of the main window's
// side-bar; a long caption shows its first part, and the whole in its tooltip.
constexpr int kBoxWidth = 840;
// The value box is wider than the range and guess boxes; longer captions are cut to kCaptionWidth
// by showFitted.
constexpr int kValueWidth = 1500;
constexpr int kCaptionWidth = 2100;
// The window's content is never narrower than this, whatever the rows need.
constexpr int kMinimumWidth = 6000;

// Only the width and height of the place are used, through layoutButton; the last text is both
// tooltip and accessible description.
constexpr LabelButtonDesign kSolve{"solveButton",
                                   "Solve",
                                   {0, 0, 1215, 345},
                                   LabelLook::Button,
                                   "Solve for the empty or marked values"};
constexpr LabelButtonDesign kTake{"takeButton",
                                  "Take",
                                  {0, 0, 1215, 345},
                                  LabelLook::Button,
                                  "Put the chosen solution in its rows, with every digit"};
constexpr LabelButtonDesign kClose{
    "closeButton", "Close", {0, 0, 1095, 345}, LabelLook::Button, "Close Solve together"};

// The same help text serves as tooltip and accessible description, and the width is in design
// units.
QLineEdit *valueBox(QWidget *parent, const QString &objectName, const QString &accessible,
                    const QString &help, int width)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(objectName);
    box->setFont(dialogFont());
    box->setFixedWidth(px(width));
    box->setAccessibleName(accessible);
    box->setToolTip(help);
    box->setAccessibleDescription(help);
    acceptOneLineText(box);
    setVisibleEditBorder(box);
    return box;
}

// A label-button that keeps its design size inside a layout.
ClickLabel *layoutButton(QWidget *parent, const LabelButtonDesign &design)
{
    ClickLabel *button = labelButton(parent, design);
    // A fixed size keeps the layout from stretching or squeezing the button away from its design
    // size.
    button->setFixedSize(px(design.place.width), px(design.place.height));
    button->setAccessibleDescription(QString::fromLatin1(design.toolTip));
    return button;
}

} // namespace

SetWindow::SetWindow()
    : Window(QString::fromLatin1(WindowName::SolveSet), Qt::Tool | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("Solve together"));
    setAccessibleRole(this, QAccessible::Dialog);
    setAccessibleName(QStringLiteral("Solve together"));
    buildDesign();
    centreOnScreen(this);
}

SetWindow::~SetWindow() = default;

SetWindow *SetWindow::current()
{
    // Looks the window up by its name, so there is at most one to find, or null.
    return findWindow<SetWindow>(QString::fromLatin1(WindowName::SolveSet));
}

SetWindow *SetWindow::openWith(const QWidget *from, const QList<solve::EntryText> &entries)
{
    // This must be read before openWindow, which would make current() find the window;
    // standBesideOpener is told whether the window is new.
    const bool fresh = !current();
    auto *w = openWindow<SetWindow>(QString::fromLatin1(WindowName::SolveSet));
    // If no window could be opened, nothing is shown and the caller gets null.
    if (!w)
        return nullptr;
    // The entries are shown first, so the window already has its size for these rows when it is
    // placed.
    w->showEntries(entries);
    // Without an opener, the window is neither moved nor given a window to return focus to.
    if (!from)
        return w;
    // The opener's top-level window is kept, so closing can bring it forward again.
    QWidget *opener = from->window();
    w->m_opener = opener;
    standBesideOpener(w, opener, fresh);
    return w;
}

void SetWindow::buildDesign()
{
    setBackground(this, Palette::LightGrey);
    auto *outer = new QVBoxLayout(this);
    // Only the bottom has a margin, so the title strip spans the full width and sits at the top.
    outer->setContentsMargins(0, 0, 0, px(kMargin));
    // Sized to its rows each time it shows a set (showEntries), never by the user.
    outer->setSizeConstraint(QLayout::SetNoConstraint);
    auto *strip = new TitleStrip(this, true);
    strip->setFixedHeight(px(kStripHeight));
    // On the strip and transparent to the mouse, so that the whole strip drags the window.
    m_title = new QLabel(strip);
    m_title->setObjectName(QStringLiteral("title"));
    m_title->setFont(designFont(QStringLiteral("Arial"), 9, Bold));
    m_title->setTextFormat(Qt::PlainText);
    setTextColour(m_title, Palette::White);
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The title is placed by hand on the strip and is not in a layout, so showEntries calls
    // adjustSize on it.
    m_title->move(px(kMargin), px(60));
    outer->addWidget(strip);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(px(kMargin), px(120), px(kMargin), 0);
    outer->addLayout(body);
    m_equations = new QLabel(this);
    m_equations->setObjectName(QStringLiteral("equations"));
    m_equations->setFont(designFont(QStringLiteral("Arial"), 11.25, Bold));
    m_equations->setTextFormat(Qt::PlainText);
    m_equations->setAccessibleName(QStringLiteral("Equations"));
    m_equations->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_equations->setWordWrap(true);
    body->addWidget(m_equations);
    m_rowArea = new QWidget(this);
    m_rowArea->setObjectName(QStringLiteral("rows"));
    auto *grid = new QGridLayout(m_rowArea);
    grid->setContentsMargins(0, px(120), 0, px(120));
    // The columns' headings, as the Solve window heads its rows.
    int column = 0;
    // Row 0 of the grid holds these six headings; each variable's six widgets go in row index + 1
    // under them.
    for (const char *heading : {"Variable", "Value", "Solve for", "From", "to", "Guess"}) {
        QLabel *label = designLabel(m_rowArea, QString(), QString::fromLatin1(heading), {},
                                    designFont(QStringLiteral("Arial"), 8.25, Underline));
        label->setWordWrap(false);
        grid->addWidget(label, 0, column++);
    }
    body->addWidget(m_rowArea);

    m_message = new QLabel(kHowTo, this);
    m_message->setObjectName(QStringLiteral("answer"));
    m_message->setFont(dialogFont());
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_message->setAccessibleName(QStringLiteral("Answer"));
    m_solutions = new QListWidget(this);
    m_solutions->setObjectName(QStringLiteral("solutions"));
    m_solutions->setFont(dialogFont());
    m_solutions->setAccessibleName(QStringLiteral("Solutions"));
    m_solutions->setAccessibleDescription(
        QStringLiteral("Each solution is a set of values; Enter takes one into its rows."));
    m_solutions->setFixedHeight(px(1200));
    // Activating an item, with Enter or a double-click, takes that solution just as the Take
    // button does.
    connect(m_solutions, &QListWidget::itemActivated, this, &SetWindow::takeSolution);
    buildButtons();
    // Solve sits on the left, with the stretch pushing Take and Close to the right.
    auto *commands = new QHBoxLayout;
    commands->addWidget(m_solve);
    commands->addStretch();
    commands->addWidget(m_take);
    commands->addWidget(m_close);
    body->addWidget(m_message);
    body->addWidget(m_solutions);
    body->addLayout(commands);

    // The outline is drawn over everything but lets mouse events through; resizeEvent keeps it
    // covering the whole window and on top.
    m_outline = new ShapeControl(this, QStringLiteral("Shape1"), ShapeControl::Kind::Rectangle,
                                 Palette::DarkTeal);
    m_outline->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SetWindow::buildButtons()
{
    m_solve = layoutButton(this, kSolve);
    m_take = layoutButton(this, kTake);
    m_close = layoutButton(this, kClose);
    connect(m_solve, &ClickLabel::clicked, this, &SetWindow::solveNow);
    connect(m_take, &ClickLabel::clicked, this, &SetWindow::takeSolution);
    connect(m_close, &ClickLabel::clicked, this, &QWidget::close);
    // Escape closes the window; on an open list or menu it closes only that.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, [this] {
        if (!QApplication::activePopupWidget())
            close();
    });
}

void SetWindow::resizeEvent(QResizeEvent *event)
{
    Window::resizeEvent(event);
    // It is raised after each resize, so widgets added since stay beneath it.
    m_outline->setGeometry(rect());
    m_outline->raise();
}

void SetWindow::clearRows()
{
    // Deletes each row's six widgets, which also takes them out of the grid; the heading labels in
    // row 0 stay.
    for (const Row &r : m_rows)
        for (QWidget *w : {static_cast<QWidget *>(r.caption), static_cast<QWidget *>(r.value),
                           static_cast<QWidget *>(r.mark), static_cast<QWidget *>(r.low),
                           static_cast<QWidget *>(r.high), static_cast<QWidget *>(r.guess)})
            delete w;
    m_rows.clear();
}

void SetWindow::addRow(const solve::SetRow &setRow, int index)
{
    // The cast relies on the row area's layout being the QGridLayout made in buildDesign.
    auto *grid = static_cast<QGridLayout *>(m_rowArea->layout());
    Row row;
    row.name = setRow.row.name;
    const QString caption = solve::rowCaption(setRow.row);
    row.caption = new QLabel(m_rowArea);
    row.caption->setFont(dialogFont());
    row.caption->setTextFormat(Qt::PlainText);
    row.caption->setFixedWidth(px(kCaptionWidth));
    showFitted(row.caption, caption);
    // The accessible name carries the meaning when there is one, as in "v, speed", and is the name
    // alone otherwise.
    const QString spoken = setRow.row.meaning.isEmpty()
                               ? row.name
                               : row.name + QStringLiteral(", ") + setRow.row.meaning;
    row.value = valueBox(m_rowArea, QStringLiteral("value_") + row.name, spoken,
                         QStringLiteral("Its value, with a unit if you like; leave it empty to "
                                        "find it"),
                         kValueWidth);
    // The caption becomes the value box's buddy, so a mnemonic in the caption moves focus to the
    // box.
    row.caption->setBuddy(row.value);
    row.mark = new QCheckBox(m_rowArea);
    // Object names carry the row name, so each row's widgets can be told apart by name.
    row.mark->setObjectName(QStringLiteral("mark_") + row.name);
    row.mark->setFont(dialogFont());
    row.mark->setAccessibleName(QStringLiteral("Solve for %1").arg(row.name));
    row.mark->setAccessibleDescription(
        QStringLiteral("Marked, %1 is found even with a value in its box").arg(row.name));
    row.low = valueBox(m_rowArea, QStringLiteral("low_") + row.name,
                       QStringLiteral("%1 from").arg(row.name),
                       QStringLiteral("Look for %1 from this value").arg(row.name), kBoxWidth);
    row.high = valueBox(m_rowArea, QStringLiteral("high_") + row.name,
                        QStringLiteral("%1 to").arg(row.name),
                        QStringLiteral("Look for %1 up to this value").arg(row.name), kBoxWidth);
    row.guess = valueBox(
        m_rowArea, QStringLiteral("guess_") + row.name, QStringLiteral("%1 guess").arg(row.name),
        QStringLiteral("The solutions nearest this value of %1 come first").arg(row.name),
        kBoxWidth);
    int column = 0;
    for (QWidget *w : {static_cast<QWidget *>(row.caption), static_cast<QWidget *>(row.value),
                       static_cast<QWidget *>(row.mark), static_cast<QWidget *>(row.low),
                       static_cast<QWidget *>(row.high), static_cast<QWidget *>(row.guess)}) {
        // Row index + 1, because row 0 holds the headings.
        grid->addWidget(w, index + 1, column++);
        w->show(); // shown at once, not when the window next lays itself out
    }
    m_rows.append(row);
}

void SetWindow::setTabOrderRowByRow()
{
    // Each row's value, its mark, its range and guess; then Solve and what it found.
    QList<QWidget *> order;
    for (const Row &r : m_rows)
        order << r.value << r.mark << r.low << r.high << r.guess;
    order << m_solve << m_solutions << m_take << m_close;
    // Chains each widget after the one before it; with no rows the order is only Solve, solutions,
    // Take, Close.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
}

void SetWindow::showEntries(const QList<solve::EntryText> &entries)
{
    // Everything from the last set is cleared first, so a solver that fails to build leaves no
    // stale rows, solutions or solver behind.
    clearRows();
    m_solutions->clear();
    m_solution.reset();
    m_solver.reset();
    QStringList lines;
    for (const solve::EntryText &e : entries)
        lines << (e.title.isEmpty() ? e.equation : e.title + QStringLiteral(": ") + e.equation);
    m_equations->setText(lines.join(u'\n'));
    m_equations->setAccessibleDescription(lines.join(QStringLiteral("; ")));
    // The count is of entries: three give "Solve together: 3 equations".
    const QString title = QStringLiteral("Solve together: %1 equations").arg(entries.size());
    m_title->setText(title);
    // The label is not in a layout, so it must be sized to its new text here.
    m_title->adjustSize();
    setAccessibleName(title);
    showMessage(kHowTo);
    try {
        m_solver = std::make_unique<solve::SetSolver>(entries);
    } catch (const solve::SolveError &e) {
        showMessage(e.message());
        setTabOrderRowByRow();
        fitToRows();
        return;
    }
    const QList<solve::SetRow> &rows = m_solver->set().rows();
    for (qsizetype i = 0; i < rows.size(); ++i)
        addRow(rows[i], static_cast<int>(i));
    setTabOrderRowByRow();
    fitToRows();
    // Conflicts and definitions that do not fit are said before any solve.
    const QStringList conflicts = m_solver->set().conflicts();
    // Conflicts take the message first; the units note shows only when there are none, and
    // otherwise the how-to text stays.
    if (!conflicts.isEmpty())
        showMessage(conflicts.join(u' '));
    else if (!m_solver->set().unitsChecked())
        showMessage(m_solver->set().unitsNote());
    // Focus goes to the first value box, if there is a row.
    if (!m_rows.isEmpty())
        m_rows.front().value->setFocus();
}

void SetWindow::fitToRows()
{
    // The texts wrap within the rows' width, so that the rows alone set the window's width.
    const int width = std::max(m_rowArea->sizeHint().width(), px(kMinimumWidth));
    for (QWidget *w : {static_cast<QWidget *>(m_equations), static_cast<QWidget *>(m_message),
                       static_cast<QWidget *>(m_solutions)})
        w->setFixedWidth(width);
    // The layout is activated first so its size hint counts the new rows; with SetNoConstraint
    // this resize is the only thing that sizes the window.
    layout()->activate();
    resize(layout()->sizeHint());
}

void SetWindow::showMessage(const QString &text)
{
    m_message->setText(text);
    m_message->setAccessibleDescription(text);
}

void SetWindow::solveNow()
{
    silently([this] {
        m_solutions->clear();
        m_solution.reset();
        // Without a solver only the old list and solution are cleared.
        if (!m_solver)
            return;
        solve::SetRequest request;
        for (const Row &r : m_rows) {
            // Every row's text goes in, empty ones included; marked rows are also named as
            // targets.
            request.values.insert(r.name, r.value->text());
            if (r.mark->isChecked())
                request.targets << r.name;
            // A row gets hints only when at least one of its range or guess boxes has text.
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
        // The first solution is selected, so Take or Enter works without choosing one.
        m_solutions->setCurrentRow(0);
        const qsizetype count = m_solution->solutions.size();
        // One solution gives "1 solution." and three give "3 solutions.", with any notes after.
        QString text =
            count == 1 ? QStringLiteral("1 solution.") : QStringLiteral("%1 solutions.").arg(count);
        if (!m_solution->notes.isEmpty())
            text += u' ' + m_solution->notes.join(u' ');
        showMessage(text);
    });
}

void SetWindow::takeSolution()
{
    silently([this] {
        const int index = m_solutions->currentRow();
        // Nothing is taken without a solution or a selection, since currentRow is -1 when nothing
        // is selected.
        if (!m_solution || index < 0 || index >= m_solution->solutions.size())
            return;
        const QList<solve::Quantity> &values = m_solution->solutions[index];
        // Each unknown's value goes to the row of the same name. Its mark is cleared, so the next
        // solve treats the value as given unless the box is emptied.
        for (qsizetype u = 0; u < m_solution->unknowns.size(); ++u)
            for (Row &r : m_rows)
                if (r.name == m_solution->unknowns[u]) {
                    r.value->setText(values[u].text(17));
                    r.mark->setChecked(false);
                }
        showMessage(QStringLiteral("Taken: %1.").arg(m_solution->line(index, 6)));
    });
}

void SetWindow::keyPressEvent(QKeyEvent *event)
{
    // Enter anywhere but on the solutions (where it takes one) solves.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        focusWidget() != m_solutions) {
        solveNow();
        return;
    }
    Window::keyPressEvent(event);
}

void SetWindow::closing()
{
    // The window's position is kept under its object name.
    keepPlace(objectName(), pos());
    // The keyboard goes back to the window it was opened from.
    if (m_opener && m_opener->isVisible())
        bringForward(m_opener);
}

} // namespace catalogue
