/*
 * Maps failures to numbered errors for the user. The constructor turns the number, source and
 * description into the what() text once, and fromErrno picks a number and wording from a system
 * errno, falling back to a generic path/file access error.
 */
#include "base/error.h"

#include <cerrno>

namespace base {

// m_what is built and stored here, so the pointer what() returns stays valid for the object's
// lifetime; for example, 61, "save" and "Disk full: a.dat" give "61 (save): Disk full: a.dat".
Error::Error(ErrorNumber number, QString source, QString description)
    : m_number(static_cast<int>(number)), m_source(std::move(source)),
      m_description(std::move(description)),
      m_what(QStringLiteral("%1 (%2): %3").arg(m_number).arg(m_source, m_description).toStdString())
{
}

Error Error::fromErrno(int err, const QString &source, const QString &path)
{
    // Any errno not listed below, such as EBADF, keeps these defaults (75).
    ErrorNumber number = ErrorNumber::PathFileAccess;
    QString text = QStringLiteral("Path/File access error");
    switch (err) {
    case ENOENT:
    case ENOTDIR:
        number = ErrorNumber::PathNotFound;
        text = QStringLiteral("Path not found");
        break;
    case EACCES:
    case EPERM:
    case EROFS:
        number = ErrorNumber::PermissionDenied;
        text = QStringLiteral("Permission denied");
        break;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        number = ErrorNumber::DiskFull;
        text = QStringLiteral("Disk full");
        break;
    case EIO:
        number = ErrorNumber::DeviceIo;
        text = QStringLiteral("Device I/O error");
        break;
    default:
        break;
    }
    return Error(number, source, QStringLiteral("%1: %2").arg(text, path));
}

} // namespace base
