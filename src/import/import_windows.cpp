/*
 * Registers a factory for each import window under its name. The base and Vennel editions both
 * build Form4 with their own values; the ZR edition builds Form4zr.
 */
#include "import/import_windows.h"

#include "import/dialog_import_window.h"
#include "import/folder_import_window.h"
#include "shell/windows.h"

namespace imports {

void registerImportWindows()
{
    for (const FolderEdition *edition : {&BaseEdition, &VennelEdition})
        shell::registerWindow(QString::fromLatin1(edition->windowName),
                              [edition] { return new Form4(*edition); });
    shell::registerWindow(QString::fromLatin1(Form4zr::WindowName), [] { return new Form4zr; });
}

} // namespace imports
