#pragma once

#include "exchange/entry.h"

// The catalogue as a PDF for printing, or printed: the entries as the main window shows them, one
// block each (name, equation, variables, description), in the program's fonts; the PDF on A4. Needs
// a QGuiApplication (a display is not needed: the offscreen platform will do).
class QPagedPaintDevice;

namespace exchange {

// Draws the entries on a paged device a painter can begin on (a PDF writer, a printer), in the
// device's own page size and margins; false with a sentence in `error` when it cannot be drawn on.
bool paintEntries(const Entries &entries, QPagedPaintDevice &device, QString &error);

bool writePdf(const Entries &entries, const QString &path, QString &error);

} // namespace exchange
