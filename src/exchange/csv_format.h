#pragma once

#include "exchange/text_file.h"

// The catalogue as CSV (RFC 4180): UTF-8, records ended by CR LF, a header naming the columns
//
//   name,equation,variables,description,slot
//
// A field holding a comma, a quote, a line break or a leading or trailing space is quoted, its
// quotes doubled. The variables' lines are one field, its lines broken by CR LF. On reading, the
// header may name the columns in any order and in any case; "name" is needed, the others may be
// left out, columns of other names are passed over. Blank lines are passed over.
namespace exchange {

QByteArray writeCsv(const Entries &entries);
ReadResult readCsv(const QByteArray &bytes);

} // namespace exchange
