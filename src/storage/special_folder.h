#pragma once

#include <QString>

// Module1: the per-user folders the program looks in by itself, and the data folder on top of
// them. No path is kept between uses: every call asks for the folder afresh.
namespace storage {

inline constexpr int LocalAppDataFolder = 28;   // $XDG_DATA_HOME, else ~/.local/share
inline constexpr int RoamingAppDataFolder = 26; // $XDG_CONFIG_HOME, else ~/.config

// The folder's full path without a trailing separator. Raises error 513 ("The folder path could
// not be detected") for an id the program does not know or a folder that cannot be found.
QString SpecialFolder(int id);

QString DataFolderPath();  // .../Vontrel/
QString MarkerFilePath();  // .../Vontrel/Mox.txt
QString DataFilePath();    // .../Vontrel/evate.txt
QString ScratchFilePath(); // .../Vontrel/evate2.txt

// First-use set-up: when the data folder holds no ordinary file, creates it and the empty marker
// file. Returns whether the set-up ran (a first start, or a folder emptied by hand).
bool EnsureDataFolder();

} // namespace storage
