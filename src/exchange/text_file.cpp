/*
 * Checks the raw bytes of an import in a fixed order: size, then UTF-16, then UTF-8 decoding, then
 * control characters. It returns the decoded text, or stops at the first failure with a sentence
 * in `error`. codePoint and placeIn format the character and the position that the
 * control-character sentence names.
 */
#include "exchange/text_file.h"

#include <QStringDecoder>

namespace exchange {

namespace {

bool looksLikeUtf16(const QByteArray &bytes)
{
    // A byte-order mark in either byte order, or a zero in either of the first two bytes, counts
    // as UTF-16: "A" in UTF-16LE is 41 00. A UTF-8 file that starts with a zero byte is refused
    // here too.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return true;
    // Text in UTF-16 has a zero byte beside nearly every ASCII character.
    return bytes.size() >= 2 && (bytes.at(0) == '\0' || bytes.at(1) == '\0');
}

} // namespace

QString codePoint(char32_t c)
{
    // Upper-case hex padded to at least four digits: 7 gives "U+0007" and 0x1F600 gives "U+1F600".
    return QStringLiteral("U+") + QString::number(c, 16).toUpper().rightJustified(4, u'0');
}

QString placeIn(const QString &text, qsizetype position)
{
    const QStringView before = QStringView(text).left(position);
    const qsizetype line = before.count(u'\n') + 1;
    const qsizetype column = position - (before.lastIndexOf(u'\n') + 1) + 1;
    return QStringLiteral("line %1, column %2").arg(line).arg(column);
}

std::optional<QString> importText(const QByteArray &bytes, QString &error)
{
    // The size is checked first, so an oversized file is never decoded.
    if (bytes.size() > MaxImportFileSize) {
        error = QStringLiteral("The file is larger than %1 KB; a catalogue takes a few KB.")
                    .arg(MaxImportFileSize / 1024);
        return std::nullopt;
    }
    if (looksLikeUtf16(bytes)) {
        error = QStringLiteral("The file is in UTF-16; save it as UTF-8 and import it again.");
        return std::nullopt;
    }
    // The whole buffer is decoded in one stateless call, and hasError reports any invalid UTF-8
    // sequence in it.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError()) {
        error = QStringLiteral("The file is not UTF-8 text; save it as UTF-8 and import it again.");
        return std::nullopt;
    }
    // The byte-order mark is removed before the scan, so the positions in messages count from
    // after it.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        // Tab, line feed and carriage return are allowed, and carriage returns stay in the text.
        // Other C0 characters and DEL are refused, while 0x80 to 0x9F pass here.
        if ((c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0x7F) {
            error = QStringLiteral("The file holds the control character %1 at %2; it is not a "
                                   "text file of entries.")
                        .arg(codePoint(c), placeIn(text, i));
            return std::nullopt;
        }
    }
    return text;
}

} // namespace exchange
