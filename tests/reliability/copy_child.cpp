// One of two copies of the program on one data file: the program's own windows, headless, with
// the running-copy guard of its own runtime folder. It loads the catalogue, says "ready", waits
// for "go" on its standard input and then adds entries "<prefix> 1".."<prefix> <count>" through
// the editor, as a user would, while the other copy does the same.
//
//   vontrel_copy_child <prefix> <count>   (folders from XDG_DATA_HOME and XDG_RUNTIME_DIR)
#include "app/startup.h"
#include "shell/message_box.h"
#include "shell/single_instance.h"
#include "shell/window_names.h"
#include "shell/windows.h"
#include "support/test_support.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

QWidget *window(const char *name) { return shell::findWindow(QString::fromLatin1(name)); }

void press(const char *windowName, const char *control)
{
    QWidget *c = window(windowName)->findChild<QWidget *>(QString::fromLatin1(control));
    QTest::mouseClick(c, Qt::LeftButton, {}, c->rect().center());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const QString prefix = QString::fromLocal8Bit(argv[1]);
    const int count = std::atoi(argv[2]);
    shell::SingleInstance guard;
    if (!guard.claim()) {
        std::cout << "guarded out" << std::endl;
        return 3;
    }
    QApplication::setQuitOnLastWindowClosed(false);
    shell::setMessageSeam(
        [](const QString &text) { std::cout << "message " << text.toStdString() << std::endl; });
    app::registerWindows();
    using namespace shell::WindowName;
    shell::openWindow(QString::fromLatin1(Main));
    std::cout << "ready" << std::endl;
    std::string line;
    if (!std::getline(std::cin, line) || line != "go")
        return 4;
    for (int i = 1; i <= count; ++i) {
        press(Main, "newer");
        if (!window(Editor))
            return 5;
        window(Editor)
            ->findChild<QLineEdit *>(QStringLiteral("Text1"))
            ->setText(QStringLiteral("%1 %2").arg(prefix).arg(i));
        press(Editor, "cont1");
        if (window(Editor))
            return 6;
    }
    std::cout << "done" << std::endl;
    return 0;
}
