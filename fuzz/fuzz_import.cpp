// The import readers over arbitrary files: JSON and CSV are read or refused with a reason, never
// anything else; what is read is written and read back the same; the plan for it fills no title
// twice and refuses more entries than there are titles; the report formats of it compile (LaTeX
// braces balance).
//
// Input: one byte that picks the format (even: JSON, odd: CSV), then the file's contents.
#include "exchange/csv_format.h"
#include "exchange/import_plan.h"
#include "exchange/json_format.h"
#include "exchange/report_formats.h"
#include "fuzz_scratch.h"

#include <set>

using namespace exchange;
using fuzzsupport::require;

namespace {

// Braces of LaTeX balance, commands and escaped characters aside.
bool bracesBalance(const QString &latex)
{
    int depth = 0;
    for (qsizetype i = 0; i < latex.size() && depth >= 0; ++i) {
        const QChar c = latex.at(i);
        if (c == u'\\') {
            if (i + 1 < latex.size() && latex.at(i + 1).isLetter())
                while (i + 1 < latex.size() && latex.at(i + 1).isLetter())
                    ++i;
            else
                ++i;
        } else if (c == u'{') {
            ++depth;
        } else if (c == u'}') {
            --depth;
        }
    }
    return depth == 0;
}

void checkPlan(const Entries &entries)
{
    const Records empty{};
    for (const Unstorable u : {Unstorable::LeaveOut, Unstorable::SaveAsQuestionMark}) {
        const ImportPlan plan = planImport(entries, empty, u);
        require(plan.refused == (entries.size() > storage::SlotCount));
        require(plan.entries.size() == entries.size());
        std::set<int> taken;
        for (const PlannedEntry &p : plan.entries) {
            require((p.slot == 0) != p.reason.isEmpty());
            require(p.slot == 0 || taken.insert(p.slot).second);
            if (p.slot != 0)
                require(entryProblem(p.entry).isEmpty());
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    const bool json = data[0] % 2 == 0;
    const QByteArray file(reinterpret_cast<const char *>(data + 1),
                          static_cast<qsizetype>(size - 1));
    const ReadResult read = json ? readJson(file) : readCsv(file);
    require(read.ok() || read.entries.isEmpty());
    if (!read.ok())
        return 0;
    const ReadResult again =
        json ? readJson(writeJson(read.entries)) : readCsv(writeCsv(read.entries));
    require(again.ok() && again.entries == read.entries);
    checkPlan(read.entries);
    for (const Entry &e : read.entries)
        require(bracesBalance(latexMath(e.equation)) && bracesBalance(latexText(e.name)));
    writeMarkdownTable(read.entries);
    writeMarkdownList(read.entries);
    return 0;
}
