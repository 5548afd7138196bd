#include "shell/message_box.h"

#include <QMessageBox>

namespace shell {

namespace {
MessageSeam &seam()
{
    static MessageSeam s;
    return s;
}
} // namespace

void setMessageSeam(MessageSeam s) { seam() = std::move(s); }

void showMessage(const QString &text)
{
    if (seam()) {
        seam()(text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(MessageTitle), text, QMessageBox::Ok);
    box.exec();
}

} // namespace shell
