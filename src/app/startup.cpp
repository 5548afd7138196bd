#include "app/startup.h"

#include "catalogue/delete_confirmation.h"
#include "catalogue/editor.h"
#include "catalogue/library_window.h"
#include "catalogue/main_window.h"
#include "catalogue/set_window.h"
#include "catalogue/solve_window.h"
#include "import/dialog_import_window.h"
#include "import/folder_import_window.h"
#include "shell/about_window.h"
#include "shell/artwork.h"
#include "shell/chrome.h"
#include "shell/focus_frames.h"
#include "shell/handlers.h"
#include "shell/help_window.h"
#include "shell/quick_start.h"
#include "shell/single_instance.h"
#include "shell/window_names.h"
#include "shell/windows.h"

#include <QApplication>
#include <QTimer>

namespace app {

namespace {

} // namespace

void registerWindows()
{
    using namespace shell::WindowName;
    const auto add = [](const char *name, const shell::WindowFactory &factory) {
        shell::registerWindow(QString::fromLatin1(name), factory);
    };
    add(Main, [] { return new catalogue::Form1; });
    add(Editor, [] { return new catalogue::Form2; });
    add(DeleteConfirmation, [] { return new catalogue::Form3; });
    add(Import, [] { return new imports::Form4(imports::BaseEdition); });
    add(ImportVennel, [] { return new imports::Form4(imports::VennelEdition); });
    add(ImportZr, [] { return new imports::Form4zr; });
    add(Help, [] { return new shell::Help1; });
    add(About, [] { return new shell::frmAbout; });
    add(QuickStart, [] { return new shell::Start; });
    add(Solve, [] { return new catalogue::SolveWindow; });
    add(Library, [] { return new catalogue::LibraryWindow; });
    add(SolveSet, [] { return new catalogue::SetWindow; });
}

int runProgram(QApplication &application)
{
    // A second start brings the running copy forward and ends: while a deletion awaits its
    // answer the main window is closed, and the question comes forward instead.
    shell::SingleInstance instance;
    if (!instance.claim())
        return 0;
    QObject::connect(&instance, &shell::SingleInstance::activated, &application, [] {
        using namespace shell::WindowName;
        const char *front =
            shell::findWindow(QString::fromLatin1(DeleteConfirmation)) ? DeleteConfirmation : Main;
        shell::orReportAndEnd([front] { shell::bringToFront(QString::fromLatin1(front)); });
    });

    // The program ends when its last window of any kind closes, tool windows included.
    QApplication::setQuitOnLastWindowClosed(false);
    // The desktop's menu entry and icon belong to the program's windows.
    QGuiApplication::setDesktopFileName(QStringLiteral("vontrel"));
    QApplication::setWindowIcon(shell::Artwork::mainWindowIcon());
    shell::substituteDesignFonts();
    shell::installFocusFrames();
    registerWindows();

    QTimer::singleShot(0, &application, [] { shell::orReportAndEnd([] { openFirstWindows(); }); });
    return QApplication::exec();
}

void openFirstWindows()
{
    auto *main = shell::openWindow<catalogue::Form1>(QString::fromLatin1(shell::WindowName::Main));
    // The quick start is an offer: whatever keeps it from opening leaves the program as it is.
    if (main && main->ranFirstUseSetUp())
        shell::silently([main] { shell::openQuickStartBeside(main); });
}

} // namespace app
