#pragma once

#include <QString>
#include <exception>
#include <string>

namespace storage {

// Numbers of the failures the program can meet. They keep the numbers the program has always
// reported, so a message the user quotes means the same thing on every platform.
namespace ErrorNumber {
inline constexpr int DeviceUnavailable = 68;
inline constexpr int FileNotFound = 53;
inline constexpr int DeviceIo = 57;
inline constexpr int DiskFull = 61;
inline constexpr int PermissionDenied = 70;
inline constexpr int PathFileAccess = 75;
inline constexpr int PathNotFound = 76;
inline constexpr int ControlArrayElementMissing = 340;
inline constexpr int ObjectUnloaded = 364;
inline constexpr int FolderNotDetected = 513;
} // namespace ErrorNumber

// A failure raised by the storage layer (and by windows that cannot be shown): what failed,
// where, and a sentence for the user. Handlers decide whether it is shown.
class Error : public std::exception
{
public:
    Error(int number, QString source, QString description);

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

} // namespace storage
