#pragma once

#include <QString>

#include <cstddef>
#include <functional>
#include <span>

// Whole-file steps on the data files: replacing one file by another without ever leaving it
// missing or half-written, copying a file of records without holding it in memory, and the lock
// that keeps two writers of one data file apart.
namespace storage {

// Moves the content of `from` into the file at `to` in one step: afterwards `to` holds the
// complete content of `from`, or, after a failure or a crash at any instant, its old content.
// The file keeps its identity: a symbolic link at `to` stays a link and its target receives the
// content; the new file gets the old one's permission bits (and owner and group where the
// process may set them). `from` is gone afterwards. Holes of a sparse `from` stay holes.
void replaceFile(const QString &from, const QString &to);

// Removes whatever lies at `path` (a file, a link, a pipe; not a folder). Nothing there is no
// error.
void removeFile(const QString &path);

// Writes a new file `to` (whatever lay there is discarded) with the whole records of `from`
// except record `skip` (from 1; outside the file: none is skipped), each passed through
// `eachRecord` first. Streams the file in small pieces, so a huge file needs little memory, and
// runs of records that lie in holes of a sparse file are not read and stay holes.
void copyRecordsWithout(const QString &from, const QString &to, std::size_t recordLength,
                        qint64 skip, const std::function<void(std::span<char>)> &eachRecord);

// What identifies one state of a file: the same file, not changed since. Two equal stamps mean
// nobody wrote the file in between.
struct FileStamp
{
    unsigned long long device = 0, inode = 0;
    long long size = -1, modifiedSeconds = 0, modifiedNanoseconds = 0;
    bool operator==(const FileStamp &) const = default;
};
FileStamp stampOf(const QString &path); // a missing file has the default stamp

// An advisory lock on a data file for the length of one change, so that another copy of the
// program (or any writer that honours such locks) never writes it at the same time. The lock is
// on the file the path names when the lock is granted: a file replaced meanwhile is locked anew.
// Waits a few seconds for another holder and then raises an error; a missing file is created
// empty.
class FileLock
{
public:
    explicit FileLock(const QString &path);
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

private:
    int m_fd = -1;
};

} // namespace storage
