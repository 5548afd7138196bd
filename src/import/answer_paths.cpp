/*
 * Builds the sibling product's paths by appending fixed relative parts to special folders looked
 * up on each call.
 */
#include "import/answer_paths.h"

#include "storage/special_folder.h"

namespace imports {

QString listedFolderPath(const EditionFolders &folders)
{
    return storage::SpecialFolder(storage::LocalAppDataFolder) +
           QString::fromLatin1(folders.listed);
}

QString answerFilePath(const EditionFolders &folders, const QString &listedName)
{
    // For listed name "Test" with BaseFolders this is the local data folder, then
    // "/Elvane/resource/", then "Test2".
    return storage::SpecialFolder(storage::LocalAppDataFolder) +
           QString::fromLatin1(folders.answers) + listedName + QStringLiteral("2");
}

QString zrEditionFolderPath()
{
    return storage::SpecialFolder(storage::RoamingAppDataFolder) + QStringLiteral("/Elvane/");
}

} // namespace imports
