#pragma once

#include "import/answer_file.h"
#include "shell/windows.h"

#include <QLineEdit>

#include <array>

class QLabel;

namespace imports {

// An answer box: a one-line text box the user can type into that also acts on a click (press and
// release of the left button over it).
class AnswerBox : public QLineEdit
{
    Q_OBJECT
public:
    AnswerBox(QWidget *parent, const QString &name);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override; // Enter takes the answer, as a click

private:
    bool m_pressed = false;
};

// Where an import window puts the controls every import window has, in twips.
struct AnswerDesign
{
    int width, height; // the client area
    int labelLeft;
    std::array<int, AnswerCount> labelTops; // "Answer 1" .. "Answer 12"
    int boxLeft;                            // the boxes stand 400 twips apart from 120 down
    int hintLeft, hintTop;                  // "Click on an Answer box ..."
    int cancelLeft, cancelTop;
};

// What the three import windows share: a fixed frame with a caption and a close button, the
// window's answer table, the twelve answer boxes with their labels, the hint, Cancel, and the
// hand-over of a clicked answer to the editor.
class AnswerWindow : public shell::Window
{
    Q_OBJECT
public:
    AnswerWindow(const QString &name, const QString &caption, const AnswerDesign &design,
                 int capacity);

    AnswerBox *answerBox(int k) const { return m_boxes[static_cast<std::size_t>(k - 1)]; }

protected:
    // Builds the controls every import window has; a window calls it after building its own, so
    // that the Tab key reaches its own controls first and then the boxes from the first to the
    // last.
    void buildAnswerControls();

    // Reads the answer file into the table and shows its twelve answers. Raises the read's
    // failure, and then no box changes.
    void readAndShowAnswers(const QString &path);

    QLabel *hint() const { return m_hint; }

    // Closed without an answer taken: the editor the user came from has the keyboard again.
    void closing() override;

private:
    void takeAnswer(int k);

    AnswerDesign m_design;
    AnswerTable m_table;
    std::array<AnswerBox *, AnswerCount> m_boxes{};
    QLabel *m_hint = nullptr;
};

} // namespace imports
