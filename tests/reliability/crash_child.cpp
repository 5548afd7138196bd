// The child of the crash harness: the program's own windows, headless, storing, editing and
// deleting entries for as long as it lives. Before each operation it writes the operation's
// number on its standard output, so the parent knows which operation a kill interrupted.
//
//   vontrel_crash_child <seed> <round>     (the data folder comes from XDG_DATA_HOME)
#include "app/startup.h"
#include "catalogue/main_window.h"
#include "crash_model.h"
#include "shell/controls.h"
#include "shell/handlers.h"
#include "shell/message_box.h"
#include "shell/window_names.h"
#include "shell/windows.h"
#include "support/test_support.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <cstdlib>
#include <string>
#include <unistd.h>

using namespace crashmodel;

namespace {

void say(const std::string &line)
{
    const std::string out = line + "\n";
    // Unbuffered: what was said before the kill must reach the parent.
    if (::write(STDOUT_FILENO, out.data(), out.size()) != static_cast<ssize_t>(out.size()))
        std::_Exit(4);
}

[[noreturn]] void giveUp(const QString &why)
{
    say("failed " + why.toStdString());
    std::_Exit(3);
}

QWidget *window(const char *name)
{
    QWidget *w = shell::findWindow(QString::fromLatin1(name));
    if (!w)
        giveUp(QStringLiteral("no window %1").arg(QString::fromLatin1(name)));
    return w;
}

template <typename W = QWidget> W *control(const char *windowName, const QString &name)
{
    auto *c = window(windowName)->findChild<W *>(name);
    if (!c)
        giveUp(QStringLiteral("no control %1").arg(name));
    return c;
}

void press(const char *windowName, const QString &name)
{
    QWidget *c = control(windowName, name);
    QTest::mouseClick(c, Qt::LeftButton, {}, c->rect().center());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Continue, and again when the first named an equation Solve cannot read: the second stores it
// as typed.
void pressContinue(const QString &name)
{
    press(shell::WindowName::Editor, name);
    if (shell::findWindow(QString::fromLatin1(shell::WindowName::Editor)))
        press(shell::WindowName::Editor, name);
}

void fillEditor(const Op &op)
{
    using shell::WindowName::Editor;
    control<QLineEdit>(Editor, QStringLiteral("Text1"))->setText(op.name);
    control<QLineEdit>(Editor, QStringLiteral("Text2"))->setText(op.equation);
    control<QPlainTextEdit>(Editor, QStringLiteral("Text3"))->setPlainText(op.variables);
    control<QLineEdit>(Editor, QStringLiteral("Text6"))->setText(op.description);
}

void perform(const Op &op)
{
    using namespace shell::WindowName;
    const QString title = QStringLiteral("lbl%1").arg(op.slot);
    switch (op.kind) {
    case Op::Kind::Add:
        press(Main, QStringLiteral("newer"));
        fillEditor(op);
        pressContinue(QStringLiteral("cont1"));
        break;
    case Op::Kind::Edit:
        press(Main, title);
        press(Main, QStringLiteral("Label3"));
        fillEditor(op);
        pressContinue(QStringLiteral("cont2"));
        break;
    case Op::Kind::Delete:
    case Op::Kind::CancelDelete:
        press(Main, title);
        press(Main, QStringLiteral("deleteme"));
        press(DeleteConfirmation,
              op.kind == Op::Kind::Delete ? QStringLiteral("Label1") : QStringLiteral("Label2"));
        break;
    }
    if (shell::findWindow(QString::fromLatin1(Editor)))
        giveUp(QStringLiteral("the editor stayed open"));
}

int titledSlots()
{
    int count = 0;
    auto *main = static_cast<catalogue::Form1 *>(window(shell::WindowName::Main));
    for (int n = 1; n <= 15; ++n)
        if (!main->titleLabel(n)->caption().isEmpty())
            count = n;
    return count;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 3)
        giveUp(QStringLiteral("usage: vontrel_crash_child <seed> <round>"));
    const auto seed = std::strtoull(argv[1], nullptr, 10);
    const int round = std::atoi(argv[2]);

    QApplication::setQuitOnLastWindowClosed(false);
    shell::setMessageSeam([](const QString &text) { giveUp(QStringLiteral("message ") + text); });
    // An entry drawn twice is added twice, as the model has it.
    shell::setQuestionSeam([](const QString &) { return true; });
    shell::setEndSeam([](int code) { giveUp(QStringLiteral("ended %1").arg(code)); });
    shell::setLastWindowSeam([] {});
    app::registerWindows();

    shell::orReportAndEnd([] { shell::openWindow(QString::fromLatin1(shell::WindowName::Main)); });
    int count = titledSlots();
    say("ready");

    std::mt19937_64 rng(seed);
    for (int serial = 0;; ++serial) {
        const Op op = nextOp(rng, count, round, serial);
        say(std::to_string(serial));
        perform(op);
        count += op.kind == Op::Kind::Add ? 1 : op.kind == Op::Kind::Delete ? -1 : 0;
        if (titledSlots() != count)
            giveUp(QStringLiteral("the titles do not match the catalogue"));
    }
}
