/*
 * Holds an import window's answer records in a vector numbered from 1 and fills it from a file of
 * fixed-length records. ReadAnswerFile reads the records in file order into entries 1 onward.
 * clearAbove then empties the entries the file did not reach, and AnswerText picks out answer k's
 * equation field as shown text.
 */
#include "import/answer_file.h"

#include "base/error.h"
#include "storage/fixed_text.h"
#include "storage/record_file.h"

#include <algorithm>

namespace imports {

// A negative capacity gives an empty table rather than a huge size from the conversion.
AnswerTable::AnswerTable(int capacity) : m_entries(static_cast<std::size_t>(std::max(capacity, 0)))
{
}

AnswerRecord &AnswerTable::entry(qint64 n)
{
    // Numbering starts at 1. The range is asserted only in debug builds.
    Q_ASSERT(n >= 1 && n <= capacity());
    return m_entries[static_cast<std::size_t>(n - 1)];
}

const AnswerRecord &AnswerTable::entry(qint64 n) const
{
    Q_ASSERT(n >= 1 && n <= capacity());
    return m_entries[static_cast<std::size_t>(n - 1)];
}

void AnswerTable::clearAbove(qint64 count)
{
    // The count is clamped into 0 to capacity: 0 empties every entry, and a count above capacity
    // empties none. With capacity 87 and count 40, entries 41 to 87 become all zero bytes.
    const auto first = static_cast<std::size_t>(std::clamp<qint64>(count, 0, capacity()));
    std::fill(m_entries.begin() + static_cast<std::ptrdiff_t>(first), m_entries.end(),
              AnswerRecord{});
}

qint64 ReadAnswerFile(const QString &path, AnswerTable &table)
{
    storage::RecordFile file;
    file.open(path, AnswerRecordLength, storage::RecordFile::Access::ReadOnly);
    const qint64 count = file.recordCount();
    for (qint64 i = 1; i <= count; ++i) {
        // The check comes before readNext, so nothing is written past the table's end. Records
        // read before the throw stay in the table.
        if (i > table.capacity())
            throw base::Error(
                base::ErrorNumber::SubscriptOutOfRange, QStringLiteral("ReadAnswerFile"),
                QStringLiteral("Subscript out of range: %1 holds more than %2 records")
                    .arg(path)
                    .arg(table.capacity()));
        file.readNext(table.entry(i));
    }
    file.close();
    return count;
}

QString AnswerText(const AnswerTable &table, int k)
{
    // Answer 1 is record 23 and answer 12 is record 34. A k outside 1 to 12, or a table too small
    // to hold record n, gives empty text.
    const int n = RecordsBeforeAnswers + k;
    if (k < 1 || k > AnswerCount || n > table.capacity())
        return {};
    return storage::shownFixedText(table.entry(n).field7);
}

} // namespace imports
