#pragma once

#include <QList>
#include <QStringList>
#include <QTextStream>

#include <optional>

// The command line's two verbs for the catalogue's files, without a display:
//
//   vontrel export [--format json|csv|md|md-list|tex|pdf] [--entries 1,3-5] [FILE]
//   vontrel import FILE [--format json|csv] [--entries 1,3-5] [--dry-run]
//                       [--save-with-question-marks]
//
// `args` are the words after the verb. The format follows FILE's extension unless --format says
// otherwise; export writes to standard output without FILE (every format but PDF). Export's
// --entries are titles (1 to 15), import's the entries' places in the file. Import lists on
// standard output what it added and what it left out and why; --dry-run lists what it would do and
// changes nothing. An entry whose characters the catalogue cannot hold is left out, unless
// --save-with-question-marks stores them as "?" (the editor's question, answered beforehand).
//
// Exit status: 0 done; 1 entries were left out (or the file was refused whole, having more
// entries than the catalogue has free titles); 2 the input cannot be used (an unknown option, a
// file that cannot be read or written, a file that is not a catalogue) and nothing was changed.
namespace exchange {

inline constexpr int ExitDone = 0;
inline constexpr int ExitLeftOut = 1;
inline constexpr int ExitUnusable = 2;

int runExport(const QStringList &args, QTextStream &out, QTextStream &err);
// Whether these export arguments ask for a PDF, which is drawn with the display libraries: the
// program then runs the export under a QGuiApplication (the offscreen platform will do) with the
// PDF writer handed in (formats.h).
bool exportNeedsPdf(const QStringList &args);
int runImport(const QStringList &args, QTextStream &out, QTextStream &err);

// "1,3-5" as the numbers 1, 3, 4, 5 (each once, in order), each from 1 to `last`; nothing, and
// `error`, for a list that cannot be read.
std::optional<QList<int>> numberList(const QString &list, int last, QString &error);

} // namespace exchange
