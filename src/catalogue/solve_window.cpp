#include "catalogue/solve_window.h"

#include "shell/accessibility.h"
#include "shell/chrome.h"
#include "shell/controls.h"
#include "shell/handlers.h"
#include "shell/window_names.h"
#include "solve/solve_error.h"
#include "solve/solver.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QShortcut>

namespace catalogue {

using namespace shell;

namespace {

constexpr int kWidth = 7455;
constexpr int kHeight = 6480;
constexpr int kFirstRowTop = 1200;
constexpr int kRowStep = 360;

struct TextDesign
{
    const char *name;
    const char *text;
    TwipsRect place;
    double points = 8.25;
    int style = Plain;
};
constexpr TextDesign kTexts[] = {
    {"Label1", "Variable", {240, 900, 3120, 255}, 8.25, Underline},
    {"Label2", "Value, with a unit if you like", {3480, 900, 2880, 255}, 8.25, Underline},
    {"Label3", "Solve for", {6360, 900, 960, 255}, 8.25, Underline},
    {"Label4", "From", {240, 4260, 600, 255}},
    {"Label5", "to", {2160, 4260, 360, 255}},
    {"Label6", "Guess", {3840, 4260, 720, 255}},
};

struct BoxDesign
{
    const char *name;
    TwipsRect place;
    const char *accessibleName;
};
constexpr BoxDesign kLow{"low", {840, 4200, 1200, 315}, "From, the lowest value to search"};
constexpr BoxDesign kHigh{"high", {2520, 4200, 1200, 315}, "To, the highest value to search"};
constexpr BoxDesign kGuess{"guess", {4560, 4200, 1200, 315}, "First guess"};

constexpr TwipsRect kTitle{240, 60, 6900, 255};
constexpr TwipsRect kEquation{240, 480, 6975, 375};
constexpr TwipsRect kMessage{240, 4680, 6975, 285};
constexpr TwipsRect kSolutions{240, 5040, 4440, 1200};
constexpr TwipsRect kUnit{4800, 5040, 1440, 315};

constexpr LabelButtonDesign kSolve{"solve",
                                   "Solve",
                                   {6000, 4185, 1215, 345},
                                   LabelLook::Button,
                                   "Solve for the empty or marked value"};
constexpr LabelButtonDesign kTake{"take",
                                  "Take",
                                  {4800, 5520, 1215, 345},
                                  LabelLook::Button,
                                  "Put the chosen solution in its row"};
constexpr LabelButtonDesign kClose{
    "closeme", "Close", {6120, 5895, 1095, 345}, LabelLook::Button, "Close Solve"};

QLineEdit *newValueBox(QWidget *parent, const BoxDesign &d)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(d.name));
    place(box, d.place);
    box->setFont(dialogFont());
    box->setAccessibleName(QString::fromLatin1(d.accessibleName));
    acceptOneLineText(box);
    setVisibleEditBorder(box);
    return box;
}

QString rowCaption(const solve::VariableRow &row)
{
    QString caption = row.name;
    if (!row.meaning.isEmpty())
        caption += QStringLiteral(", ") + row.meaning;
    if (!row.unitText.isEmpty())
        caption += QStringLiteral(" (") + row.unitText + u')';
    return caption;
}

} // namespace

SolveWindow::SolveWindow()
    : Window(QString::fromLatin1(WindowName::Solve), Qt::Tool | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("Solve"));
    setAccessibleRole(this, QAccessible::Dialog);
    setAccessibleName(QStringLiteral("Solve"));
    buildDesign();
    centreOnScreen(this);
}

SolveWindow::~SolveWindow() = default;

SolveWindow *SolveWindow::openWith(const QWidget *from, const QString &name,
                                   const QString &equation, const QString &variables)
{
    const bool fresh = !findWindow(QString::fromLatin1(WindowName::Solve));
    auto *solver = openWindow<SolveWindow>(QString::fromLatin1(WindowName::Solve));
    if (!solver)
        return nullptr;
    solver->showEquation(name, equation, variables);
    if (fresh)
        placeBeside(solver, from);
    return solver;
}

void SolveWindow::buildDesign()
{
    sizeWindow(this, kWidth, kHeight);
    setBackground(this, Palette::LightGrey);
    auto *strip = new TitleStrip(this, true);
    place(strip, {0, 0, kWidth, 375});
    auto *title = new ClickLabel(strip, QStringLiteral("title"), QStringLiteral("Solve"));
    place(title, kTitle);
    title->setFont(designFont(QStringLiteral("Arial"), 9, Bold));
    setTextColour(title, Palette::White);
    title->setCursor(Qt::SizeAllCursor);
    title->setInert();
    m_title = title;

    m_equationLabel = designLabel(this, QStringLiteral("equation"), QString(), kEquation,
                                  designFont(QStringLiteral("Arial"), 11.25, Bold));
    m_equationLabel->setWordWrap(false);
    for (const TextDesign &t : kTexts)
        designLabel(this, QString::fromLatin1(t.name), QString::fromLatin1(t.text), t.place,
                    designFont(QStringLiteral("Arial"), t.points, t.style))
            ->setWordWrap(false);

    for (int i = 0; i < MaxRows; ++i) {
        const int top = kFirstRowTop + kRowStep * i;
        Row row;
        row.name = designLabel(this, QStringLiteral("name%1").arg(i + 1), QString(),
                               {240, top + 15, 3120, 285}, dialogFont());
        row.name->setWordWrap(false);
        row.value = newValueBox(this, {"", {3480, top, 2760, 315}, ""});
        row.value->setObjectName(QStringLiteral("value%1").arg(i + 1));
        row.mark = new QRadioButton(this);
        row.mark->setObjectName(QStringLiteral("mark%1").arg(i + 1));
        place(row.mark, {6600, top + 15, 300, 285});
        connect(row.value, &QLineEdit::returnPressed, this, &SolveWindow::solveNow);
        connect(row.value, &QLineEdit::textEdited, this, &SolveWindow::rememberValues);
        m_rows << row;
    }
    m_low = newValueBox(this, kLow);
    m_high = newValueBox(this, kHigh);
    m_guess = newValueBox(this, kGuess);
    for (QLineEdit *box : {m_low, m_high, m_guess})
        connect(box, &QLineEdit::returnPressed, this, &SolveWindow::solveNow);
    connect(labelButton(this, kSolve), &ClickLabel::clicked, this, &SolveWindow::solveNow);

    m_message = designLabel(this, QStringLiteral("message"), QString(), kMessage, dialogFont());
    m_message->setWordWrap(false);
    setTextColour(m_message, Palette::DarkRed);

    m_solutions = new QListWidget(this);
    m_solutions->setObjectName(QStringLiteral("solutions"));
    m_solutions->setAccessibleName(QStringLiteral("Solutions"));
    place(m_solutions, kSolutions);
    m_solutions->setFont(dialogFont());
    connect(m_solutions, &QListWidget::itemActivated, this, &SolveWindow::takeSolution);

    m_unit = new QComboBox(this);
    m_unit->setObjectName(QStringLiteral("unit"));
    m_unit->setAccessibleName(QStringLiteral("Show in unit"));
    place(m_unit, kUnit);
    m_unit->setFont(dialogFont());
    connect(m_unit, &QComboBox::activated, this, [this](int index) {
        if (!m_solution || index < 0 || index >= m_solution->unitChoices.size())
            return;
        *m_solution = m_solution->inUnit(m_solution->unitChoices.at(index));
        showSolution();
    });
    m_take = labelButton(this, kTake);
    connect(m_take, &ClickLabel::clicked, this, &SolveWindow::takeSolution);
    connect(labelButton(this, kClose), &ClickLabel::clicked, this, &QWidget::close);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);

    auto *outline = new ShapeControl(this, QStringLiteral("Shape1"), ShapeControl::Kind::Rectangle,
                                     Palette::DarkTeal);
    place(outline, {0, 0, kWidth, kHeight});
    outline->lower();
}

void SolveWindow::showEquation(const QString &name, const QString &equation,
                               const QString &variables)
{
    m_name = name;
    m_equation = equation;
    m_variables = variables;
    showFitted(m_title,
               name.isEmpty() ? QStringLiteral("Solve") : QStringLiteral("Solve: ") + name);
    showFitted(m_equationLabel, equation);
    m_solution.reset();
    m_solutions->clear();
    m_unit->clear();
    m_message->clear();
    m_solver.reset();
    try {
        m_solver = std::make_unique<solve::Solver>(equation, variables);
    } catch (const solve::SolveError &e) {
        showMessage(e.message());
    }
    showRows();
    // Definitions whose units do not fit the equation: said before any solve.
    if (m_solver && !m_solver->unitsChecked())
        showMessage(m_solver->unitsNote());
}

void SolveWindow::showRows()
{
    const QList<solve::VariableRow> rows =
        m_solver ? m_solver->rows() : QList<solve::VariableRow>();
    const QHash<QString, QString> typed = m_typed.value(m_equation);
    for (int i = 0; i < MaxRows; ++i) {
        Row &row = m_rows[i];
        const bool used = i < rows.size();
        for (QWidget *w : {static_cast<QWidget *>(row.name), static_cast<QWidget *>(row.value),
                           static_cast<QWidget *>(row.mark)})
            w->setVisible(used);
        if (!used)
            continue;
        const solve::VariableRow &v = rows.at(i);
        showFitted(row.name, rowCaption(v));
        row.value->setText(typed.value(v.name));
        row.value->setProperty("variable", v.name);
        const QString spoken =
            v.meaning.isEmpty() ? v.name : v.name + QStringLiteral(", ") + v.meaning;
        row.value->setAccessibleName(spoken);
        row.mark->setAccessibleName(QStringLiteral("Solve for ") + v.name);
        row.mark->setAutoExclusive(false);
        row.mark->setChecked(false);
        row.mark->setAutoExclusive(true);
    }
    if (rows.size() > MaxRows)
        showMessage(QStringLiteral("The equation has more variables than the window shows (%1).")
                        .arg(MaxRows));
    if (!rows.isEmpty())
        m_rows.first().value->setFocus();
}

QLineEdit *SolveWindow::valueBox(const QString &variable) const
{
    for (const Row &row : m_rows)
        if (row.value->isVisibleTo(this) && row.value->property("variable").toString() == variable)
            return row.value;
    return nullptr;
}

void SolveWindow::rememberValues()
{
    QHash<QString, QString> &typed = m_typed[m_equation];
    for (const Row &row : m_rows)
        if (!row.value->isHidden())
            typed.insert(row.value->property("variable").toString(), row.value->text());
}

QString SolveWindow::target() const
{
    for (const Row &row : m_rows)
        if (!row.mark->isHidden() && row.mark->isChecked())
            return row.value->property("variable").toString();
    return {};
}

void SolveWindow::solveNow()
{
    m_message->clear();
    m_solutions->clear();
    m_unit->clear();
    m_solution.reset();
    if (!m_solver)
        return showEquation(m_name, m_equation, m_variables);
    solve::SolveRequest request;
    for (const Row &row : m_rows)
        if (!row.value->isHidden())
            request.values.insert(row.value->property("variable").toString(), row.value->text());
    request.target = target();
    request.low = m_low->text();
    request.high = m_high->text();
    request.guess = m_guess->text();
    try {
        m_solution = std::make_unique<solve::Solution>(m_solver->solve(request));
    } catch (const solve::SolveError &e) {
        showMessage(e.message());
        return;
    } catch (const std::exception &) {
        showMessage(QStringLiteral("The equation could not be solved."));
        return;
    }
    showSolution();
}

void SolveWindow::showSolution()
{
    m_solutions->clear();
    for (const solve::Quantity &q : m_solution->values) {
        const QString value = q.text();
        m_solutions->addItem(m_solution->variable.isEmpty()
                                 ? QStringLiteral("= ") + value
                                 : m_solution->variable + QStringLiteral(" = ") + value);
    }
    if (m_solutions->count() > 0)
        m_solutions->setCurrentRow(0);
    const QString shownUnit =
        m_solution->values.isEmpty() ? QString() : m_solution->values.first().unit.text;
    m_unit->clear();
    for (const solve::Unit &u : m_solution->unitChoices)
        m_unit->addItem(u.text.isEmpty() ? QStringLiteral("(number)") : u.text);
    for (int i = 0; i < m_solution->unitChoices.size(); ++i)
        if (m_solution->unitChoices.at(i).text == shownUnit)
            m_unit->setCurrentIndex(i);
    // The whole answer as one line of text, for the eye and for a screen reader, with what the
    // user should know beside it (units not checked, a search cut short).
    QString line = m_solution->text();
    if (!m_solution->notes.isEmpty())
        line += QStringLiteral("; ") + m_solution->notes.join(QStringLiteral("; "));
    m_message->setText(line);
    m_message->setAccessibleDescription(line);
    setTextColour(m_message, m_solution->unitsChecked ? Palette::Black : Palette::DarkRed);
}

void SolveWindow::showMessage(const QString &message)
{
    setTextColour(m_message, Palette::DarkRed);
    showFitted(m_message, message);
    m_message->setAccessibleDescription(message);
}

void SolveWindow::takeSolution()
{
    if (!m_solution || m_solution->variable.isEmpty())
        return;
    const int index = m_solutions->currentRow();
    if (index < 0 || index >= m_solution->values.size())
        return;
    if (QLineEdit *box = valueBox(m_solution->variable)) {
        // All its digits, so that the value reads back as the same number.
        box->setText(m_solution->values.at(index).text(17));
        rememberValues();
        box->setFocus();
    }
}

} // namespace catalogue
