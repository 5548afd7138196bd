#include "app/startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Placing and dragging its own windows needs a platform that lets a program do so.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vontrel"));
    QApplication::setApplicationVersion(QStringLiteral(VONTREL_VERSION));
    return app::runProgram(application);
}
