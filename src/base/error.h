#pragma once

#include <QString>
#include <exception>
#include <string>

// The program's one error type, below every other layer: storage raises it for files and
// folders, the window layer for windows that cannot be shown.
namespace base {

// Every failure the program reports, by its number. They keep the numbers the program has always
// reported, so a message the user quotes means the same thing on every platform.
enum class ErrorNumber : int {
    SubscriptOutOfRange = 9,
    FileNotFound = 53,
    DeviceIo = 57,
    DiskFull = 61,
    PermissionDenied = 70,
    PathFileAccess = 75,
    PathNotFound = 76,
    ControlArrayElementMissing = 340,
    ObjectUnloaded = 364,
    FolderNotDetected = 513,
};

// A failure: what failed, where, and a sentence for the user. Handlers decide whether it is
// shown.
class Error : public std::exception
{
public:
    Error(ErrorNumber number, QString source, QString description);

    int number() const { return m_number; }
    const QString &source() const { return m_source; }
    const QString &description() const { return m_description; }
    const char *what() const noexcept override { return m_what.c_str(); }

    // An error for a failed system call: the number follows errno, the description names the
    // file so the user can tell which one is at fault.
    static Error fromErrno(int err, const QString &source, const QString &path);

private:
    int m_number;
    QString m_source;
    QString m_description;
    std::string m_what;
};

} // namespace base
