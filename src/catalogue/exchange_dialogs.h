#pragma once

#include "exchange/entry.h"

#include <QString>

class QPrinter;
class QWidget;

// Export, print and the choice of a file to import, from any window: the dialogs that ask the
// user stand behind one seam, so that tests answer them without a window.
namespace catalogue {

class ExchangeDialogs
{
public:
    virtual ~ExchangeDialogs() = default;
    // The file to export to, with the extension of its format (.json, .csv, .md, .tex or .pdf:
    // the filter chosen gives it when the name typed has none); empty when the user cancels.
    virtual QString exportFile(QWidget *parent);
    // A JSON or CSV file to import; empty when the user cancels.
    virtual QString importFile(QWidget *parent);
    // The print dialog sets `printer` up; false when the user cancels.
    virtual bool choosePrinter(QWidget *parent, QPrinter &printer);
};

// The dialogs in use; a test puts its own in place, nullptr restores the real ones.
ExchangeDialogs &exchangeDialogs();
void setExchangeDialogs(ExchangeDialogs *dialogs);

// Asks for a file and writes the entries to it in the format its extension names. What went wrong
// is shown in a message; true when the file was written.
bool exportEntries(QWidget *parent, const exchange::Entries &entries);

// Asks for a printer and prints the entries as the PDF lays them out; true when printed.
bool printEntries(QWidget *parent, const exchange::Entries &entries);

} // namespace catalogue
