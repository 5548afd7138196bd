#pragma once

#include "exchange/entry.h"

// The catalogue as a PDF for printing: the entries as the main window shows them, one block each
// (name, equation, variables, description), in the program's fonts, on A4. Needs a
// QGuiApplication (a display is not needed: the offscreen platform will do).
namespace exchange {

bool writePdf(const Entries &entries, const QString &path, QString &error);

} // namespace exchange
