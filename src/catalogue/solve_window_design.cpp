// The Solve window's design: where its controls stand, what they tell a screen reader, and the
// order Tab visits them in.
#include "catalogue/solve_window.h"

#include "catalogue/solve_settings.h"
#include "shell/accessibility.h"
#include "shell/chrome.h"
#include "shell/controls.h"
#include "solve/result_text.h"

#include <QApplication>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QShortcut>
#include <QSpinBox>

namespace catalogue {

using namespace shell;

namespace {

// Size of the whole window. The title strip and the outline rectangle span the same width, and the
// outline spans the same height.
constexpr int kWidth = 7455;
constexpr int kHeight = 8715;
// Rows start below the column captions at 900 and stand 360 apart. With MaxRows of 8, the last
// row's top is 1200 + 360 × 7 = 3720, and its 315-high box ends at 4035, above the search boxes at
// 4200.
constexpr int kFirstRowTop = 1200;
constexpr int kRowStep = 360;

// A fixed caption. Size and style default to 8.25-point plain text, and only the column captions
// and History override the style, with underline.
struct TextDesign
{
    const char *name;
    const char *text;
    TwipsRect place;
    double points = 8.25;
    int style = Plain;
};
// Captions that stay as built. Their object names are how other code finds them: the uncertainty
// view looks up Label8 to stand beside the History caption.
constexpr TextDesign kTexts[] = {
    {"Label1", "Variable", {240, 900, 3120, 255}, 8.25, Underline},
    {"Label2", "Value, with a unit if you like", {3480, 900, 2880, 255}, 8.25, Underline},
    {"Label3", "Solve for", {6360, 900, 960, 255}, 8.25, Underline},
    {"Label4", "From", {240, 4260, 600, 255}},
    {"Label5", "to", {2160, 4260, 360, 255}},
    {"Label6", "Guess", {3840, 4260, 720, 255}},
    {"Label7", "Digits", {4800, 6330, 660, 255}},
    {"Label8", "History", {240, 6735, 1500, 255}, 8.25, Underline},
};

// help may be null, and then the box gets no tooltip and no accessible description.
struct BoxDesign
{
    const char *name;
    TwipsRect place;
    const char *accessibleName;
    const char *help; // tooltip and accessible description
};
constexpr BoxDesign kLow{"low",
                         {840, 4200, 1200, 315},
                         "From, the lowest value to search",
                         "The lowest value to search for the unknown, with a unit if you like. "
                         "Leave it empty to search everywhere."};
constexpr BoxDesign kHigh{"high",
                          {2520, 4200, 1200, 315},
                          "To, the highest value to search",
                          "The highest value to search for the unknown, with a unit if you like. "
                          "Leave it empty to search everywhere."};
constexpr BoxDesign kGuess{"guess",
                           {4560, 4200, 1200, 315},
                           "First guess",
                           "A value near the solution you want: the solutions nearest it come "
                           "first. Leave it empty if you have none."};

constexpr TwipsRect kTitle{240, 60, 6900, 255};
constexpr TwipsRect kEquation{240, 480, 6975, 375};
// The equation solved for the unknown, where a closed form is found: above the answer.
constexpr TwipsRect kFormula{240, 4680, 6975, 285};
constexpr TwipsRect kMessage{240, 4995, 6975, 285};
constexpr TwipsRect kSolutions{240, 5355, 4440, 1200};
constexpr TwipsRect kUnit{4800, 5355, 1440, 315};
constexpr TwipsRect kDigits{5460, 6285, 780, 315};
constexpr TwipsRect kHistory{240, 7035, 6975, 1080};

constexpr LabelButtonDesign kSolve{"solve",
                                   "Solve",
                                   {6000, 4185, 1215, 345},
                                   LabelLook::Button,
                                   "Solve for the empty or marked value"};
constexpr LabelButtonDesign kTake{"take",
                                  "Take",
                                  {4800, 5835, 1215, 345},
                                  LabelLook::Button,
                                  "Put the chosen solution in its row, with every digit"};
constexpr LabelButtonDesign kClose{
    "closeme", "Close", {6120, 8235, 1095, 345}, LabelLook::Button, "Close Solve"};

// Builds a one-line value box from a design. The row boxes pass an empty name and set their own
// object name afterwards.
QLineEdit *newValueBox(QWidget *parent, const BoxDesign &d)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(d.name));
    place(box, d.place);
    box->setFont(dialogFont());
    box->setAccessibleName(QString::fromLatin1(d.accessibleName));
    if (d.help) {
        box->setToolTip(QString::fromLatin1(d.help));
        box->setAccessibleDescription(QString::fromLatin1(d.help));
    }
    acceptOneLineText(box);
    setVisibleEditBorder(box);
    return box;
}

} // namespace

// The steps follow a fixed order. Every widget that setTabOrderRowByRow chains, the formula label
// included, must exist before it runs last. The outline is made after everything else and then
// lowered beneath it.
void SolveWindow::buildDesign()
{
    sizeWindow(this, kWidth, kHeight);
    setBackground(this, Palette::LightGrey);
    auto *strip = new TitleStrip(this, true);
    place(strip, {0, 0, kWidth, 375});
    // On the strip and transparent to the mouse, so that the whole strip drags the window.
    m_title = designLabel(strip, QStringLiteral("title"), QStringLiteral("Solve"), kTitle,
                          designFont(QStringLiteral("Arial"), 9, Bold));
    m_title->setWordWrap(false);
    setTextColour(m_title, Palette::White);
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    strip->setCursor(Qt::SizeAllCursor);

    m_equationLabel = designLabel(this, QStringLiteral("equation"), QString(), kEquation,
                                  designFont(QStringLiteral("Arial"), 11.25, Bold));
    m_equationLabel->setWordWrap(false);
    for (const TextDesign &t : kTexts)
        designLabel(this, QString::fromLatin1(t.name), QString::fromLatin1(t.text), t.place,
                    designFont(QStringLiteral("Arial"), t.points, t.style))
            ->setWordWrap(false);

    buildRows();
    m_low = newValueBox(this, kLow);
    m_high = newValueBox(this, kHigh);
    m_guess = newValueBox(this, kGuess);
    // Enter in any search box solves, just as Enter in a row's value box does.
    for (QLineEdit *box : {m_low, m_high, m_guess})
        connect(box, &QLineEdit::returnPressed, this, &SolveWindow::solveNow);
    m_solve = labelButton(this, kSolve);
    connect(m_solve, &ClickLabel::clicked, this, &SolveWindow::solveNow);

    // The formula is given its place here, so it sits between the search line and the message.
    buildFormula(kFormula);
    m_message = designLabel(this, QStringLiteral("message"), QString(), kMessage, dialogFont());
    m_message->setWordWrap(false);
    // The answer can be selected and copied with the mouse.
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Plain text, so an answer or message containing < or & shows as it reads instead of as
    // markup.
    m_message->setTextFormat(Qt::PlainText);

    buildResults();
    buildHistory();
    m_close = labelButton(this, kClose);
    connect(m_close, &ClickLabel::clicked, this, &QWidget::close);
    // Escape closes Solve; on an open list or menu it closes only that.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, [this] {
        if (!QApplication::activePopupWidget())
            close();
    });

    auto *outline = new ShapeControl(this, QStringLiteral("Shape1"), ShapeControl::Kind::Rectangle,
                                     Palette::DarkTeal);
    place(outline, {0, 0, kWidth, kHeight});
    // Made last, the rectangle would be drawn over every control. lower puts it at the bottom of
    // the stacking order, leaving only its outline visible around them.
    outline->lower();
    setTabOrderRowByRow();
}

void SolveWindow::buildRows()
{
    for (int i = 0; i < MaxRows; ++i) {
        // For example, row i = 2 stands at 1200 + 360 × 2 = 1920. Its name and mark sit 15 lower
        // and its constant label 30 lower, level with the text in the box.
        const int top = kFirstRowTop + kRowStep * i;
        Row row;
        row.name = designLabel(this, QStringLiteral("name%1").arg(i + 1), QString(),
                               {240, top + 15, 3120, 285}, dialogFont());
        row.name->setWordWrap(false);
        // A null help means no tooltip. The empty name is replaced on the next line by value1 to
        // value8.
        row.value = newValueBox(this, {"", {3480, top, 2160, 315}, "", nullptr});
        row.value->setObjectName(QStringLiteral("value%1").arg(i + 1));
        row.constant = designLabel(this, QStringLiteral("constant%1").arg(i + 1),
                                   QStringLiteral("constant"), {5700, top + 30, 840, 255},
                                   designFont(QStringLiteral("Arial"), 8.25, Italic));
        row.constant->setWordWrap(false);
        // Hidden until showConstantMarks finds the box holding the constant its row names.
        row.constant->hide();
        // One mark at most is on; each is a stop of its own for Tab (see focusNextPrevChild).
        row.mark = new QRadioButton(this);
        row.mark->setObjectName(QStringLiteral("mark%1").arg(i + 1));
        place(row.mark, {6600, top + 15, 300, 285});
        connect(row.value, &QLineEdit::returnPressed, this, &SolveWindow::solveNow);
        // textEdited fires only when the user types, so rememberValues keeps typing and not what
        // the window itself puts in a box. textChanged fires for both, so the constant mark
        // follows fills as well.
        connect(row.value, &QLineEdit::textEdited, this, &SolveWindow::rememberValues);
        connect(row.value, &QLineEdit::textChanged, this, &SolveWindow::showConstantMarks);
        m_rows << row;
    }
}

void SolveWindow::buildResults()
{
    m_solutions = new QListWidget(this);
    m_solutions->setObjectName(QStringLiteral("solutions"));
    m_solutions->setAccessibleName(QStringLiteral("Solutions"));
    m_solutions->setAccessibleDescription(
        QStringLiteral("Enter takes a solution into its row; Ctrl+C copies it; the context menu "
                       "copies the number alone or all solutions."));
    place(m_solutions, kSolutions);
    m_solutions->setFont(dialogFont());
    // A right-click goes to showSolutionMenu with the position in the list's own coordinates.
    m_solutions->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_solutions, &QListWidget::itemActivated, this, &SolveWindow::takeSolution);
    connect(m_solutions, &QWidget::customContextMenuRequested, this,
            &SolveWindow::showSolutionMenu);
    auto *copy = new QShortcut(QKeySequence::Copy, m_solutions);
    // The key acts only while the list has the focus, so Ctrl+C in a value box still copies that
    // box's text.
    copy->setContext(Qt::WidgetShortcut);
    connect(copy, &QShortcut::activated, this, [this] { copySolution(Copy::Line); });
    auto *menuKey = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), m_solutions);
    menuKey->setContext(Qt::WidgetShortcut);
    connect(menuKey, &QShortcut::activated, this, [this] {
        // Shift+F10 opens the same menu at the centre of the current line, where a right-click
        // would open it at the mouse.
        showSolutionMenu(m_solutions->visualItemRect(m_solutions->currentItem()).center());
    });

    m_unit = new QComboBox(this);
    m_unit->setObjectName(QStringLiteral("unit"));
    m_unit->setAccessibleName(QStringLiteral("Show in unit"));
    place(m_unit, kUnit);
    m_unit->setFont(dialogFont());
    connect(m_unit, &QComboBox::activated, this, &SolveWindow::chooseUnit);
    m_take = labelButton(this, kTake);
    connect(m_take, &ClickLabel::clicked, this, &SolveWindow::takeSolution);

    m_digits = new QSpinBox(this);
    m_digits->setObjectName(QStringLiteral("digits"));
    // The limits come from the solver's digit range, and the starting value comes from the
    // settings.
    m_digits->setRange(solve::FewestDigits, solve::MostDigits);
    m_digits->setValue(significantDigits());
    m_digits->setAccessibleName(QStringLiteral("Significant digits"));
    const QString digitsHelp =
        QStringLiteral("How many significant digits the solutions show, 3 to 15. Take always "
                       "takes every digit.");
    m_digits->setToolTip(digitsHelp);
    m_digits->setAccessibleDescription(digitsHelp);
    m_digits->setFont(dialogFont());
    place(m_digits, kDigits);
    // Connected after setValue, so setting the starting digits does not run digitsChanged.
    connect(m_digits, &QSpinBox::valueChanged, this, &SolveWindow::digitsChanged);
}

void SolveWindow::buildHistory()
{
    m_history = new QListWidget(this);
    m_history->setObjectName(QStringLiteral("history"));
    m_history->setAccessibleName(QStringLiteral("History"));
    m_history->setAccessibleDescription(
        QStringLiteral("What was solved in this run, the latest first. Enter puts a line's "
                       "values back; Ctrl+C copies the line."));
    place(m_history, kHistory);
    m_history->setFont(dialogFont());
    // Several history lines can be selected together, and copyHistory is reached with Ctrl+C on
    // the list.
    m_history->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_history->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_history, &QListWidget::itemActivated, this, &SolveWindow::putBack);
    connect(m_history, &QWidget::customContextMenuRequested, this, &SolveWindow::showHistoryMenu);
    auto *copy = new QShortcut(QKeySequence::Copy, m_history);
    copy->setContext(Qt::WidgetShortcut);
    connect(copy, &QShortcut::activated, this, &SolveWindow::copyHistory);
    auto *menuKey = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), m_history);
    menuKey->setContext(Qt::WidgetShortcut);
    connect(menuKey, &QShortcut::activated, this, [this] {
        showHistoryMenu(m_history->visualItemRect(m_history->currentItem()).center());
    });
}

void SolveWindow::setTabOrderRowByRow()
{
    // Each row's value and then its mark; then the search, Solve and what it found.
    QList<QWidget *> order;
    for (const Row &row : m_rows)
        order << row.value << row.mark;
    // With MaxRows of 8, the order holds 8 × 2 + 11 = 27 widgets. setTabOrder chains each to the
    // next, and m_tabOrder keeps the list for focusNextPrevChild.
    order << m_low << m_high << m_guess << m_solve << m_formula << m_solutions << m_unit << m_take
          << m_digits << m_history << m_close;
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
    m_tabOrder = order;
}

// Tab and Shift+Tab follow the order above. The toolkit's own passes over every mark but the
// checked one, as it does with a group of radio buttons.
bool SolveWindow::focusNextPrevChild(bool next)
{
    // Finds the entry that holds the focus. isAncestorOf also matches focus inside an entry, such
    // as the edit field within the spin box or the combo box.
    const QWidget *focus = QApplication::focusWidget();
    qsizetype at = -1;
    for (qsizetype i = 0; i < m_tabOrder.size() && at < 0; ++i)
        if (focus && (m_tabOrder.at(i) == focus || m_tabOrder.at(i)->isAncestorOf(focus)))
            at = i;
    // Focus outside the listed widgets keeps the toolkit's own order.
    if (at < 0)
        return Window::focusNextPrevChild(next);
    const qsizetype count = m_tabOrder.size();
    for (qsizetype step = 1; step < count; ++step) {
        // The index wraps both ways. The double modulo undoes C++'s negative remainder: going back
        // from at = 0 gives (−1 % 27 + 27) % 27 = 26, the Close button.
        QWidget *w = m_tabOrder.at(((next ? at + step : at - step) % count + count) % count);
        // The toolkit takes Tab focus from a group's unchecked radio buttons; they still count.
        if (w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    // Even when no other widget can take the focus, the key is consumed and the focus stays where
    // it is.
    return true;
}

} // namespace catalogue
