#pragma once

#include "exchange/entry.h"

#include <QByteArray>
#include <QString>

#include <optional>

// What every file to import must be before its format is read: small, UTF-8 text.
namespace exchange {

// A catalogue of 15 entries takes a few kilobytes in any format; a larger file is not one.
inline constexpr qint64 MaxImportFileSize = qint64{1024} * 1024;

// Entries read from a file, or why the file cannot be read (then nothing of it is used).
struct ReadResult
{
    Entries entries;
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// The file's text: UTF-8 (a leading byte-order mark is skipped) holding no control character
// but tabs and line breaks. Otherwise nothing, and `error` says what is wrong and where.
std::optional<QString> importText(const QByteArray &bytes, QString &error);

// "U+0007" for a character.
QString codePoint(char32_t c);

// "line 3, column 7" for a position in a text.
QString placeIn(const QString &text, qsizetype position);

} // namespace exchange
