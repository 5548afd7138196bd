#pragma once

#include <QString>
#include <QtGlobal>

#include <array>
#include <cstddef>
#include <vector>

// The answer files of the sibling product Elvane: headerless sequences of 368-byte records of
// ten fixed-width text fields. Twelve of the records carry the answers this program offers.
namespace imports {

// Widths of the ten fields of one answer record, in bytes. Only field 7, the answer's equation,
// means anything here; the others are read because they make up the record.
inline constexpr std::size_t Field1Width = 200;
inline constexpr std::size_t Field2Width = 15;
inline constexpr std::size_t Field3Width = 15;
inline constexpr std::size_t Field4Width = 15;
inline constexpr std::size_t Field5Width = 4;
inline constexpr std::size_t Field6Width = 30;
inline constexpr std::size_t Field7Width = 50; // the answer's equation, as wide as an entry's
inline constexpr std::size_t Field8Width = 4;
inline constexpr std::size_t Field9Width = 30;
inline constexpr std::size_t Field10Width = 5;
inline constexpr std::size_t AnswerRecordLength = 368;

// Answer k (1 to 12) is field 7 of record 22 + k.
inline constexpr int AnswerCount = 12;
inline constexpr int RecordsBeforeAnswers = 22;

// How many records each import window's table holds.
inline constexpr int BaseCapacity = 87;    // Form4
inline constexpr int VennelCapacity = 110; // Form4w
inline constexpr int ZrCapacity = 87;      // Form4zr

// One record as it lies on disk. A value-initialised record holds zero bytes only, which shows
// as the empty text, like a field that was never given a value.
struct AnswerRecord
{
    std::array<char, Field1Width> field1{};
    std::array<char, Field2Width> field2{};
    std::array<char, Field3Width> field3{};
    std::array<char, Field4Width> field4{};
    std::array<char, Field5Width> field5{};
    std::array<char, Field6Width> field6{};
    std::array<char, Field7Width> field7{};
    std::array<char, Field8Width> field8{};
    std::array<char, Field9Width> field9{};
    std::array<char, Field10Width> field10{};
};

static_assert(sizeof(AnswerRecord) == AnswerRecordLength);
static_assert(alignof(AnswerRecord) == 1);
static_assert(offsetof(AnswerRecord, field7) == 279);

// An import window's table of answer records, numbered from 1, of a fixed capacity. It is made
// with its window and changed only by reading answer files into it.
class AnswerTable
{
public:
    explicit AnswerTable(int capacity);

    int capacity() const { return static_cast<int>(m_entries.size()); }
    AnswerRecord &entry(qint64 n);
    const AnswerRecord &entry(qint64 n) const;

    // Entries count + 1 up hold nothing again, so no answer of an earlier file is shown for a
    // file of fewer records.
    void clearAbove(qint64 count);

private:
    std::vector<AnswerRecord> m_entries;
};

// Reads the answer file at `path` into entries 1, 2, ... of `table` and returns how many records
// it read. A missing file in an existing folder is created empty (an existing one is opened for
// reading only). Raises base::Error when the file cannot be opened or read, or when it holds
// more records than the table: then entries 1 to capacity hold its first records and the rest of
// the file is never read. The file is closed before this returns, whatever happened.
qint64 ReadAnswerFile(const QString &path, AnswerTable &table);

// The shown value of answer k (1 to 12): field 7 of entry 22 + k up to its first zero byte,
// without leading and trailing spaces.
QString AnswerText(const AnswerTable &table, int k);

} // namespace imports
