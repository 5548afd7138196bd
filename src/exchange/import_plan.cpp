/*
 * Decides where each imported entry goes, and writes the entries for importEntries. planImport
 * lists the free titles in ascending order and checks each entry in the file's order, in turn:
 * entryProblem, then unstorable characters, then sameEntryProblem. An entry with no problem takes
 * the lowest free title left. Entries already planned count like catalogue entries when later ones
 * are checked for duplicates. previewImport plans against a fresh read of the data file.
 * importEntries reads, plans and writes with the file's lock held, so the plan matches the file it
 * changes.
 */
#include "exchange/import_plan.h"

#include "exchange/text_file.h"
#include "storage/file_steps.h"
#include "storage/record_file.h"
#include "storage/special_folder.h"

#include <algorithm>

namespace exchange {

namespace {

struct FieldRule
{
    const char *noun;
    // A pointer to member, so one loop can read each Entry field.
    QString Entry::*text;
    std::size_t width;
    bool multiLine;
};
const FieldRule kFields[] = {
    {"name", &Entry::name, storage::NameWidth, false},
    {"equation", &Entry::equation, storage::EquationWidth, false},
    {"variables", &Entry::variables, storage::VariablesWidth, true},
    {"description", &Entry::description, storage::DescriptionWidth, false},
};

QString fieldProblem(const Entry &entry, const FieldRule &rule)
{
    const QString &text = entry.*rule.text;
    const QString noun = QLatin1StringView(rule.noun);
    const qsizetype refused = storage::firstRefusedCharacter(text, rule.multiLine);
    // A refused control character is reported before length, even when the field is also too long.
    if (refused != -1)
        return QStringLiteral("the %1 holds the control character %2")
            .arg(noun, codePoint(text.at(refused).unicode()));
    const qsizetype length =
        storage::storedLength(rule.multiLine ? storage::toStoredLineBreaks(text) : text);
    if (length <= static_cast<qsizetype>(rule.width))
        return {};
    return QStringLiteral("the %1 %2 %3 characters%4; the catalogue keeps %5")
        .arg(noun, rule.multiLine ? QStringLiteral("take") : QStringLiteral("takes"))
        .arg(length)
        .arg(rule.multiLine ? QStringLiteral(" (a line break counts as two)") : QString())
        .arg(rule.width);
}

Records readAll(storage::RecordFile &file)
{
    Records records{};
    // Does the same as readCatalogue, but from a file the caller has already opened and locked.
    const qint64 count = std::min<qint64>(file.recordCount(), storage::SlotCount);
    for (qint64 n = 1; n <= count; ++n)
        file.readNext(records[static_cast<std::size_t>(n)]);
    return records;
}

} // namespace

int ImportPlan::added() const
{
    // An entry is added exactly when it has a title, so added() plus leftOut() is always the
    // number of entries.
    return static_cast<int>(std::count_if(entries.cbegin(), entries.cend(),
                                          [](const PlannedEntry &p) { return p.slot != 0; }));
}

int ImportPlan::leftOut() const { return static_cast<int>(entries.size()) - added(); }

QString entryProblem(const Entry &entry)
{
    // A missing name is reported before any field rule.
    if (!storage::nameGiven(entry.name))
        return QStringLiteral("it has no name");
    for (const FieldRule &rule : kFields) {
        QString problem = fieldProblem(entry, rule);
        if (!problem.isEmpty())
            return problem;
    }
    return {};
}

namespace {

// Why an entry that keeps the editor's rules is still left out: the same name and equation are in
// the catalogue already, or go into it from earlier in the same file.
QString sameEntryProblem(const Entry &entry, const Records &onDisk, const ImportPlan &planned)
{
    const storage::EquationRecord record = recordOf(entry);
    for (int n = 1; n <= storage::SlotCount; ++n) {
        const storage::EquationRecord &r = onDisk[static_cast<std::size_t>(n)];
        // Only titles that hold text are compared, and the message names the title that already
        // has the entry.
        if (storage::holdsText(r) && storage::sameEntry(r, record))
            return QStringLiteral("the same name and equation are already in the catalogue "
                                  "(title %1)")
                .arg(n);
    }
    for (const PlannedEntry &p : planned.entries)
        if (p.slot != 0 && storage::sameEntry(recordOf(p.entry), record))
            return QStringLiteral("the same name and equation come earlier in the file (for "
                                  "title %1)")
                .arg(p.slot);
    return {};
}

} // namespace

ImportPlan planImport(const Entries &entries, const Records &onDisk, Unstorable unstorable)
{
    // Gives every entry the same answer.
    return planImport(entries, onDisk, QList<Unstorable>(entries.size(), unstorable));
}

ImportPlan planImport(const Entries &entries, const Records &onDisk, const QList<Unstorable> &each)
{
    ImportPlan plan;
    QList<int> free;
    // Free titles are collected in ascending order, so takeFirst hands out the lowest one.
    for (int n = 1; n <= storage::SlotCount; ++n)
        if (!storage::holdsText(onDisk[static_cast<std::size_t>(n)]))
            free << n;
    plan.freeSlots = static_cast<int>(free.size());
    // Refusal depends only on the counts: 4 entries against 3 free titles refuses all 4, even
    // those that would be left out anyway.
    plan.refused = entries.size() > free.size();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const Entry &e = entries.at(i);
        // An entry without its own answer is left out.
        const Unstorable unstorable = i < each.size() ? each.at(i) : Unstorable::LeaveOut;
        PlannedEntry p{e, 0, entryProblem(e), {}};
        // lost is filled for every entry, including those saved with "?", so the report can list
        // the characters that were replaced.
        p.lost = storage::unstorableCharacters(e.name + e.equation + e.variables + e.description);
        if (p.reason.isEmpty() && !p.lost.isEmpty() && unstorable == Unstorable::LeaveOut)
            p.reason = QStringLiteral("the catalogue cannot hold these characters: %1 (they would "
                                      "be saved as \"?\")")
                           .arg(storage::spacedCharacters(p.lost));
        if (p.reason.isEmpty())
            p.reason = sameEntryProblem(e, onDisk, plan);
        if (plan.refused)
            p.reason = refusalMessage(plan);
        else if (p.reason.isEmpty())
            p.slot = free.takeFirst();
        plan.entries.append(p);
    }
    return plan;
}

ImportPlan previewImport(const Entries &entries, Unstorable unstorable)
{
    return planImport(entries, readCatalogue(), unstorable);
}

ImportPlan importEntries(const Entries &entries, Unstorable unstorable)
{
    storage::EnsureDataFolder();
    const QString path = storage::DataFilePath();
    // The lock object stays in scope across the read, the plan and the writes.
    const storage::FileLock lock(path);
    storage::RecordFile file;
    file.open(path, storage::EquationRecordLength);
    ImportPlan plan = planImport(entries, readAll(file), unstorable);
    for (const PlannedEntry &p : plan.entries)
        if (p.slot != 0)
            file.writeRecord(p.slot, recordOf(p.entry));
    file.close();
    return plan;
}

QString refusalMessage(const ImportPlan &plan)
{
    const int count = static_cast<int>(plan.entries.size());
    // For 5 entries and 1 free title: "the file holds 5 entries and the catalogue has 1 free
    // title".
    return QStringLiteral("the file holds %1 %2 and the catalogue has %3 free %4 (it holds at most "
                          "%5 entries)")
        .arg(count)
        .arg(count == 1 ? QStringLiteral("entry") : QStringLiteral("entries"))
        .arg(plan.freeSlots)
        .arg(plan.freeSlots == 1 ? QStringLiteral("title") : QStringLiteral("titles"))
        .arg(storage::SlotCount);
}

} // namespace exchange
