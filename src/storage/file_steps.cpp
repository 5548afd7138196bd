#include "storage/file_steps.h"

#include "base/error.h"
#include "storage/native_path.h"
#include "storage/positioned_io.h"

#include <QDeadlineTimer>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace storage {

using base::Error;
using base::ErrorNumber;

namespace {

// How much of a file a copy holds at once, rounded down to whole records.
constexpr std::size_t kPiece = std::size_t{64} * 1024;
constexpr int kLockWaitMs = 5000;
constexpr int kLockRetryMs = 20;

// Closes a descriptor when it goes out of scope.
struct Descriptor
{
    int fd = -1;
    explicit Descriptor(int f) : fd(f) {}
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
};

[[noreturn]] void fail(int err, const char *source, const QString &path)
{
    throw Error::fromErrno(err, QString::fromLatin1(source), path);
}

// Reads a whole piece; what lies past the end of a file that shrank under us reads as zero bytes.
int readPiece(int fd, char *data, std::size_t size, off_t offset)
{
    std::size_t got = 0;
    const int err = readAll(fd, data, size, offset, got);
    std::fill(data + got, data + size, '\0');
    return err;
}

void syncFolder(const QString &folder)
{
    const int dir = ::open(nativePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

// The byte range [begin, end) of the next stretch of data at or after `from`, or an empty range
// when only a hole (or nothing) follows. File systems that cannot tell report all as data.
std::pair<off_t, off_t> nextData(int fd, off_t from, off_t size)
{
    const off_t data = ::lseek(fd, from, SEEK_DATA);
    if (data < 0)
        return errno == ENXIO ? std::pair<off_t, off_t>{size, size}
                              : std::pair<off_t, off_t>{from, size};
    const off_t hole = ::lseek(fd, data, SEEK_HOLE);
    return {std::min(data, size), hole < 0 ? size : std::min(hole, size)};
}

// The file a path finally names, following symbolic links; a path that names nothing yet is
// itself.
QString resolvedTarget(const QString &path)
{
    char *real = ::realpath(nativePath(path).constData(), nullptr);
    if (!real)
        return path;
    QString target = pathFromNative(QByteArray(real));
    std::free(real);
    return target;
}

// Copies the first `size` bytes of one file into another, reading and writing only where the
// source holds data: its holes stay holes. Returns errno, or 0.
int copySparse(int from, int to, off_t size)
{
    std::vector<char> piece(kPiece);
    for (off_t at = 0; at < size;) {
        const auto [begin, end] = nextData(from, at, size);
        if (begin >= size)
            break;
        for (off_t pos = begin; pos < end;) {
            const auto n =
                static_cast<std::size_t>(std::min<off_t>(end - pos, static_cast<off_t>(kPiece)));
            if (const int err = readPiece(from, piece.data(), n, pos))
                return err;
            if (const int err = writeAll(to, piece.data(), n, pos))
                return err;
            pos += static_cast<off_t>(n);
        }
        at = std::max(end, at + 1);
    }
    return ::ftruncate(to, size) == 0 ? 0 : errno;
}

// Makes a new file the old one's: its permission bits, and its owner and group where the process
// may give them. Returns errno, or 0.
int adoptIdentity(int fd, const struct stat *old)
{
    const mode_t mode = old ? old->st_mode & 07777 : 0644;
    if (old && (old->st_uid != ::geteuid() || old->st_gid != ::getegid())) {
        if (::fchown(fd, old->st_uid, old->st_gid) != 0 &&
            ::fchown(fd, static_cast<uid_t>(-1), old->st_gid) != 0) {
            // not allowed: the file stays the user's own, with the old permission bits
        }
    }
    // After the owner: a change of owner clears set-id bits.
    return ::fchmod(fd, mode) == 0 ? 0 : errno;
}

} // namespace

void removeFile(const QString &path)
{
    if (::unlink(nativePath(path).constData()) != 0 && errno != ENOENT)
        fail(errno, "removeFile", path);
}

void replaceFile(const QString &from, const QString &to)
{
    const Descriptor source(
        ::open(nativePath(from).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (source.fd < 0) {
        if (errno == ENOENT)
            throw Error(ErrorNumber::FileNotFound, QStringLiteral("replaceFile"),
                        QStringLiteral("File not found: %1").arg(from));
        fail(errno, "replaceFile", from);
    }
    struct stat st = {};
    if (::fstat(source.fd, &st) != 0)
        fail(errno, "replaceFile", from);
    if (!S_ISREG(st.st_mode))
        fail(EISDIR, "replaceFile", from);

    // The new content is renamed over the file the path finally names, so a link stays a link.
    // A rename cannot cross file systems: when that file lies in another folder, the content is
    // first copied beside it.
    const QString target = resolvedTarget(to);
    struct stat old = {};
    const bool hadOld = ::stat(nativePath(target).constData(), &old) == 0;
    const bool beside = parentFolder(target) == parentFolder(resolvedTarget(from));
    QByteArray moved = nativePath(from);
    Descriptor copy(-1);
    if (!beside) {
        moved = nativePath(parentFolder(target) + QStringLiteral("/.vontrel-XXXXXX"));
        copy.fd = ::mkostemp(moved.data(), O_CLOEXEC);
        if (copy.fd < 0)
            fail(errno, "replaceFile", target);
    }
    const int out = beside ? source.fd : copy.fd;
    const auto discard = [&](int err) {
        if (!beside)
            ::unlink(moved.constData());
        fail(err, "replaceFile", target);
    };

    if (const int err = beside ? 0 : copySparse(source.fd, out, st.st_size))
        discard(err);
    if (const int err = adoptIdentity(out, hadOld ? &old : nullptr))
        discard(err);
    if (::fsync(out) != 0)
        discard(errno);
    if (::rename(moved.constData(), nativePath(target).constData()) != 0)
        discard(errno);
    syncFolder(parentFolder(target));
    if (!beside) {
        removeFile(from);
        syncFolder(parentFolder(from));
    }
}

void copyRecordsWithout(const QString &from, const QString &to, std::size_t recordLength,
                        qint64 skip, const std::function<void(std::span<char>)> &eachRecord)
{
    const Descriptor in(::open(nativePath(from).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (in.fd < 0)
        fail(errno, "RecordFile", from);
    struct stat st = {};
    if (::fstat(in.fd, &st) != 0)
        fail(errno, "RecordFile", from);
    if (!S_ISREG(st.st_mode))
        fail(S_ISDIR(st.st_mode) ? EISDIR : EINVAL, "RecordFile", from);

    // Whatever lies in the new file's place (an earlier file, a link, a pipe) is discarded, never
    // written through; a folder there fails.
    removeFile(to);
    const Descriptor out(::open(nativePath(to).constData(),
                                O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644));
    if (out.fd < 0)
        fail(errno, "RecordFile", to);

    const auto length = static_cast<off_t>(recordLength);
    const off_t count = st.st_size / length;
    const bool skipping = skip >= 1 && skip <= count;
    const off_t kept = count - (skipping ? 1 : 0);
    const off_t perPiece = std::max<off_t>(1, static_cast<off_t>(kPiece) / length);
    std::vector<char> piece(static_cast<std::size_t>(perPiece * length));

    off_t record = 0; // from 0 here
    while (record < count) {
        const auto [begin, end] = nextData(in.fd, record * length, count * length);
        if (begin >= count * length)
            break;
        record = std::max(record, begin / length);
        const off_t last = std::min(count, (end + length - 1) / length);
        while (record < last) {
            const off_t n = std::min(perPiece, last - record);
            if (const int err = readPiece(in.fd, piece.data(), static_cast<std::size_t>(n * length),
                                          record * length))
                fail(err, "RecordFile", from);
            for (off_t i = 0; i < n; ++i) {
                const off_t number = record + i + 1;
                if (skipping && number == skip)
                    continue;
                std::span<char> one(piece.data() + i * length, recordLength);
                eachRecord(one);
                // A record of zero bytes needs no writing: the new file's length makes it, as a
                // hole where the file system allows.
                if (std::all_of(one.begin(), one.end(), [](char b) { return b == '\0'; }))
                    continue;
                const off_t place = skipping && number > skip ? number - 2 : number - 1;
                if (const int err = writeAll(out.fd, one.data(), recordLength, place * length))
                    fail(err, "RecordFile", to);
            }
            record += n;
        }
    }
    if (::ftruncate(out.fd, kept * length) != 0 || ::fsync(out.fd) != 0)
        fail(errno, "RecordFile", to);
    syncFolder(parentFolder(to));
}

FileStamp stampOf(const QString &path)
{
    struct stat st = {};
    if (::stat(nativePath(path).constData(), &st) != 0)
        return {};
    return {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino),
            static_cast<long long>(st.st_size), static_cast<long long>(st.st_mtim.tv_sec),
            static_cast<long long>(st.st_mtim.tv_nsec)};
}

FileLock::FileLock(const QString &path)
{
    const QByteArray name = nativePath(path);
    const QDeadlineTimer deadline(kLockWaitMs);
    for (;;) {
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
        if (fd < 0)
            fail(errno, "RecordFile", path);
        struct stat held = {};
        if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
            const int err = S_ISDIR(held.st_mode) ? EISDIR : EINVAL;
            ::close(fd);
            fail(err, "RecordFile", path);
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // A file renamed over the path while we waited is not the data file any more.
            struct stat now = {};
            if (::stat(name.constData(), &now) == 0 && now.st_ino == held.st_ino &&
                now.st_dev == held.st_dev) {
                m_fd = fd;
                return;
            }
            ::close(fd);
            continue;
        }
        const int err = errno;
        ::close(fd);
        if (err != EWOULDBLOCK && err != EINTR)
            fail(err, "RecordFile", path);
        if (deadline.hasExpired())
            throw Error(ErrorNumber::PermissionDenied, QStringLiteral("RecordFile"),
                        QStringLiteral("The data file is in use by another copy of the program: %1")
                            .arg(path));
        QThread::msleep(kLockRetryMs);
    }
}

FileLock::~FileLock()
{
    if (m_fd >= 0)
        ::close(m_fd); // releases the lock
}

} // namespace storage
