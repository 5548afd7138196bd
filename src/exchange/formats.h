#pragma once

#include "exchange/entry.h"
#include "exchange/text_file.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// The formats the catalogue leaves the program in, and the two it comes back from.
namespace exchange {

enum class Format { Json, Csv, Markdown, MarkdownList, Latex, Pdf };

// "json", "csv", "md", "md-list", "tex", "pdf".
std::optional<Format> formatNamed(const QString &name);
// By the file's extension: .json, .csv, .md, .tex, .pdf (in any case).
std::optional<Format> formatOfFile(const QString &path);
bool canImport(Format format);

// The entries in a text format (every format but PDF).
QByteArray writeEntries(const Entries &entries, Format format);

// A PDF is drawn with the display libraries, which the logic layer does without: the program
// hands in the writer (exchange/pdf_format.h) where it has them. It writes the file at `path`, or
// returns false with a sentence in `error`.
using PdfWriter = std::function<bool(const Entries &, const QString &path, QString &error)>;
void setPdfWriter(PdfWriter writer);
const PdfWriter &pdfWriter();

// The entries of a JSON or CSV file to import (`format` one of the two), read no further than an
// import reads; the error names the file and says what is wrong with it.
ReadResult readImportFile(const QString &path, Format format);

// Writes the entries to the file at `path` in `format`: a text format whole or not at all (the
// file is replaced only once the new one is complete), a PDF through the writer handed in. Never
// the catalogue's own data file. False with a sentence in `error` when it cannot be written.
bool writeEntriesToFile(const Entries &entries, Format format, const QString &path, QString &error);

} // namespace exchange
