#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

// A file of the fuzzer's own, on a memory-backed file system where there is one: the file layer
// flushes every file it wrote, which a disk would make the slowest step of each run.
namespace fuzzsupport {

inline const QString &scratchFolder()
{
    // Never destroyed: the folder is removed at exit, after static objects are gone.
    static const QString *folder = [] {
        const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm")
                                                                       : QDir::tempPath();
        auto *path = new QString(QStringLiteral("%1/vontrel-fuzz-%2").arg(base).arg(::getpid()));
        QDir().mkpath(*path);
        std::atexit([] { QDir(scratchFolder()).removeRecursively(); });
        return path;
    }();
    return *folder;
}

// A broken property is a crash, which the fuzzer reports with the input that caused it.
inline void require(bool holds)
{
    if (!holds)
        std::abort();
}

inline QString writeScratch(const char *name, const std::uint8_t *data, std::size_t size)
{
    const QString path = scratchFolder() + QLatin1Char('/') + QLatin1String(name);
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    require(fd >= 0 && ::write(fd, data, size) == static_cast<ssize_t>(size));
    ::close(fd);
    return path;
}

inline QByteArray readScratch(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    require(fd >= 0);
    QByteArray bytes;
    char buffer[16384];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, n);
    ::close(fd);
    return bytes;
}

} // namespace fuzzsupport
