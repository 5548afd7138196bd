#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <span>
#include <type_traits>

namespace storage {

// One opening of a file of fixed-length records. Record n (from 1) lies at byte (n - 1) * L;
// a partial record at the end is never read. The file is open from open() until close() or the
// end of the object, always within one event handler.
class RecordFile
{
public:
    enum class Access {
        ReadWrite,    // the catalogue's files: a missing file is created empty
        ReadOnly,     // answer files: an existing file is only read; a missing one is created empty
        ReadExisting, // a look that changes nothing: a missing file stays missing (error 53)
    };

    RecordFile() = default;
    ~RecordFile();
    RecordFile(const RecordFile &) = delete;
    RecordFile &operator=(const RecordFile &) = delete;

    // Opens (or creates empty, in an existing folder) the file at `path`. Only regular files are
    // opened: a folder, a pipe or a device fails at once without blocking.
    void open(const QString &path, std::size_t recordLength, Access access = Access::ReadWrite);

    // Whole records in the file: its length divided by the record length, rounded down.
    qint64 recordCount() const;

    void readNext(std::span<char> record);
    void readRecord(qint64 n, std::span<char> record); // past the end: the empty record
    void writeRecord(qint64 n, std::span<const char> record);
    void writeNext(std::span<const char> record);

    // Flushes what was written to the disk and closes the file. A failure to flush is raised:
    // the caller must not report a save that did not reach the disk.
    void close();

    // Empties the file (a scratch file that is built anew).
    void truncate();

    template <typename R> void readNext(R &record) { readNext(bytesOf(record)); }
    template <typename R> void readRecord(qint64 n, R &record) { readRecord(n, bytesOf(record)); }
    template <typename R> void writeRecord(qint64 n, const R &record)
    {
        writeRecord(n, constBytesOf(record));
    }
    template <typename R> void writeNext(const R &record) { writeNext(constBytesOf(record)); }

private:
    template <typename R> static std::span<char> bytesOf(R &r)
    {
        static_assert(std::is_trivially_copyable_v<R> && alignof(R) == 1);
        return {reinterpret_cast<char *>(&r), sizeof(R)};
    }
    template <typename R> static std::span<const char> constBytesOf(const R &r)
    {
        static_assert(std::is_trivially_copyable_v<R> && alignof(R) == 1);
        return {reinterpret_cast<const char *>(&r), sizeof(R)};
    }

    void checkRecord(std::size_t size) const;
    [[noreturn]] void fail(int err) const;

    int m_fd = -1;
    std::size_t m_length = 0;
    qint64 m_size = 0;   // the file's length, as opened and as grown by our writes
    QByteArray m_buffer; // records read ahead, from byte m_bufferStart on
    qint64 m_bufferStart = 0;
    qint64 m_current = 1;
    bool m_written = false;
    QString m_path;
};

// Whether the folder holds at least one ordinary file (not a hidden file, not a subfolder).
bool folderHasOrdinaryFile(const QString &folder);

} // namespace storage
