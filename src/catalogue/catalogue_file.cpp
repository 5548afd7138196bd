/*
 * Reads and changes the catalogue's fifteen slots in the data file. A slot counts as taken when
 * its record holds any text. The two changes, addEntry and writeEntryOver, each hold the file lock
 * and reread the file before they decide, so they act on what is on disk now rather than on a
 * window's older copy.
 */
#include "catalogue/catalogue_file.h"

#include "storage/file_steps.h"
#include "storage/record_file.h"
#include "storage/special_folder.h"

#include <algorithm>

namespace catalogue {

using storage::EquationRecord;
using storage::RecordFile;

namespace {

Catalogue readAll(RecordFile &file)
{
    Catalogue records{};
    // A file shorter than SlotCount leaves the remaining slots as the empty records of the
    // value-initialized array; a longer file is read only up to slot 15.
    const qint64 count = std::min<qint64>(file.recordCount(), SlotCount);
    // Records are read in order, so the i-th readNext fills slot i.
    for (qint64 i = 1; i <= count; ++i)
        file.readNext(records[static_cast<std::size_t>(i)]);
    return records;
}

} // namespace

Catalogue loadCatalogue()
{
    RecordFile file;
    file.open(storage::DataFilePath(), storage::EquationRecordLength);
    Catalogue records = readAll(file);
    file.close();
    return records;
}

EquationRecord readEntry(int n)
{
    EquationRecord record;
    RecordFile file;
    file.open(storage::DataFilePath(), storage::EquationRecordLength);
    file.readRecord(n, record);
    file.close();
    return record;
}

bool sameTexts(const EquationRecord &a, const EquationRecord &b)
{
    return a.shownName() == b.shownName() && a.shownEquation() == b.shownEquation() &&
           a.shownVariables() == b.shownVariables() && a.shownDescription() == b.shownDescription();
}

int firstFreeSlot(const Catalogue &records)
{
    // If slots 1 to 3 hold text and slot 4 is empty, the result is 4.
    for (int n = 1; n <= SlotCount; ++n)
        if (!holdsText(records[static_cast<std::size_t>(n)]))
            return n;
    return 0;
}

bool isFull(const Catalogue &records) { return firstFreeSlot(records) == 0; }

bool newIsRefused(const Catalogue &records)
{
    // This refuses a new entry when slot 15 has a name, even if a lower slot is free.
    return isFull(records) || !records[static_cast<std::size_t>(SlotCount)].shownName().isEmpty();
}

QString fullMessage() { return QStringLiteral("Database is full. Delete a record to add new."); }

Question cannotStoreQuestion(const QString &lost)
{
    return {QStringLiteral("The catalogue cannot hold these characters: %1\nThey would be saved as "
                           "\"?\".")
                .arg(storage::spacedCharacters(lost)),
            QStringLiteral("Save with ?"), QStringLiteral("Go back")};
}

int slotWithSameEntry(const Catalogue &records, const EquationRecord &record)
{
    for (int n = 1; n <= SlotCount; ++n) {
        const EquationRecord &r = records[static_cast<std::size_t>(n)];
        if (holdsText(r) && storage::sameEntry(r, record))
            return n;
    }
    return 0;
}

int addEntry(const EquationRecord &record, Catalogue &onDisk)
{
    const QString path = storage::DataFilePath();
    // The lock lives until return, so it covers both the reread and the write.
    const storage::FileLock lock(path);
    RecordFile file;
    file.open(path, storage::EquationRecordLength);
    // The slot is chosen from this fresh read, and the caller gets it back through onDisk.
    onDisk = readAll(file);
    const int slot = firstFreeSlot(onDisk);
    if (slot != 0)
        file.writeRecord(slot, record);
    file.close();
    return slot;
}

bool writeEntryOver(int n, const EquationRecord &expected, const EquationRecord &record)
{
    const QString path = storage::DataFilePath();
    const storage::FileLock lock(path);
    RecordFile file;
    file.open(path, storage::EquationRecordLength);
    EquationRecord current;
    file.readRecord(n, current);
    // Only the four shown texts are compared, so a changed record is overwritten only if its texts
    // still match expected.
    const bool unchanged = sameTexts(current, expected);
    if (unchanged)
        file.writeRecord(n, record);
    file.close();
    return unchanged;
}

} // namespace catalogue
