/*
 * The Solve window shows one equation's variables as rows, each with a value box and a radio mark,
 * and finds the one unknown. showEquation builds a Solver from the equation text and fills the
 * rows; what was typed is kept per equation in m_typed. solveNow checks what is given, builds a
 * request from the boxes (the uncertainty view splits off each ± part), and lists every solution
 * in the unit chosen for it in this run. takeSolution writes the chosen value back with every
 * digit, and the copy menus export it in several forms. Each solve leaves a history line that
 * putBack can restore.
 */
#include "catalogue/solve_window.h"

#include "catalogue/opener_place.h"
#include "catalogue/solve_settings.h"
#include "catalogue/uncertainty_view.h"
#include "shell/accessibility.h"
#include "shell/chrome.h"
#include "shell/controls.h"
#include "shell/handlers.h"
#include "shell/window_names.h"
#include "solve/constants.h"
#include "solve/report_text.h"
#include "solve/result_text.h"
#include "solve/solve_error.h"
#include "solve/solver.h"
#include "solve/value_text.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRegularExpression>

#include <QRadioButton>
#include <QSpinBox>
#include <algorithm>

#include <cmath>

namespace catalogue {

using namespace shell;

namespace {

const QString kGiveAllButOne =
    QStringLiteral("Give a value for every variable but one, and leave the one to find empty "
                   "\u2014 or mark it.");
const QString kLeaveOneEmpty = QStringLiteral("Every value is given: empty the box of the one to "
                                              "find, or mark it under \u201cSolve for\u201d.");
// showAnswerLine compares text against this exact string to draw it in black instead of dark red,
// so the wording and that comparison must stay in step.
const QString kHowTo =
    QStringLiteral("Give every value but one, then press Enter: the empty one is found.");

// A message as a sentence: a capital to start and a full stop to end. A message that starts with
// a variable's name ("m: 'abc' is not a number", "t is a time") keeps it as written: "M" would
// name another variable.
QString asSentence(QString text)
{
    text = text.trimmed();
    if (text.isEmpty())
        return text;
    // The first word ends at the first blank or colon. In "m: 'abc' is not a number" it is "m",
    // and the colon marks it as a name, so the text is kept. In "t is a time" the word has one
    // letter and is not the article, so it is kept too. "a value is missing" starts with the
    // article and becomes "A value is missing.", while "a is a length" is read as naming a.
    const qsizetype wordEnd = text.indexOf(QRegularExpression(QStringLiteral("[\\s:]")));
    const QString first = text.left(wordEnd < 0 ? text.size() : wordEnd);
    const bool article = first == QLatin1String("a") && !text.startsWith(QLatin1String("a is "));
    const bool startsWithName =
        (first.size() == 1 && !article) || (wordEnd >= 0 && text[wordEnd] == u':') ||
        std::any_of(first.cbegin(), first.cend(), [](QChar c) { return c.isDigit() || c == u'_'; });
    if (!startsWithName)
        text[0] = text[0].toUpper();
    // A full stop is added only when the text does not already end with a full stop, question mark
    // or exclamation mark.
    if (!text.endsWith(u'.') && !text.endsWith(u'?') && !text.endsWith(u'!'))
        text += u'.';
    return text;
}

} // namespace

SolveWindow::SolveWindow()
    : Window(QString::fromLatin1(WindowName::Solve), Qt::Tool | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("Solve"));
    setAccessibleRole(this, QAccessible::Dialog);
    setAccessibleName(QStringLiteral("Solve"));
    buildDesign();
    m_uncertainty = new UncertaintyView(this, m_solutions);
    // Centring is only the first placement: openWith then moves the window beside its opener.
    centreOnScreen(this);
}

SolveWindow::~SolveWindow() = default;

SolveWindow *SolveWindow::openWith(const QWidget *from, const QString &name,
                                   const QString &equation, const QString &variables)
{
    // fresh is read before openWindow, so it tells standBesideOpener whether a Solve window
    // already existed before this call.
    const bool fresh = !findWindow(QString::fromLatin1(WindowName::Solve));
    auto *solver = openWindow<SolveWindow>(QString::fromLatin1(WindowName::Solve));
    if (!solver)
        return nullptr;
    // The equation is replaced on every call, even on an already open window. Without `from`, the
    // placement is left as it is and no opener is remembered, so closing brings nothing forward.
    solver->showEquation(name, equation, variables);
    if (!from)
        return solver;
    QWidget *opener = from->window();
    solver->m_opener = opener;
    standBesideOpener(solver, opener, fresh);
    return solver;
}

void SolveWindow::closing()
{
    // The position is kept under the window's object name, so a later open in this run can return
    // the window to it.
    keepPlace(objectName(), pos());
    // The keyboard goes back to the window Solve was opened from.
    if (m_opener && m_opener->isVisible())
        bringForward(m_opener);
}

void SolveWindow::showEquation(const QString &name, const QString &equation,
                               const QString &variables)
{
    m_name = name;
    m_equation = equation;
    m_variables = variables;
    showFitted(m_title,
               name.isEmpty() ? QStringLiteral("Solve") : QStringLiteral("Solve: ") + name);
    // The label is set back to plain text because showUnreadable may have left it as rich text
    // with a marked span.
    m_equationLabel->setTextFormat(Qt::PlainText);
    showFitted(m_equationLabel, equation);
    m_equationLabel->setAccessibleDescription(QString());
    // m_solution is cleared before showFormula, so the formula label hides with the old answer.
    m_solution.reset();
    m_solutions->clear();
    m_unit->clear();
    showFormula();
    showAnswerLine(kHowTo, false);
    // The old solver is dropped before the new one is built. If the equation cannot be read,
    // m_solver stays null, showRows shows no rows, and solveNow treats a null solver as a reason
    // to read the equation again.
    m_solver.reset();
    try {
        m_solver = std::make_unique<solve::Solver>(equation, variables);
    } catch (const solve::SolveError &e) {
        showUnreadable(e);
    }
    showRows();
    // Definitions whose units do not fit the equation: said before any solve.
    if (m_solver && !m_solver->unitsChecked())
        showMessage(m_solver->unitsNote());
    emit equationShown();
}

void SolveWindow::showUnreadable(const solve::SolveError &error)
{
    showMessage(error.message());
    // The reader says where in the equation it stopped; other errors mark nothing.
    if (!error.where())
        return;
    // start and length index into m_equation. Each piece is HTML-escaped, so the equation's own <
    // or & is not read as markup once the label is rich text. With a length of 0, such as (7, 0)
    // for "a = b +", a red " ?" is placed at the point where the reader stopped.
    const auto [start, length] = *error.where();
    const QString marked =
        length > 0 ? m_equation.mid(start, length).toHtmlEscaped() : QStringLiteral("&nbsp;?");
    m_equationLabel->setTextFormat(Qt::RichText);
    m_equationLabel->setText(
        m_equation.left(start).toHtmlEscaped() +
        QStringLiteral("<span style=\"color:#800000; text-decoration:underline;\">") + marked +
        QStringLiteral("</span>") + m_equation.mid(start + length).toHtmlEscaped());
    m_equationLabel->setAccessibleDescription(
        length > 0 ? QStringLiteral("Marked: \u201c%1\u201d").arg(m_equation.mid(start, length))
                   : QStringLiteral("Something is missing at the end."));
}

void SolveWindow::showRows()
{
    const QList<solve::VariableRow> rows =
        m_solver ? m_solver->rows() : QList<solve::VariableRow>();
    const QHash<QString, QString> typed = m_typed.value(m_equation);
    // All MaxRows rows are visited. Every row has its constant, tooltip and description reset, so
    // nothing from the last equation lingers. Unused rows are only hidden and keep their old text
    // and "variable" property, which is why every other method skips rows whose box is hidden.
    for (int i = 0; i < MaxRows; ++i) {
        Row &row = m_rows[i];
        const bool used = i < rows.size();
        for (QWidget *w : {static_cast<QWidget *>(row.name), static_cast<QWidget *>(row.value),
                           static_cast<QWidget *>(row.mark)})
            w->setVisible(used);
        row.value->setProperty("constant", QString());
        row.value->setToolTip(QString());
        row.value->setAccessibleDescription(QStringLiteral("Leave it empty to solve for it."));
        if (!used)
            continue;
        const solve::VariableRow &v = rows.at(i);
        showFitted(row.name, solve::rowCaption(v));
        row.value->setProperty("variable", v.name);
        // Text typed earlier for this equation wins; otherwise the row gets its constant or is
        // left empty.
        if (typed.contains(v.name))
            row.value->setText(typed.value(v.name));
        else
            fillConstant(row, v);
        const QString spoken =
            v.meaning.isEmpty() ? v.name : v.name + QStringLiteral(", ") + v.meaning;
        row.value->setAccessibleName(spoken);
        row.mark->setAccessibleName(QStringLiteral("Solve for ") + v.name);
    }
    // Marks are cleared on every showRows call, so a mark never carries over to another equation's
    // rows.
    clearMarks();
    showConstantMarks();
    if (rows.size() > MaxRows)
        showMessage(QStringLiteral("The equation has more variables than Solve shows (%1): "
                                   "give it no more than %1.")
                        .arg(MaxRows));
    if (!rows.isEmpty())
        m_rows.first().value->setFocus();
}

void SolveWindow::fillConstant(Row &row, const solve::VariableRow &variable)
{
    // Clearing comes first, so a row without a constant starts empty. The "constant" property
    // keeps the symbol, so showConstantMarks can tell whether the box still holds it untouched.
    row.value->clear();
    const solve::Constant *c = solve::constantOfRow(variable);
    if (!c)
        return;
    row.value->setText(c->symbol);
    row.value->setProperty("constant", c->symbol);
    const QString about =
        QStringLiteral("The %1, %2%3. Type another value to change it.")
            .arg(c->name, solve::constantValueText(*c),
                 c->exact ? QStringLiteral(" (exact)") : QStringLiteral(" (CODATA 2022)"));
    row.value->setToolTip(about);
    row.value->setAccessibleDescription(QStringLiteral("Holds a constant. ") + about);
}

void SolveWindow::showConstantMarks()
{
    for (const Row &row : m_rows) {
        const QString constant = row.value->property("constant").toString();
        // The mark shows only while the box's trimmed text still equals the symbol; typing any
        // other value hides it.
        row.constant->setVisible(!row.value->isHidden() && !constant.isEmpty() &&
                                 row.value->text().trimmed() == constant);
    }
}

void SolveWindow::clearMarks()
{
    // A checked radio button of a group cannot be unchecked while the group keeps one on.
    for (const Row &row : m_rows) {
        row.mark->setAutoExclusive(false);
        row.mark->setChecked(false);
        row.mark->setAutoExclusive(true);
    }
}

QLineEdit *SolveWindow::valueBox(const QString &variable) const
{
    // isVisibleTo(this) matches rows shown within this window even while the window itself is
    // hidden. Returns nullptr when no shown row has the variable, and takeSolution then writes
    // nothing.
    for (const Row &row : m_rows)
        if (row.value->isVisibleTo(this) && row.value->property("variable").toString() == variable)
            return row.value;
    return nullptr;
}

void SolveWindow::rememberValues()
{
    // Every shown box is stored, empty ones included, overwriting what was kept for this equation.
    QHash<QString, QString> &typed = m_typed[m_equation];
    for (const Row &row : m_rows)
        if (!row.value->isHidden())
            typed.insert(row.value->property("variable").toString(), row.value->text());
}

QString SolveWindow::target() const
{
    // A checked mark wins over empty boxes. Otherwise the target is the single empty box: with a =
    // 2 and both b and c empty, the result is "", as it is when no box is empty.
    for (const Row &row : m_rows)
        if (!row.mark->isHidden() && row.mark->isChecked())
            return row.value->property("variable").toString();
    QString empty;
    for (const Row &row : m_rows)
        if (!row.value->isHidden() && row.value->text().trimmed().isEmpty()) {
            if (!empty.isEmpty())
                return {};
            empty = row.value->property("variable").toString();
        }
    return empty;
}

// The window's own check before the solver's: one value to find, and only one.
bool SolveWindow::checkWhatIsGiven()
{
    // A missing solver, or an equation without an equals sign, passes this check, and the solver
    // itself decides. Once any row is marked, the number of empty boxes no longer matters here.
    if (!m_solver || !m_solver->equation().hasEquals())
        return true;
    bool marked = false;
    int empty = 0;
    for (const Row &row : m_rows) {
        if (row.value->isHidden())
            continue;
        marked = marked || row.mark->isChecked();
        empty += row.value->text().trimmed().isEmpty() ? 1 : 0;
    }
    if (!marked && empty > 1) {
        showMessage(kGiveAllButOne);
        return false;
    }
    if (!marked && empty == 0) {
        showMessage(kLeaveOneEmpty);
        return false;
    }
    return true;
}

QString SolveWindow::workedText(const QString &variable, const QString &typed) const
{
    // When several rows share the name, the unit comes from the last one. For an unknown or empty
    // variable the unit stays unset, and the text is worked without one.
    std::optional<solve::Unit> unit;
    if (m_solver)
        for (const solve::VariableRow &r : m_solver->rows())
            if (r.name == variable)
                unit = r.unit;
    return solve::workedValueText(typed, solve::Units::shared(), unit);
}

solve::SolveRequest SolveWindow::currentRequest() const
{
    solve::SolveRequest request;
    // Every shown box goes into the request, empty ones included. take records the box's
    // uncertainty in the view as it strips it, which is why solveNow clears the view first.
    for (const Row &row : m_rows)
        if (!row.value->isHidden()) {
            const QString variable = row.value->property("variable").toString();
            // "2.00 ± 0.02 mol": the value goes to the solver, its uncertainty is kept apart.
            request.values.insert(
                variable, workedText(variable, m_uncertainty->take(variable, row.value->text())));
        }
    request.target = target();
    // From, to and Guess are values of the one to find.
    request.low = workedText(request.target, m_low->text());
    request.high = workedText(request.target, m_high->text());
    request.guess = workedText(request.target, m_guess->text());
    return request;
}

void SolveWindow::solveNow()
{
    // The old answers, unit list and formula are cleared before anything can fail, so a failed
    // solve never leaves the last results on show. With no solver, showEquation reads the equation
    // again and shows its error.
    m_solutions->clear();
    m_unit->clear();
    m_solution.reset();
    showFormula();
    if (!m_solver)
        return showEquation(m_name, m_equation, m_variables);
    if (!checkWhatIsGiven())
        return;
    m_given.clear();
    m_uncertainty->clear(); // the request takes each box's uncertainty anew
    const solve::SolveRequest request = currentRequest();
    // m_given keeps the raw text as it was at this solve; the report and the history use it rather
    // than what the boxes hold later.
    for (const Row &row : m_rows)
        if (!row.value->isHidden())
            m_given.insert(row.value->property("variable").toString(), row.value->text());
    try {
        m_solution = std::make_unique<solve::Solution>(m_solver->solve(request));
        // carry is inside the try, so a SolveError it throws counts as a failed solve too.
        m_uncertainty->carry(*m_solver, *m_solution);
    } catch (const solve::SolveError &e) {
        m_solution.reset();
        showMessage(e.message());
        // Every solve that gets past checkWhatIsGiven adds exactly one history line, whether it
        // fails, finds nothing or succeeds.
        addToHistory();
        return;
    } catch (const std::exception &) {
        showMessage(QStringLiteral("Solve could not finish with this equation: try a range or a "
                                   "first guess."));
        addToHistory();
        return;
    }
    if (m_solution->values.isEmpty()) {
        // A solution with no values is dropped, so Take and the copy actions do nothing
        // afterwards.
        m_solution.reset();
        showMessage(QStringLiteral("No real solution was found: check the values, or give a "
                                   "range or a first guess."));
    } else {
        showSolution();
        // showFormula runs after showSolution and reads the solution just kept.
        showFormula();
    }
    addToHistory();
}

QString SolveWindow::chosenUnitKey() const
{
    // The key is the equation text, a newline and the variable, so the same name in two equations
    // keeps two separate unit choices.
    return m_solution ? m_equation + u'\n' + m_solution->variable : QString();
}

// The unit the user chose for this variable in this run, while it is of the result's kind.
static QHash<QString, QString> &chosenUnits()
{
    // A function-level static lasts for the rest of the run and is shared by every Solve window.
    static QHash<QString, QString> chosen;
    return chosen;
}

QString SolveWindow::shownText(int index, solve::Unit *shown) const
{
    const solve::Quantity &q = m_solution->values.at(index);
    const solve::Units &units = solve::Units::shared();
    const int digits = m_digits->value();
    const QString chosen = chosenUnits().value(chosenUnitKey());
    // A null string means no unit was picked. Otherwise a choice in unitChoices whose text matches
    // is used, and an empty choice matches the unit-less "(number)" entry.
    if (!chosen.isNull())
        for (const solve::Unit &u : m_solution->unitChoices)
            if (u.text == chosen || (chosen.isEmpty() && u.text.isEmpty())) {
                if (shown)
                    *shown = u;
                const QString number = solve::readableNumber(u.fromSi(q.si), digits);
                return u.text.isEmpty() ? number : number + u' ' + u.text;
            }
    // The unit table is tried only when the dimensions match, so a unit picked for one kind of
    // quantity is never applied to a result of another kind. Failing both, readableQuantity picks
    // the unit.
    if (const auto u = units.knownUnit(chosen);
        u && !chosen.isEmpty() && u->dimension == q.unit.dimension) {
        if (shown)
            *shown = *u;
        return solve::readableNumber(u->fromSi(q.si), digits) + u' ' + u->text;
    }
    return solve::readableQuantity(q.si, q.unit, digits, units, shown);
}

// A solution's value as the list shows it: with its uncertainty where the values carry one.
QString SolveWindow::resultText(int index, solve::Unit *shown) const
{
    solve::Unit unit;
    const QString text = shownText(index, &unit);
    if (shown)
        *shown = unit;
    // The uncertainty view adds its part to the text in the same unit and with the same digits.
    return m_uncertainty->shown(index, text, unit, m_digits->value());
}

// The solve as the window shows it, for a report: the values as the last solve read them.
QString SolveWindow::solveReport() const
{
    // Only values that were given are listed: rows whose text at solve time was empty are skipped,
    // and so is the solved variable itself.
    solve::SolveReport report{m_name, m_equation, {}, m_solution->variable, {}};
    for (const Row &row : m_rows) {
        const QString variable = row.value->property("variable").toString();
        const QString typed = m_given.value(variable).trimmed();
        if (row.value->isHidden() || typed.isEmpty() || variable == m_solution->variable)
            continue;
        QString unitText;
        for (const solve::VariableRow &r : m_solver->rows())
            if (r.name == variable)
                unitText = r.unitText;
        report.given.append({variable, solve::givenWithUnit(typed, unitText)});
    }
    for (int i = 0; i < m_solution->values.size(); ++i)
        report.results << resultText(i);
    return solve::markdownSolve(report);
}

void SolveWindow::showSolution()
{
    m_solutions->clear();
    QStringList lines;
    solve::Unit firstShown;
    for (int i = 0; i < m_solution->values.size(); ++i) {
        solve::Unit shown;
        const QString value = resultText(i, &shown);
        if (i == 0)
            firstShown = shown;
        // With a named variable a line reads "x = 2 m"; without one it reads "= 2 m".
        lines << (m_solution->variable.isEmpty()
                      ? QStringLiteral("= ") + value
                      : m_solution->variable + QStringLiteral(" = ") + value);
    }
    m_solutions->addItems(lines);
    if (m_solutions->count() > 0)
        m_solutions->setCurrentRow(0);

    m_unit->clear();
    if (!m_solution->values.isEmpty()) {
        const solve::Unit &base = m_solution->values.first().unit;
        // A result counts as an angle when its unit is one, or when the solved variable's meaning
        // mentions "angle".
        bool angle = solve::isAngleUnit(base);
        for (const solve::VariableRow &r : m_solver->rows())
            if (r.name == m_solution->variable)
                angle = angle || r.meaning.contains(QStringLiteral("angle"), Qt::CaseInsensitive);
        QList<solve::Unit> offered =
            solve::unitsToOffer(base, m_solution->unitChoices, angle, solve::Units::shared());
        // If the unit the first value is shown in is not offered, it is put first, so the unit
        // list can always show the current unit.
        if (!std::any_of(offered.cbegin(), offered.cend(),
                         [&](const solve::Unit &u) { return u.text == firstShown.text; }))
            offered.prepend(firstShown);
        // unitChoices is replaced by the offered list, so combo index i and unitChoices index i
        // name the same unit; chooseUnit relies on this.
        m_solution->unitChoices = offered;
        for (const solve::Unit &u : offered)
            m_unit->addItem(u.text.isEmpty() ? QStringLiteral("(number)") : u.text);
        for (int i = 0; i < offered.size(); ++i)
            if (offered.at(i).text == firstShown.text)
                m_unit->setCurrentIndex(i);
    }
    // The whole answer as one line of text, for the eye and for a screen reader, with what the
    // user should know beside it (units not checked, a search cut short).
    QString answer = lines.join(QStringLiteral(" or "));
    if (m_solution->moreValues)
        answer += QStringLiteral(", and more: give a range to see others");
    if (!m_solution->notes.isEmpty())
        answer += QStringLiteral("; ") + m_solution->notes.join(QStringLiteral("; "));
    showAnswerLine(answer, true);
    // Unchecked units turn the answer dark red after showAnswerLine has drawn it black.
    if (!m_solution->unitsChecked)
        setTextColour(m_message, Palette::DarkRed);
}

void SolveWindow::chooseUnit(int index)
{
    if (!m_solution || index < 0 || index >= m_solution->unitChoices.size())
        return;
    // The choice is kept by its text for this equation and variable. showSolution resets the
    // selection to the first row, so the current row is restored afterwards.
    chosenUnits().insert(chosenUnitKey(), m_solution->unitChoices.at(index).text);
    const int current = m_solutions->currentRow();
    showSolution();
    m_solutions->setCurrentRow(current);
}

void SolveWindow::digitsChanged(int digits)
{
    // The digits are written to the settings file at once and the results are redrawn, keeping the
    // selected row.
    keepSignificantDigits(digits);
    if (m_solution) {
        const int current = m_solutions->currentRow();
        showSolution();
        m_solutions->setCurrentRow(current);
    }
}

void SolveWindow::showMessage(const QString &message)
{
    showAnswerLine(asSentence(message), false);
}

void SolveWindow::showAnswerLine(const QString &text, bool answer)
{
    // Only answers and the how-to line are black; every other message is dark red.
    setTextColour(m_message, answer || text == kHowTo ? Palette::Black : Palette::DarkRed);
    showFitted(m_message, text);
    // Name and description change together: never the last answer's words beside a new one.
    m_message->setAccessibleName(answer ? QStringLiteral("Answer") : QStringLiteral("Message"));
    m_message->setAccessibleDescription(text);
}

void SolveWindow::takeSolution()
{
    if (!m_solution || m_solution->variable.isEmpty())
        return;
    const int index = m_solutions->currentRow();
    if (index < 0 || index >= m_solution->values.size())
        return;
    if (QLineEdit *box = valueBox(m_solution->variable)) {
        // Every digit, in the unit shown, so that the value reads back as the same number.
        solve::Unit shown;
        // shownText is called only for the unit the value is shown in. Seventeen significant
        // digits let the double read back exactly, for example 0.1 as "0.10000000000000001".
        // Replacing "e+" turns "1.5e+20" into "1.5e20".
        shownText(index, &shown);
        const double value = shown.fromSi(m_solution->values.at(index).si);
        QString number = QString::number(value, 'g', 17);
        number.replace(QStringLiteral("e+"), QStringLiteral("e"));
        box->setText(shown.text.isEmpty() ? number : number + u' ' + shown.text);
        // Remembering the values keeps the taken value when this equation is shown again.
        rememberValues();
        box->setFocus();
    }
}

void SolveWindow::copySolution(Copy what)
{
    if (!m_solution || m_solutions->count() == 0)
        return;
    // With no current row, the first solution is used.
    const int index = std::max(0, m_solutions->currentRow());
    QString text;
    switch (what) {
    case Copy::Line:
        text = m_solutions->item(index)->text();
        break;
    case Copy::Number: {
        // The number as shown, written as other programs read numbers.
        solve::Unit shown;
        shownText(index, &shown);
        const double value = shown.fromSi(m_solution->values.at(index).si);
        // Unlike Take, the number is written with the window's digits and without its unit.
        text = QString::number(value, 'g', m_digits->value());
        text.replace(QStringLiteral("e+"), QStringLiteral("e"));
        break;
    }
    case Copy::All:
        for (int i = 0; i < m_solutions->count(); ++i)
            text += m_solutions->item(i)->text() + u'\n';
        break;
    case Copy::Markdown:
        text = solve::markdownResult(m_solution->variable, resultText(index));
        break;
    case Copy::Latex: {
        // With its uncertainty where it carries one.
        solve::Unit shown;
        shownText(index, &shown);
        // The uncertainty view's siunitx form is used when it has one; otherwise the plain value
        // is written in the shown unit.
        text = m_uncertainty->siunitx(index).value_or(solve::siunitxQuantity(
            shown.fromSi(m_solution->values.at(index).si), m_digits->value(), shown.text));
        break;
    }
    case Copy::Report:
        text = solveReport();
        break;
    }
    QGuiApplication::clipboard()->setText(text);
}

void SolveWindow::showSolutionMenu(const QPoint &where)
{
    if (!m_solution || m_solutions->count() == 0)
        return;
    // A right click first selects the item under the pointer, so the actions apply to it.
    if (QListWidgetItem *item = m_solutions->itemAt(where))
        m_solutions->setCurrentItem(item);
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("solutionMenu"));
    const QString line =
        m_solutions->currentItem() ? m_solutions->currentItem()->text() : QString();
    menu.addAction(QStringLiteral("Copy \u201c%1\u201d").arg(line), this,
                   [this] { copySolution(Copy::Line); })
        ->setShortcut(QKeySequence::Copy);
    menu.addAction(QStringLiteral("Copy the number"), this, [this] { copySolution(Copy::Number); });
    menu.addAction(QStringLiteral("Copy all solutions"), this, [this] { copySolution(Copy::All); });
    menu.addSeparator();
    menu.addAction(QStringLiteral("Copy as Markdown"), this,
                   [this] { copySolution(Copy::Markdown); });
    menu.addAction(QStringLiteral("Copy as LaTeX (siunitx)"), this,
                   [this] { copySolution(Copy::Latex); });
    menu.addAction(QStringLiteral("Copy the whole solve as Markdown"), this,
                   [this] { copySolution(Copy::Report); });
    // The uncertainty view adds its own copy actions for the current row.
    m_uncertainty->addCopyActions(menu, m_solutions->currentRow());
    menu.exec(m_solutions->viewport()->mapToGlobal(where));
}

void SolveWindow::addToHistory()
{
    QStringList given;
    for (const Row &row : m_rows)
        if (!row.value->isHidden() && !row.value->text().trimmed().isEmpty() &&
            !row.mark->isChecked())
            given << row.value->property("variable").toString() + QStringLiteral(" = ") +
                         row.value->text().trimmed();
    // The result is the message's accessible description, which showAnswerLine keeps equal to the
    // text shown, whether answer or error.
    const QString result = m_solution ? m_solutions->count() == 0
                                            ? QStringLiteral("no solution")
                                            : m_message->accessibleDescription()
                                      : m_message->accessibleDescription();
    QString line = m_name.isEmpty() ? m_equation : m_name;
    line += QStringLiteral(": ") + given.join(QStringLiteral(", ")) + QStringLiteral(" \u2192 ") +
            result;
    auto *item = new QListWidgetItem(line);
    QVariantHash values;
    for (auto it = m_given.cbegin(); it != m_given.cend(); ++it)
        values.insert(it.key(), it.value());
    // The item carries the name, equation, variables, values given and target, so putBack can
    // restore the solve even after the window has moved on to another equation.
    item->setData(Qt::UserRole, QVariantMap{{QStringLiteral("name"), m_name},
                                            {QStringLiteral("equation"), m_equation},
                                            {QStringLiteral("variables"), m_variables},
                                            {QStringLiteral("values"), values},
                                            {QStringLiteral("target"), target()}});
    item->setToolTip(line);
    // The newest line goes on top and becomes current.
    m_history->insertItem(0, item);
    m_history->setCurrentRow(0);
}

void SolveWindow::putBack(QListWidgetItem *item)
{
    if (!item)
        return;
    const QVariantMap entry = item->data(Qt::UserRole).toMap();
    const QString equation = entry.value(QStringLiteral("equation")).toString();
    // The equation is shown again when it differs from the current one or could not be read, which
    // also resets the rows and marks.
    if (equation != m_equation || !m_solver)
        showEquation(entry.value(QStringLiteral("name")).toString(), equation,
                     entry.value(QStringLiteral("variables")).toString());
    const QVariantHash values = entry.value(QStringLiteral("values")).toHash();
    const QString marked = entry.value(QStringLiteral("target")).toString();
    for (Row &row : m_rows) {
        if (row.value->isHidden())
            continue;
        const QString variable = row.value->property("variable").toString();
        // A shown box whose variable has no stored value is emptied.
        row.value->setText(values.value(variable).toString());
    }
    clearMarks();
    // A row that was marked while it held a value is marked again.
    for (Row &row : m_rows)
        if (!row.value->isHidden() && row.value->property("variable").toString() == marked &&
            !row.value->text().trimmed().isEmpty())
            row.mark->setChecked(true);
    // The restored values become what is kept for this equation.
    rememberValues();
    if (!m_rows.isEmpty())
        m_rows.first().value->setFocus();
}

void SolveWindow::copyHistory()
{
    QStringList lines;
    for (int i = 0; i < m_history->count(); ++i)
        if (m_history->item(i)->isSelected())
            lines << m_history->item(i)->text();
    // When nothing is selected, the current line is copied instead; with an empty history nothing
    // is copied.
    if (lines.isEmpty() && m_history->currentItem())
        lines << m_history->currentItem()->text();
    if (!lines.isEmpty())
        QGuiApplication::clipboard()->setText(lines.join(u'\n') + u'\n');
}

void SolveWindow::showHistoryMenu(const QPoint &where)
{
    // An empty history opens no menu.
    if (m_history->count() == 0)
        return;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("historyMenu"));
    menu.addAction(QStringLiteral("Put the values back"), this,
                   [this] { putBack(m_history->currentItem()); });
    menu.addAction(QStringLiteral("Copy"), this, &SolveWindow::copyHistory)
        ->setShortcut(QKeySequence::Copy);
    menu.exec(m_history->viewport()->mapToGlobal(where));
}

} // namespace catalogue
