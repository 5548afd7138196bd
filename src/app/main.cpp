#include "app/startup.h"
#include "cli/command_line.h"

#include <QApplication>
#include <QCoreApplication>

namespace {

void nameApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("Vontrel"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VONTREL_VERSION));
}

} // namespace

int main(int argc, char *argv[])
{
    // `vontrel solve …` and `vontrel --version` need no display and open no window.
    if (cli::isCommandLine(argc, argv)) {
        QCoreApplication application(argc, argv);
        nameApplication();
        return cli::run(QCoreApplication::arguments().mid(1));
    }

    // Placing and dragging its own windows needs a platform that lets a program do so.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");

    QApplication application(argc, argv);
    nameApplication();
    return app::runProgram(application);
}
