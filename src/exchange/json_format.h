#pragma once

#include "exchange/text_file.h"

// The catalogue as JSON (UTF-8, members in this order):
//
//   {
//     "version": 1,
//     "entries": [
//       {
//         "name": "Kinetic energy",
//         "equation": "E = m*v^2/2",
//         "variables": ["E = energy", "m = mass", "v = speed"],
//         "description": "moving body",
//         "slot": 1
//       }
//     ]
//   }
//
// "version" is the format's version, 1; a reader refuses any other. "variables" holds the
// definition's lines. "slot" is the title the entry had (1 to 15, or null for none); an import
// fills free titles and does not need it. On reading, a missing text is empty, a missing "slot" is
// none, and other members are passed over.
namespace exchange {

inline constexpr int JsonVersion = 1;

QByteArray writeJson(const Entries &entries);
ReadResult readJson(const QByteArray &bytes);

} // namespace exchange
