/*
 * Implements the real dialogs behind the ExchangeDialogs seam, and the export and print flows that
 * reach them only through exchangeDialogs(), so that a replacement installed with
 * setExchangeDialogs answers in their place. exportEntries refuses an empty list, asks for a path,
 * takes the format from its extension, puts the PDF writer in place when none is set, and writes.
 * printEntries sets up a high-resolution printer with 20 mm margins, asks for a printer and paints
 * the entries. Any failure reaches the user as a message through shell::showMessage, and the
 * caller only gets false.
 */
#include "catalogue/exchange_dialogs.h"

#include "exchange/formats.h"
#include "exchange/pdf_format.h"
#include "shell/message_box.h"

#include <QDir>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QStandardPaths>

namespace catalogue {

namespace {

const QString kNothingToExport = QStringLiteral("The catalogue holds no entries to export.");
const QString kNothingToPrint = QStringLiteral("The catalogue holds no entries to print.");
const QString kNotPrinted = QStringLiteral("The entries could not be printed: %1");

// The export's filters, the format of each its extension.
const QStringList kExportFilters = {
    QStringLiteral("JSON (*.json)"),
    QStringLiteral("CSV (*.csv)"),
    QStringLiteral("Markdown (*.md)"),
    QStringLiteral("LaTeX (*.tex)"),
    QStringLiteral("PDF for printing (*.pdf)"),
};

// A function-local static pointer, returned by reference so that setExchangeDialogs can assign to
// it; nullptr means the real dialogs are used.
ExchangeDialogs *&installed()
{
    static ExchangeDialogs *dialogs = nullptr;
    return dialogs;
}

// The user's Documents folder, or the home folder when the platform reports none as an empty
// string.
QString startFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

} // namespace

QString ExchangeDialogs::exportFile(QWidget *parent)
{
    // Starts on JSON; the dialog writes the filter the user chose back into this string.
    QString filter = kExportFilters.first();
    QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("Export"),
                                                startFolder() + QStringLiteral("/equations.json"),
                                                kExportFilters.join(QStringLiteral(";;")), &filter);
    // A cancelled dialog returns an empty path, which is passed on as it is; a path whose
    // extension already names a format is returned unchanged.
    if (path.isEmpty() || exchange::formatOfFile(path))
        return path;
    // A name typed without an extension takes the filter's.
    static const QRegularExpression extension(QStringLiteral("\\*(\\.\\w+)\\)"));
    // The pattern captures the extension inside the filter's parentheses: with "CSV (*.csv)"
    // chosen, "equations" becomes "equations.csv". A name whose extension names no format, such as
    // "notes.txt", gets one added too: "notes.txt.csv".
    return path + extension.match(filter).captured(1);
}

QString ExchangeDialogs::importFile(QWidget *parent)
{
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Import"), startFolder(),
                                        QStringLiteral("Catalogue files (*.json *.csv);;JSON "
                                                       "(*.json);;CSV (*.csv)"));
}

// The dialog sets up `printer` in place; any result but Accepted counts as a cancel.
bool ExchangeDialogs::choosePrinter(QWidget *parent, QPrinter &printer)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Print"));
    return dialog.exec() == QDialog::Accepted;
}

// The installed dialogs when there are any, else a function-local static real one that is created
// on the first call.
ExchangeDialogs &exchangeDialogs()
{
    static ExchangeDialogs real;
    return installed() ? *installed() : real;
}

// Only the pointer is stored, so the caller keeps ownership and must keep the object alive until
// nullptr is set again.
void setExchangeDialogs(ExchangeDialogs *dialogs) { installed() = dialogs; }

bool exportEntries(QWidget *parent, const exchange::Entries &entries)
{
    // Checked before any dialog opens, so an empty catalogue never brings up the file dialog.
    if (entries.isEmpty()) {
        shell::showMessage(kNothingToExport);
        return false;
    }
    const QString path = exchangeDialogs().exportFile(parent);
    if (path.isEmpty())
        return false;
    // With no format the error is set here; the write below is then skipped and this error is the
    // one shown.
    const std::optional<exchange::Format> format = exchange::formatOfFile(path);
    QString error;
    if (!format)
        error = QStringLiteral("%1 has no extension of a format: use .json, .csv, .md, .tex or "
                               ".pdf.")
                    .arg(path);
    // The windows draw their PDFs themselves.
    if (!exchange::pdfWriter())
        exchange::setPdfWriter(&exchange::writePdf);
    // When the write fails, the message shown is whatever `error` holds after the call.
    if (format && exchange::writeEntriesToFile(entries, *format, path, error))
        return true;
    shell::showMessage(error);
    return false;
}

bool printEntries(QWidget *parent, const exchange::Entries &entries)
{
    if (entries.isEmpty()) {
        shell::showMessage(kNothingToPrint);
        return false;
    }
    // The margins are set before the dialog, so the user sees them there and may change them.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Equations"));
    printer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    // A cancel returns false with no message.
    if (!exchangeDialogs().choosePrinter(parent, printer))
        return false;
    QString error;
    if (exchange::paintEntries(entries, printer, error))
        return true;
    shell::showMessage(kNotPrinted.arg(error));
    return false;
}

} // namespace catalogue
