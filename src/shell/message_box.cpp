#include "shell/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace shell {

namespace {
MessageSeam &seam()
{
    static MessageSeam s;
    return s;
}
QuestionSeam &questionSeam()
{
    static QuestionSeam s;
    return s;
}
// After a box closes, the keyboard goes back to the window the user was working in (the editor,
// say), not to whichever window the desktop picks.
void giveBackFocus(const QPointer<QWidget> &window)
{
    if (window && window->isVisible()) {
        window->raise();
        window->activateWindow();
    }
}

} // namespace

void setQuestionSeam(QuestionSeam s) { questionSeam() = std::move(s); }

bool askQuestion(const QString &text, const QString &yes, const QString &no)
{
    if (questionSeam())
        return questionSeam()(text);
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(MessageTitle), text);
    box.setTextFormat(Qt::PlainText);
    QPushButton *yesButton = box.addButton(yes, QMessageBox::AcceptRole);
    QPushButton *noButton = box.addButton(no, QMessageBox::RejectRole);
    box.setDefaultButton(noButton);
    box.setEscapeButton(noButton);
    const QPointer<QWidget> workingIn = QApplication::activeWindow();
    box.exec();
    giveBackFocus(workingIn);
    return box.clickedButton() == yesButton;
}

void setMessageSeam(MessageSeam s) { seam() = std::move(s); }

void showMessage(const QString &text)
{
    if (seam()) {
        seam()(text);
        return;
    }
    const QPointer<QWidget> workingIn = QApplication::activeWindow();
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(MessageTitle), text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText); // messages quote file names and entries: never markup
    box.exec();
    giveBackFocus(workingIn);
}

} // namespace shell
