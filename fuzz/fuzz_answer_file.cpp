// ReadAnswerFile over arbitrary files and table capacities: the records read, the failure of a
// file with more records than the table, the entries left alone, and the twelve answer texts.
//
// Input: one byte that picks the table's capacity, then the file's contents.
#include "base/error.h"
#include "fuzz_scratch.h"
#include "import/answer_file.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace imports;
using fuzzsupport::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    // The capacities of the import windows, and small ones so that overfull files stay short.
    const int pick = data[0];
    const int capacity = pick < 32 ? BaseCapacity : pick < 64 ? VennelCapacity : pick % 40;
    const char *contents = reinterpret_cast<const char *>(data + 1);
    const std::size_t fileLength = size - 1;
    const auto records = static_cast<qint64>(fileLength / AnswerRecordLength);

    const QString path = fuzzsupport::writeScratch("answers", data + 1, fileLength);

    // Entries hold a mark, to see which ones the read left alone.
    static const std::vector<char> mark(AnswerRecordLength, 'm');
    AnswerTable table(capacity);
    for (int n = 1; n <= capacity; ++n)
        std::memcpy(&table.entry(n), mark.data(), AnswerRecordLength);

    bool failed = false;
    qint64 read = -1;
    try {
        read = ReadAnswerFile(path, table);
    } catch (const base::Error &) {
        failed = true;
    }
    require(failed == (records > capacity));
    if (!failed)
        require(read == records);

    const qint64 filled = std::min<qint64>(records, capacity);
    for (int n = 1; n <= capacity; ++n) {
        const char *want = n <= filled
                               ? contents + (n - 1) * static_cast<qint64>(AnswerRecordLength)
                               : mark.data();
        require(std::memcmp(&table.entry(n), want, AnswerRecordLength) == 0);
    }

    for (int k = 1; k <= AnswerCount; ++k) {
        const QString answer = AnswerText(table, k);
        require(answer.size() <= static_cast<qsizetype>(Field7Width));
        require(!answer.contains(QChar(0)));
        require(answer.isEmpty() || (answer.front() != u' ' && answer.back() != u' '));
    }

    // The file is only read.
    require(fuzzsupport::readScratch(path) ==
            QByteArray(contents, static_cast<qsizetype>(fileLength)));
    return 0;
}
