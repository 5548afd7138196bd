#include "shell/message_box.h"

#include <QMessageBox>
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
    box.exec();
    return box.clickedButton() == yesButton;
}

void setMessageSeam(MessageSeam s) { seam() = std::move(s); }

void showMessage(const QString &text)
{
    if (seam()) {
        seam()(text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(MessageTitle), text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText); // messages quote file names and entries: never markup
    box.exec();
}

} // namespace shell
