#include "app/startup.h"
#include "cli/command_line.h"
#include "exchange/formats.h"
#include "exchange/pdf_format.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>

namespace {

void nameApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("Vontrel"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VONTREL_VERSION));
}

} // namespace

int main(int argc, char *argv[])
{
    // A PDF export draws its pages with the display libraries, on no screen of its own.
    if (cli::drawsPdf(argc, argv)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication application(argc, argv);
        nameApplication();
        exchange::setPdfWriter(&exchange::writePdf);
        return cli::run(QCoreApplication::arguments().mid(1));
    }
    // `vontrel solve …`, export, import and `vontrel --version` need no display and open no
    // window.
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
