#pragma once

#include "import/answer_paths.h"
#include "import/answer_window.h"
#include "shell/window_names.h"

class QListWidget;
class QListWidgetItem;

namespace imports {

// What tells the base edition's import window from the Vennel edition's.
struct FolderEdition
{
    const char *windowName;
    const char *caption;
    EditionFolders folders;
    const char *notFoundMessage;
    int capacity;
};

inline constexpr FolderEdition BaseEdition{
    .windowName = shell::WindowName::Import,
    .caption = "Retrieve from Elvane",
    .folders = BaseFolders,
    .notFoundMessage = "Elvane files not found",
    .capacity = BaseCapacity,
};
inline constexpr FolderEdition VennelEdition{
    .windowName = shell::WindowName::ImportVennel,
    .caption = "Retrieve from Elvane for Vennel",
    .folders = VennelFolders,
    .notFoundMessage = "Elvane(w) files not found",
    .capacity = VennelCapacity,
};

// The import windows that list an edition's .qzd files. Choosing a listed file shows the twelve
// answers of its answer file, which lies in the resource folder under the same name with "2"
// appended; the listed file itself is never opened.
class Form4 : public AnswerWindow
{
    Q_OBJECT
public:
    explicit Form4(const FolderEdition &edition);

    // Fills the file list; a listed folder that cannot be shown closes the window after its
    // message.
    void load() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillFileList();
    void chooseFile(const QListWidgetItem *item);

    FolderEdition m_edition;
    QListWidget *m_files = nullptr;
    const QListWidgetItem *m_selectedAtPress = nullptr;
};

// The Vennel edition's window is the same class with its own values.
using Form4w = Form4;

} // namespace imports
