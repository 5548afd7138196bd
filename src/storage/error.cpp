/*
 * Builds storage errors: the constructor composes the what() text once, and fromErrno turns an
 * errno into one of the program's error numbers with a sentence naming the file.
 */
#include "storage/error.h"

#include <cerrno>

namespace storage {

// m_what reads the members, not the moved-from parameters, so it must stay declared after them;
// Error(53, "replaceFile", "File not found: x") gives "53 (replaceFile): File not found: x".
Error::Error(int number, QString source, QString description)
    : m_number(number), m_source(std::move(source)), m_description(std::move(description)),
      m_what(QStringLiteral("%1 (%2): %3").arg(m_number).arg(m_source, m_description).toStdString())
{
}

Error Error::fromErrno(int err, const QString &source, const QString &path)
{
    // Any errno not listed below, such as EBUSY, keeps this generic access number and text.
    int number = ErrorNumber::PathFileAccess;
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

} // namespace storage
