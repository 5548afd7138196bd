/*
 * Shows the twelve answers of an Elvane answer file and sends the one chosen to the editor window.
 * The constructor sets up the frame and the answer table. buildAnswerControls creates the boxes,
 * and it must run before readAndShowAnswers, which writes into them. readAndShowAnswers reads the
 * file into the table, empties stale records and fills the boxes. A click or Enter on a box emits
 * clicked, and takeAnswer hands that box's text to the editor through EquationSink and closes this
 * window.
 */
#include "import/answer_window.h"

#include "shell/chrome.h"
#include "shell/controls.h"
#include "shell/equation_sink.h"
#include "shell/handlers.h"
#include "shell/window_names.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMouseEvent>
#include <QShortcut>

namespace imports {

using namespace shell;

namespace {

constexpr int kLabelWidth = 975, kLabelHeight = 375;
// Box k's top is 120 + 400 * (k - 1), so box 12 lies at 4520.
constexpr int kBoxTop = 120, kBoxStep = 400, kBoxWidth = 3615, kBoxHeight = 375;
constexpr int kHintWidth = 2655, kHintHeight = 615;
constexpr int kCancelWidth = 1095, kCancelHeight = 345;

const QString kFont = QStringLiteral("Arial");

// A fixed frame that cannot be resized, with a caption, a close button and a taskbar button, but
// no minimise or maximise button.
constexpr Qt::WindowFlags kFrame = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

} // namespace

AnswerBox::AnswerBox(QWidget *parent, const QString &name) : QLineEdit(parent)
{
    setObjectName(name);
}

void AnswerBox::mousePressEvent(QMouseEvent *event)
{
    // The press is remembered only for the left button. A release counts as a click only after
    // such a press and only inside the box, so dragging out of the box cancels it.
    m_pressed = event->button() == Qt::LeftButton;
    QLineEdit::mousePressEvent(event);
}

void AnswerBox::mouseReleaseEvent(QMouseEvent *event)
{
    // The base handler runs first so that the line edit finishes its own release handling before
    // the signal.
    QLineEdit::mouseReleaseEvent(event);
    const bool click = m_pressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        emit clicked(); // last: the window may close on it
}

void AnswerBox::keyPressEvent(QKeyEvent *event)
{
    // Return and Enter are accepted and not passed on, so they act as a click on this box instead
    // of reaching the line edit.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        emit clicked(); // last: the window may close on it
        return;
    }
    QLineEdit::keyPressEvent(event);
}

AnswerWindow::AnswerWindow(const QString &name, const QString &caption, const AnswerDesign &design,
                           int capacity)
    : Window(name, kFrame), m_design(design), m_table(capacity)
{
    setWindowTitle(caption);
    sizeWindow(this, design.width, design.height);
    setBackground(this, Palette::LightGrey);
    centreOnScreen(this);
}

void AnswerWindow::buildAnswerControls()
{
    const AnswerDesign &design = m_design;
    m_hint =
        new QLabel(QStringLiteral("Click on an Answer box to choose your Elvane equation"), this);
    m_hint->setObjectName(QStringLiteral("Label3"));
    place(m_hint, {design.hintLeft, design.hintTop, kHintWidth, kHintHeight});
    styleFrameLabel(m_hint);
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setWordWrap(true);
    m_hint->setFont(designFont(kFont, 9.75));
    setTextColour(m_hint, Palette::systemWindowText());

    auto *cancel =
        labelButton(this, {"cancelout",
                           "Cancel",
                           {design.cancelLeft, design.cancelTop, kCancelWidth, kCancelHeight},
                           LabelLook::Button,
                           "Cancel action"});
    // Both Cancel and Escape close the window.
    connect(cancel, &ClickLabel::clicked, this, &QWidget::close);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);

    for (int i = 0; i < AnswerCount; ++i) {
        // One control array: twelve labels named Label1, told apart by their index.
        auto *label = new QLabel(QStringLiteral("Answer %1").arg(i + 1), this);
        // The twelve labels share this name and differ only in the "index" property, 0 to 11,
        // while the boxes are named Text1 to Text12.
        label->setObjectName(QStringLiteral("Label1"));
        label->setProperty("index", i);
        place(label, {design.labelLeft, design.labelTops[static_cast<std::size_t>(i)], kLabelWidth,
                      kLabelHeight});
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setFont(designFont(kFont, 8.25));
    }

    for (int k = 1; k <= AnswerCount; ++k) {
        auto *box = new AnswerBox(this, QStringLiteral("Text%1").arg(k));
        place(box, {design.boxLeft, kBoxTop + kBoxStep * (k - 1), kBoxWidth, kBoxHeight});
        box->setFont(designFont(kFont, 8.25));
        setBackground(box, Palette::White);
        setVisibleEditBorder(box);
        // k is captured by value, so each box reports its own answer number.
        connect(box, &AnswerBox::clicked, this, [this, k] { takeAnswer(k); });
        box->setAccessibleName(QStringLiteral("Answer %1").arg(k));
        m_boxes[static_cast<std::size_t>(k - 1)] = box;
    }
    // Tabbing from the twelfth box reaches Cancel.
    setTabOrder(m_boxes.back(), cancel); // after the twelfth answer
}

void AnswerWindow::readAndShowAnswers(const QString &path)
{
    // If reading throws base::Error, the exception leaves this method before the clearing and the
    // boxes, so they keep their earlier text.
    const qint64 count = ReadAnswerFile(path, m_table);
    // A box whose answer this file lacks is empty rather than showing another file's answer.
    m_table.clearAbove(count);
    for (int k = 1; k <= AnswerCount; ++k)
        answerBox(k)->setText(AnswerText(m_table, k));
}

void AnswerWindow::closing()
{
    // findWindow only looks up an open editor and never opens one.
    if (Window *editor = findWindow(QString::fromLatin1(shell::WindowName::Editor)))
        bringForward(editor);
}

void AnswerWindow::takeAnswer(int k)
{
    silently([&] {
        const QString answer = answerBox(k)->text();
        // A closed editor opens fresh, in add mode; an open one keeps everything but its equation.
        Window *editor = openWindow(QString::fromLatin1(shell::WindowName::Editor));
        // If the window is not an EquationSink, nothing is set and this window stays open.
        auto *sink = dynamic_cast<EquationSink *>(editor);
        if (!sink)
            return;
        sink->setEquationText(answer);
        close();
    });
}

} // namespace imports
