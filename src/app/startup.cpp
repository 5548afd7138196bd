#include "app/startup.h"

#include "catalogue/main_window.h"
#include "catalogue/window_names.h"
#include "shell/handlers.h"
#include "shell/quick_start.h"
#include "shell/windows.h"

namespace app {

void openFirstWindows()
{
    auto *main =
        shell::openWindow<catalogue::Form1>(QString::fromLatin1(catalogue::WindowName::Main));
    // The quick start is an offer: whatever keeps it from opening leaves the program as it is.
    if (main && main->ranFirstUseSetUp())
        shell::silently([main] { shell::openQuickStartBeside(main); });
}

} // namespace app
