#include "catalogue/delete_confirmation.h"
#include "catalogue/editor.h"
#include "catalogue/main_window.h"
#include "catalogue/window_names.h"
#include "shell/handlers.h"
#include "shell/windows.h"

#include <QApplication>
#include <QFont>
#include <QTimer>

namespace {

// The designs name the fonts they were drawn with; the nearest free faces stand in for them.
void substituteDesignFonts()
{
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial Narrow"), QStringLiteral("Liberation Sans Narrow"));
    QFont::insertSubstitution(QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"));
}

void registerWindows()
{
    using namespace catalogue;
    shell::registerWindow(QString::fromLatin1(WindowName::Main), [] { return new Form1; });
    shell::registerWindow(QString::fromLatin1(WindowName::Editor), [] { return new Form2; });
    shell::registerWindow(QString::fromLatin1(WindowName::DeleteConfirmation), [] { return new Form3; });
}

} // namespace

int main(int argc, char *argv[])
{
    // Placing and dragging its own windows needs a platform that lets a program do so.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vontrel"));
    QApplication::setApplicationVersion(QStringLiteral(VONTREL_VERSION));
    // The program ends when its last window of any kind closes, tool windows included.
    QApplication::setQuitOnLastWindowClosed(false);
    substituteDesignFonts();
    registerWindows();

    QTimer::singleShot(0, &app, [] {
        shell::orReportAndEnd([] { shell::openWindow(QString::fromLatin1(catalogue::WindowName::Main)); });
    });
    return QApplication::exec();
}
