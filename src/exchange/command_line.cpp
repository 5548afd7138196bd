/*
 * Runs the export and import commands against the catalogue. readOptions fills an Options from the
 * arguments for both: export takes the format from --format or the file's extension, picks entries
 * by title number, and writes to the file or to `out`; import reads a JSON or CSV file, plans it
 * against the catalogue, and lists the plan, importing unless --dry-run is given. Each step
 * reports failure through one shared error string, which ends the run with ExitUnusable; a
 * base::Error thrown on the way becomes "Error N: description". numberList reads "1,3-5" lists for
 * both commands.
 */
#include "exchange/command_line.h"

#include "base/error.h"
#include "exchange/formats.h"
#include "exchange/import_plan.h"
#include "exchange/text_file.h"
#include "storage/special_folder.h"

#include <QFile>

#include <set>

namespace exchange {

namespace {

struct Options
{
    // Empty for export means the entries go to standard output.
    QString file;
    QString format;
    QString entries;
    bool dryRun = false;
    bool saveWithQuestionMarks = false;
};

// Reads the options; false with `error` for an unknown or incomplete one.
bool readOptions(const QStringList &args, bool importing, Options &o, QString &error)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        // Accepts "--format=x" or "--format x", consuming the next argument in the second form. It
        // returns true whenever the argument is this option, even without a value, so the loop
        // moves on with the error set.
        const auto value = [&](const QString &option, QString &into) {
            if (a.startsWith(option + u'=')) {
                into = a.mid(option.size() + 1);
                return true;
            }
            if (a != option)
                return false;
            if (i + 1 >= args.size())
                error = QStringLiteral("%1 needs a value.").arg(option);
            else
                into = args.at(++i);
            return true;
        };
        // A repeated option keeps the last value.
        if (value(QStringLiteral("--format"), o.format) ||
            value(QStringLiteral("--entries"), o.entries))
            continue;
        // The import flags are unknown options to export. A lone "-" counts as a file name. A
        // later error overwrites an earlier one, and reading goes on to the end.
        if (importing && a == QLatin1StringView("--dry-run"))
            o.dryRun = true;
        else if (importing && a == QLatin1StringView("--save-with-question-marks"))
            o.saveWithQuestionMarks = true;
        else if (a.startsWith(u'-') && a != QLatin1StringView("-"))
            error = QStringLiteral("Unknown option %1.").arg(a);
        else if (!o.file.isEmpty())
            error = QStringLiteral("Give one file; \"%1\" is one too many.").arg(a);
        else
            o.file = a;
    }
    return error.isEmpty();
}

std::optional<Format> chosenFormat(const Options &o, QString &error)
{
    // --format wins over the file's extension.
    if (!o.format.isEmpty()) {
        const std::optional<Format> f = formatNamed(o.format);
        if (!f)
            error = QStringLiteral("Unknown format \"%1\": use json, csv, md, md-list, tex or pdf.")
                        .arg(o.format);
        return f;
    }
    const std::optional<Format> f = formatOfFile(o.file);
    if (!f && !o.file.isEmpty())
        error = QStringLiteral("\"%1\" has no extension this program knows; say the format with "
                               "--format.")
                    .arg(o.file);
    else if (!f)
        error = QStringLiteral("Say the format with --format: json, csv, md, md-list, tex or pdf.");
    return f;
}

// The entries to export: every entry, or those of the titles listed.
std::optional<Entries> exportedEntries(const Options &o, QString &error)
{
    const Entries all = entriesOf(readCatalogue());
    if (o.entries.isEmpty())
        return all;
    // Titles run from 1 to storage::SlotCount; the chosen entries come in ascending order with
    // repeats removed, as numberList returns them.
    const std::optional<QList<int>> titles = numberList(o.entries, storage::SlotCount, error);
    if (!titles)
        return std::nullopt;
    Entries chosen;
    for (const int n : *titles) {
        const auto it =
            std::find_if(all.cbegin(), all.cend(), [n](const Entry &e) { return e.slot == n; });
        if (it == all.cend()) {
            error = QStringLiteral("Title %1 holds no entry.").arg(n);
            return std::nullopt;
        }
        chosen << *it;
    }
    return chosen;
}

int exportTo(const Options &o, Format format, const Entries &entries, QTextStream &out,
             QString &error)
{
    // A PDF cannot go to the text stream.
    if (format == Format::Pdf && o.file.isEmpty()) {
        error = QStringLiteral("A PDF needs a file to be written to.");
        return ExitUnusable;
    }
    if (o.file.isEmpty()) {
        out << QString::fromUtf8(writeEntries(entries, format));
        out.flush();
        return ExitDone;
    }
    return writeEntriesToFile(entries, format, o.file, error) ? ExitDone : ExitUnusable;
}

} // namespace

// Each comma-separated part is "n" or "a-b", split at its first dash, so "-2" fails as an empty
// start. Any bad part rejects the whole list. Example: "5, 1-3,3" gives the set {1,2,3,5}, listed
// in ascending order.
std::optional<QList<int>> numberList(const QString &list, int last, QString &error)
{
    std::set<int> numbers;
    for (const QString &part : list.split(u',')) {
        const QString p = part.trimmed();
        const qsizetype dash = p.indexOf(u'-');
        bool fromOk = false, toOk = dash == -1;
        const int from = (dash == -1 ? p : p.left(dash)).toInt(&fromOk);
        const int to = dash == -1 ? from : p.mid(dash + 1).toInt(&toOk);
        if (!fromOk || !toOk || from < 1 || to < from || to > last) {
            error = QStringLiteral("\"%1\" is not a list of numbers from 1 to %2 such as 1,3-5.")
                        .arg(list)
                        .arg(last);
            return std::nullopt;
        }
        for (int n = from; n <= to; ++n)
            numbers.insert(n);
    }
    return QList<int>(numbers.begin(), numbers.end());
}

// Parses as export would, without reading the catalogue; an option error gives false.
bool exportNeedsPdf(const QStringList &args)
{
    Options o;
    QString error;
    return readOptions(args, false, o, error) && chosenFormat(o, error) == Format::Pdf;
}

int runExport(const QStringList &args, QTextStream &out, QTextStream &err)
{
    Options o;
    QString error;
    std::optional<Format> format;
    std::optional<Entries> entries;
    int status = ExitUnusable;
    try {
        // Each step runs only if the one before succeeded and sets `error` when it fails.
        if (readOptions(args, false, o, error) && (format = chosenFormat(o, error)) &&
            (entries = exportedEntries(o, error)))
            status = exportTo(o, *format, *entries, out, error);
    } catch (const base::Error &e) {
        error = QStringLiteral("Error %1: %2").arg(e.number()).arg(e.description());
    }
    if (!error.isEmpty())
        err << error << Qt::endl;
    // Any error, including one thrown after exportTo chose a status, ends with ExitUnusable.
    return error.isEmpty() ? status : ExitUnusable;
}

namespace {

std::optional<Entries> importedEntries(const Options &o, QString &error)
{
    if (o.file.isEmpty()) {
        error = QStringLiteral("Name the file to import.");
        return std::nullopt;
    }
    // chosenFormat sets the error whenever it finds no format, so *format below is reached only
    // with a format.
    const std::optional<Format> format = chosenFormat(o, error);
    if (format && !canImport(*format))
        error = QStringLiteral("Only JSON and CSV files can be imported.");
    if (!error.isEmpty())
        return std::nullopt;
    const ReadResult read = readImportFile(o.file, *format);
    if (!read.ok()) {
        error = read.error;
        return std::nullopt;
    }
    if (o.entries.isEmpty())
        return read.entries;
    if (read.entries.isEmpty()) {
        error = QStringLiteral("%1 holds no entries to choose from.").arg(o.file);
        return std::nullopt;
    }
    // Here numbers are positions in the file, from 1 to its count of entries, hence n - 1.
    const std::optional<QList<int>> chosen =
        numberList(o.entries, static_cast<int>(read.entries.size()), error);
    if (!chosen)
        return std::nullopt;
    Entries entries;
    for (const int n : *chosen)
        entries << read.entries.at(n - 1);
    return entries;
}

QString entryLabel(const PlannedEntry &p, qsizetype index)
{
    const QString name = p.entry.name.trimmed();
    // A nameless entry is named by its 1-based position in the file.
    return name.isEmpty() ? QStringLiteral("entry %1").arg(index + 1)
                          : QStringLiteral("\"%1\"").arg(name);
}

void listPlan(const ImportPlan &plan, bool dryRun, QTextStream &out)
{
    for (qsizetype i = 0; i < plan.entries.size(); ++i) {
        const PlannedEntry &p = plan.entries.at(i);
        // Slot 0 marks an entry the plan leaves out; "added    " is padded to the width of "would
        // add" and "left out ".
        if (p.slot == 0)
            out << QStringLiteral("left out  %1: %2").arg(entryLabel(p, i), p.reason);
        else
            out << QStringLiteral("%1 %2 to title %3")
                       .arg(dryRun ? QStringLiteral("would add") : QStringLiteral("added    "),
                            entryLabel(p, i))
                       .arg(p.slot);
        if (p.slot != 0 && !p.lost.isEmpty())
            out << QStringLiteral(" (saved with \"?\" for: %1)")
                       .arg(storage::spacedCharacters(p.lost));
        out << u'\n';
    }
    // Free titles after the import: those free now minus those the plan fills.
    const int freeAfter = plan.freeSlots - plan.added();
    out << QStringLiteral("%1 %2 of %3 entries, %4 left out; %5 of %6 titles %7 free.")
               .arg(dryRun ? QStringLiteral("Would add") : QStringLiteral("Added"))
               .arg(plan.added())
               .arg(plan.entries.size())
               .arg(plan.leftOut())
               .arg(freeAfter)
               .arg(storage::SlotCount)
               .arg(dryRun ? QStringLiteral("would be") : QStringLiteral("are"))
        << Qt::endl;
}

} // namespace

int runImport(const QStringList &args, QTextStream &out, QTextStream &err)
{
    Options o;
    QString error;
    try {
        std::optional<Entries> entries;
        if (readOptions(args, true, o, error) && (entries = importedEntries(o, error))) {
            const Unstorable unstorable =
                o.saveWithQuestionMarks ? Unstorable::SaveAsQuestionMark : Unstorable::LeaveOut;
            ImportPlan plan = planImport(*entries, readCatalogue(), unstorable);
            // A refused plan leaves the catalogue untouched and ends with ExitLeftOut.
            if (plan.refused) {
                // With no title free the catalogue says what it says to New.
                err << (plan.freeSlots == 0
                            ? QStringLiteral("Database is full. Delete a record to add new.")
                            : QStringLiteral("Nothing was imported: %1. Choose at most %2 with "
                                             "--entries.")
                                  .arg(refusalMessage(plan))
                                  .arg(plan.freeSlots))
                    << Qt::endl;
                return ExitLeftOut;
            }
            if (!o.dryRun)
                plan = importEntries(*entries, unstorable);
            listPlan(plan, o.dryRun, out);
            // ExitDone only when every entry found a title.
            return plan.leftOut() == 0 && !plan.refused ? ExitDone : ExitLeftOut;
        }
    } catch (const base::Error &e) {
        error = QStringLiteral("Error %1: %2").arg(e.number()).arg(e.description());
    }
    // Reached when the options, the file or the entries could not be used, or when a base::Error
    // was thrown.
    err << error << Qt::endl;
    return ExitUnusable;
}

} // namespace exchange
