#include "storage/special_folder.h"

#include "base/error.h"
#include "storage/record_file.h"

#include "storage/native_path.h"

#include <QDir>

namespace storage {

using base::Error;
using base::ErrorNumber;

QString SpecialFolder(int id)
{
    // The folders of the desktop's base directory rules, read as the bytes the environment holds.
    QString path;
    if (id == LocalAppDataFolder || id == RoamingAppDataFolder) {
        const bool local = id == LocalAppDataFolder;
        path = environmentPath(local ? "XDG_DATA_HOME" : "XDG_CONFIG_HOME");
        if (path.isEmpty()) {
            const QString home = environmentPath("HOME");
            if (!home.isEmpty())
                path =
                    home + (local ? QStringLiteral("/.local/share") : QStringLiteral("/.config"));
        }
    }
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        throw Error(ErrorNumber::FolderNotDetected, QStringLiteral("SpecialFolder"),
                    QStringLiteral("The folder path could not be detected"));
    return path;
}

QString DataFolderPath() { return SpecialFolder(LocalAppDataFolder) + QStringLiteral("/Vontrel/"); }
QString MarkerFilePath()
{
    return SpecialFolder(LocalAppDataFolder) + QStringLiteral("/Vontrel/Mox.txt");
}
QString DataFilePath()
{
    return SpecialFolder(LocalAppDataFolder) + QStringLiteral("/Vontrel/evate.txt");
}
QString ScratchFilePath()
{
    return SpecialFolder(LocalAppDataFolder) + QStringLiteral("/Vontrel/evate2.txt");
}

bool EnsureDataFolder()
{
    if (folderHasOrdinaryFile(DataFolderPath()))
        return false;

    // A folder left empty by hand is no error; a fresh account may lack the parent folders too.
    const QString folder = DataFolderPath();
    if (!makeFolderPath(folder))
        throw Error(ErrorNumber::PathFileAccess, QStringLiteral("EnsureDataFolder"),
                    QStringLiteral("Path/File access error: %1").arg(folder));

    // Made through the record file, so that a pipe in the marker's place fails at once instead of
    // waiting for a reader.
    RecordFile marker;
    marker.open(MarkerFilePath(), 1);
    marker.truncate();
    marker.close();
    return true;
}

} // namespace storage
