#pragma once

// Answer files built from readable parts for the import tests.
#include "import/answer_file.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <functional>

namespace answerfixtures {

// `text` padded with spaces to `width` bytes (or cut to it).
inline QByteArray padded(const QByteArray &text, int width = int(imports::Field7Width))
{
    QByteArray field = text.left(width);
    field.append(QByteArray(width - field.size(), ' '));
    return field;
}

// One record whose field 7 is `field7` (padded); the other nine fields are filled with marks
// that show up in an answer read from the wrong place.
inline QByteArray answerRecord(const QByteArray &field7)
{
    QByteArray r;
    r += QByteArray(int(imports::Field1Width + imports::Field2Width + imports::Field3Width +
                        imports::Field4Width + imports::Field5Width + imports::Field6Width),
                    '<');
    r += padded(field7);
    r += QByteArray(int(imports::Field8Width + imports::Field9Width + imports::Field10Width), '>');
    return r;
}

// `records` records; field 7 of record n is "<tag> <n>", or what `field7` makes of n.
inline QByteArray answerFile(int records, const QByteArray &tag = "new",
                             const std::function<QByteArray(int)> &field7 = {})
{
    QByteArray bytes;
    for (int n = 1; n <= records; ++n)
        bytes += answerRecord(field7 ? field7(n) : tag + ' ' + QByteArray::number(n));
    return bytes;
}

// The answer k of a file built by answerFile() with `tag`.
inline QString answerOf(const char *tag, int k)
{
    return QStringLiteral("%1 %2").arg(QLatin1String(tag)).arg(imports::RecordsBeforeAnswers + k);
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace answerfixtures
