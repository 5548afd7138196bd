// The record file over arbitrary contents and record lengths: the count, sequential and numbered
// reads (past the end too), and a numbered write, checked byte for byte against the contents.
//
// Input: two bytes of record length, one byte of choices, then the file's contents.
#include "base/error.h"
#include "fuzz_scratch.h"
#include "storage/record_file.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace storage;
using base::Error;
using fuzzsupport::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 3)
        return 0;
    const std::size_t length = 1 + ((data[0] | (data[1] << 8)) % 512);
    const std::uint8_t choices = data[2];
    const QByteArray contents(reinterpret_cast<const char *>(data + 3),
                              static_cast<qsizetype>(size - 3));
    const auto fileLength = static_cast<std::size_t>(contents.size());
    const auto whole = static_cast<qint64>(fileLength / length);

    const QString path = fuzzsupport::writeScratch("records", data + 3, size - 3);
    const bool missing = choices & 1; // a missing file is created empty
    if (missing)
        QFile::remove(path);
    const auto access =
        (choices & 2) ? RecordFile::Access::ReadOnly : RecordFile::Access::ReadWrite;

    RecordFile file;
    file.open(path, length, access);
    const qint64 count = file.recordCount();
    require(count == (missing ? 0 : whole));

    // What record n holds: its bytes in the file, or zero bytes past the end.
    std::vector<char> record(length);
    auto holds = [&](qint64 n) {
        if (n < 1 || n > count)
            return std::all_of(record.begin(), record.end(), [](char c) { return c == '\0'; });
        return std::memcmp(record.data(),
                           contents.constData() + (n - 1) * static_cast<qint64>(length),
                           length) == 0;
    };

    // Sequential reads (the first few hundred records), one past the end.
    const qint64 sequential = std::min<qint64>(count + 1, 300);
    for (qint64 n = 1; n <= sequential; ++n) {
        file.readNext(std::span<char>(record));
        require(holds(n));
    }
    // Numbered reads in an order the input picks, including numbers past the end.
    for (std::size_t i = 3; i < std::min<std::size_t>(size, 19); ++i) {
        const qint64 n = data[i] % (count + 3);
        file.readRecord(n, std::span<char>(record));
        require(holds(n));
    }
    file.readRecord(count, std::span<char>(record));
    require(holds(count));
    // A record of the wrong length is refused, not read past.
    bool refused = false;
    try {
        std::vector<char> wrong(length + 1);
        file.readRecord(1, std::span<char>(wrong));
    } catch (const Error &) {
        refused = true;
    }
    require(refused);

    // One numbered write: the file grows to hold it, with zero bytes before it where the file
    // ended, and everything else stays as it was.
    if (access == RecordFile::Access::ReadWrite && !missing && (choices & 4)) {
        const qint64 n = 1 + (choices >> 3) % (count + 3);
        std::vector<char> fresh(length, static_cast<char>(choices));
        file.writeRecord(n, std::span<const char>(fresh));
        file.close();
        QByteArray want = contents;
        const qsizetype at = (n - 1) * static_cast<qint64>(length);
        if (want.size() < at + static_cast<qsizetype>(length))
            want.resize(std::max<qsizetype>(want.size(), at + static_cast<qsizetype>(length)),
                        '\0');
        std::memcpy(want.data() + at, fresh.data(), length);
        require(fuzzsupport::readScratch(path) == want);
    } else {
        file.close();
        require(fuzzsupport::readScratch(path) == (missing ? QByteArray() : contents));
    }
    return 0;
}
