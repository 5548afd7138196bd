/*
 * Holds the one shared news object and finds the editor window by its registered name.
 */
#include "catalogue/catalogue_events.h"

#include "shell/window_names.h"
#include "shell/windows.h"

namespace catalogue {

CatalogueNews &CatalogueNews::instance()
{
    static CatalogueNews news;
    return news;
}

EntryEditor *entryEditor(bool open)
{
    const QString name = QString::fromLatin1(shell::WindowName::Editor);
    shell::Window *window = open ? shell::openWindow(name) : shell::findWindow(name);
    // This is nullptr when no editor window exists or when the window found is not an EntryEditor.
    return dynamic_cast<EntryEditor *>(window);
}

} // namespace catalogue
