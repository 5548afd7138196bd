#pragma once

#include <QString>

// Where the sibling product's editions keep their files, built here as storage builds the data
// file's path: from the special folders afresh on every use, never kept.
namespace imports {

// The folders of an edition that lists its files, under the local application-data folder.
struct EditionFolders
{
    const char *listed;  // the listed .qzd files
    const char *answers; // the answer files that go with them
};

inline constexpr EditionFolders BaseFolders{"/Elvane", "/Elvane/resource/"};
inline constexpr EditionFolders VennelFolders{"/ElvaneVennel", "/ElvaneVennel/resource/"};

QString listedFolderPath(const EditionFolders &folders);

// The answer file of a listed file: in the answer folder, under the listed name with "2"
// appended.
QString answerFilePath(const EditionFolders &folders, const QString &listedName);

// The ZR edition's folder under the roaming application-data folder: the edition counts as
// present when it holds an ordinary file.
QString zrEditionFolderPath();

} // namespace imports
