#include "exchange/formats.h"

#include "exchange/csv_format.h"
#include "exchange/json_format.h"
#include "exchange/report_formats.h"

#include <QFileInfo>

#include <array>
#include <utility>

namespace exchange {

namespace {

struct FormatName
{
    const char *name;
    const char *extension;
    Format format;
};
constexpr std::array<FormatName, 6> kFormats = {{
    {"json", "json", Format::Json},
    {"csv", "csv", Format::Csv},
    {"md", "md", Format::Markdown},
    {"md-list", "", Format::MarkdownList},
    {"tex", "tex", Format::Latex},
    {"pdf", "pdf", Format::Pdf},
}};

PdfWriter &installedPdfWriter()
{
    static PdfWriter writer;
    return writer;
}

} // namespace

std::optional<Format> formatNamed(const QString &name)
{
    for (const FormatName &f : kFormats)
        if (name.compare(QLatin1StringView(f.name), Qt::CaseInsensitive) == 0)
            return f.format;
    return std::nullopt;
}

std::optional<Format> formatOfFile(const QString &path)
{
    const QString extension = QFileInfo(path).suffix();
    for (const FormatName &f : kFormats)
        if (*f.extension &&
            extension.compare(QLatin1StringView(f.extension), Qt::CaseInsensitive) == 0)
            return f.format;
    return std::nullopt;
}

bool canImport(Format format) { return format == Format::Json || format == Format::Csv; }

QByteArray writeEntries(const Entries &entries, Format format)
{
    switch (format) {
    case Format::Json:
        return writeJson(entries);
    case Format::Csv:
        return writeCsv(entries);
    case Format::Markdown:
        return writeMarkdownTable(entries);
    case Format::MarkdownList:
        return writeMarkdownList(entries);
    case Format::Latex:
        return writeLatex(entries);
    case Format::Pdf:
        break;
    }
    return {};
}

void setPdfWriter(PdfWriter writer) { installedPdfWriter() = std::move(writer); }

const PdfWriter &pdfWriter() { return installedPdfWriter(); }

} // namespace exchange
