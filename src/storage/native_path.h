#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Paths travel as the bytes the system gave. A file name on Linux is any string of bytes; the
// ones that are not valid UTF-8 (a Latin-1 "é" in a home folder) are carried through a QString as
// lone surrogates U+DC80..U+DCFF, one per byte, and turned back into the same bytes on the way
// out, so the program never works in a twin folder whose name lost a byte.
namespace storage {

QString pathFromNative(const QByteArray &bytes);
QByteArray nativePath(const QString &path);

// The environment variable's value as a path, or an empty string when it is unset or empty.
QString environmentPath(const char *name);

// Creates the folder and every missing parent; an existing folder is no error.
bool makeFolderPath(const QString &path);

// Whether the path names a folder the program may list.
bool isReadableFolder(const QString &path);

// The folder that holds `path` (the text before its last separator).
QString parentFolder(const QString &path);

// The names of the ordinary files in a folder (regular files or links to them, not hidden, not
// folders, pipes or devices), sorted regardless of case; with a suffix, only the names that end
// in it regardless of case.
QStringList listOrdinaryFiles(const QString &folder, const QString &suffix = {});

} // namespace storage
