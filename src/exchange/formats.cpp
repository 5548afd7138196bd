/*
 * Ties format names and file extensions to Format values and sends each export or import to its
 * writer or reader. writeEntries picks the text writer for a format. writeEntriesToFile refuses
 * the data file, then writes through QSaveFile or through the installed PDF writer. readImportFile
 * reads a JSON or CSV file with a cap on its size. The PDF writer sits in a function-local static
 * set by setPdfWriter, and stays empty until that call.
 */
#include "exchange/formats.h"

#include "exchange/csv_format.h"
#include "exchange/json_format.h"
#include "exchange/report_formats.h"
#include "storage/special_folder.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <array>
#include <utility>

namespace exchange {

namespace {

struct FormatName
{
    const char *name;
    // md-list has an empty extension, so formatOfFile never picks it and a .md file means the
    // Markdown table.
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
    // Empty until setPdfWriter stores one; an empty std::function tests false, which
    // writeEntriesToFile checks before calling it.
    static PdfWriter writer;
    return writer;
}

bool writeFile(const QString &path, const QByteArray &bytes, QString &error)
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed or
    // short write leaves any existing file untouched.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    error = QStringLiteral("%1 cannot be written: %2").arg(path, file.errorString());
    return false;
}

// Whether the path names the catalogue's own data file, which an export must not replace.
bool isDataFile(const QString &path)
{
    const QFileInfo target(path);
    const QFileInfo data(storage::DataFilePath());
    // Both files must exist because canonicalFilePath is empty for a missing file, and two empty
    // paths would otherwise match; comparing canonical paths catches another spelling of the data
    // file's path or a link to it.
    return target.exists() && data.exists() &&
           target.canonicalFilePath() == data.canonicalFilePath();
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
        // PDF has no text form: writeEntries gives empty bytes for it, and writeEntriesToFile
        // sends PDFs to the writer instead.
        break;
    }
    return {};
}

void setPdfWriter(PdfWriter writer) { installedPdfWriter() = std::move(writer); }

const PdfWriter &pdfWriter() { return installedPdfWriter(); }

bool writeEntriesToFile(const Entries &entries, Format format, const QString &path, QString &error)
{
    // Checked before any format is written, PDF included.
    if (isDataFile(path)) {
        error =
            QStringLiteral("%1 is the catalogue's data file; export to another file.").arg(path);
        return false;
    }
    if (format != Format::Pdf)
        return writeFile(path, writeEntries(entries, format), error);
    if (!pdfWriter()) {
        error = QStringLiteral("This program was built without its PDF writer.");
        return false;
    }
    return pdfWriter()(entries, path, error);
}

ReadResult readImportFile(const QString &path, Format format)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString())};
    // A larger file is refused unread.
    const QByteArray bytes = file.read(MaxImportFileSize + 1);
    // Any format but Json is read as CSV, so the caller must pass one of the two formats canImport
    // accepts.
    ReadResult read = format == Format::Json ? readJson(bytes) : readCsv(bytes);
    if (!read.ok())
        read.error = QStringLiteral("%1: %2").arg(path, read.error);
    return read;
}

} // namespace exchange
