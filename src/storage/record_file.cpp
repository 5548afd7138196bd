#include "storage/record_file.h"

#include "base/error.h"
#include "storage/native_path.h"
#include "storage/positioned_io.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace storage {

using base::Error;
using base::ErrorNumber;

namespace {

const QString kSource = QStringLiteral("RecordFile");

// How much a read brings in at once, rounded down to whole records.
constexpr qint64 kReadAhead = qint64{64} * 1024;

void syncFolderOf(const QString &path)
{
    const int dir =
        ::open(nativePath(parentFolder(path)).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

} // namespace

RecordFile::~RecordFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void RecordFile::fail(int err) const { throw Error::fromErrno(err, kSource, m_path); }

void RecordFile::open(const QString &path, std::size_t recordLength, Access access)
{
    if (m_fd >= 0)
        close();
    m_path = path;
    m_length = recordLength;
    m_current = 1;
    m_written = false;

    const QByteArray name = nativePath(path);
    // O_NONBLOCK keeps a named pipe from stalling the window thread (a regular file ignores it).
    const int common = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    int fd = -1;
    bool created = false;
    if (access == Access::ReadExisting) {
        fd = ::open(name.constData(), O_RDONLY | common);
    } else if (access == Access::ReadOnly) {
        fd = ::open(name.constData(), O_RDONLY | common);
        if (fd < 0 && errno == ENOENT) {
            fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | common, 0644);
            created = fd >= 0;
        }
    } else {
        fd = ::open(name.constData(), O_RDWR | common);
        if (fd < 0 && errno == ENOENT) {
            fd = ::open(name.constData(), O_RDWR | O_CREAT | common, 0644);
            created = fd >= 0;
        }
    }
    if (fd < 0)
        fail(errno);

    struct stat st = {};
    const bool statted = ::fstat(fd, &st) == 0;
    if (!statted || !S_ISREG(st.st_mode)) {
        // A folder, a pipe or a device is no record file; errno would tell of an earlier call.
        const int err = !statted ? errno : S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        fail(err);
    }
    m_fd = fd;
    m_size = static_cast<qint64>(st.st_size);
    m_buffer.clear();
    m_bufferStart = 0;
    if (created)
        syncFolderOf(path); // the new file's name is on disk too
}

qint64 RecordFile::recordCount() const
{
    if (m_fd < 0)
        fail(EBADF);
    return m_size / static_cast<qint64>(m_length);
}

void RecordFile::checkRecord(std::size_t size) const
{
    if (m_fd < 0)
        fail(EBADF);
    if (size != m_length)
        throw Error(ErrorNumber::PathFileAccess, kSource,
                    QStringLiteral("Bad record length: %1").arg(m_path));
}

void RecordFile::readRecord(qint64 n, std::span<char> record)
{
    checkRecord(record.size());
    std::fill(record.begin(), record.end(), '\0');
    if (n < 1 || n > recordCount())
        return;
    const qint64 offset = (n - 1) * static_cast<qint64>(m_length);
    const qint64 length = static_cast<qint64>(m_length);
    if (offset < m_bufferStart || offset + length > m_bufferStart + m_buffer.size()) {
        // Read ahead: a whole-file load then costs one read instead of one per record.
        const qint64 wanted = std::min<qint64>(
            m_size - offset, std::max<qint64>(length, kReadAhead / length * length));
        m_buffer.resize(wanted);
        std::size_t got = 0;
        if (const int err = readAll(m_fd, m_buffer.data(), static_cast<std::size_t>(wanted),
                                    static_cast<off_t>(offset), got)) {
            m_buffer.clear();
            fail(err);
        }
        m_buffer.resize(static_cast<qsizetype>(got)); // a file that shrank reads short
        m_bufferStart = offset;
    }
    const qint64 available = std::min<qint64>(length, m_bufferStart + m_buffer.size() - offset);
    if (available > 0) // what is missing of a file that shrank under us reads as zero bytes
        std::copy_n(m_buffer.constData() + (offset - m_bufferStart), available, record.begin());
}

void RecordFile::readNext(std::span<char> record)
{
    readRecord(m_current, record);
    ++m_current;
}

void RecordFile::writeRecord(qint64 n, std::span<const char> record)
{
    checkRecord(record.size());
    if (n < 1)
        throw Error(ErrorNumber::PathFileAccess, kSource,
                    QStringLiteral("Bad record number %1: %2").arg(n).arg(m_path));
    m_buffer.clear();
    const off_t offset = static_cast<off_t>((n - 1) * static_cast<qint64>(m_length));
    const off_t end = offset + static_cast<off_t>(record.size());
    if (const int err = writeAll(m_fd, record.data(), record.size(), offset)) {
        // Never leave a torn record behind: a write that grew the file is taken back whole.
        if (end > m_size && ::ftruncate(m_fd, static_cast<off_t>(m_size)) != 0) {
            // the error of the write is the one to report
        }
        fail(err);
    }
    m_size = std::max<qint64>(m_size, end);
    m_written = true;
}

void RecordFile::writeNext(std::span<const char> record)
{
    writeRecord(m_current, record);
    ++m_current;
}

void RecordFile::truncate()
{
    if (m_fd < 0)
        fail(EBADF);
    if (::ftruncate(m_fd, 0) != 0)
        fail(errno);
    m_buffer.clear();
    m_size = 0;
    m_current = 1;
    m_written = true;
}

void RecordFile::close()
{
    if (m_fd < 0)
        return;
    const int fd = m_fd;
    m_fd = -1;
    const bool synced = !m_written || ::fsync(fd) == 0;
    const int syncErr = errno;
    const bool closed = ::close(fd) == 0;
    if (!synced)
        fail(syncErr);
    if (!closed && errno != EINTR)
        fail(errno);
}

bool folderHasOrdinaryFile(const QString &folder) { return !listOrdinaryFiles(folder).isEmpty(); }

} // namespace storage
