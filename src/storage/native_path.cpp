/*
 * Converts between the byte strings the system uses for file names and QStrings so that every name
 * survives the round trip: valid UTF-8 decodes to its characters, and each byte outside a valid
 * sequence becomes one escape character U+DC80..U+DCFF, which nativePath() turns back into that
 * same byte. The folder helpers convert with nativePath() before each POSIX call, and
 * listOrdinaryFiles() turns the names it finds back through pathFromNative().
 */
#include "storage/native_path.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace storage {

namespace {

// ASCII bytes always decode as themselves, so only bytes 0x80..0xFF are escaped: a lone 0xE9
// becomes U+DCE9, and nativePath() writes U+DCE9 back as 0xE9.
constexpr char16_t kEscapeBase = 0xDC00; // byte b >= 0x80 that is not UTF-8 becomes U+DC00 + b

// The length of the valid UTF-8 sequence at `p` (1..4), or 0 when it is not one.
int utf8SequenceLength(const unsigned char *p, const unsigned char *end, char32_t &code)
{
    const unsigned char b = p[0];
    int length = 0;
    char32_t min = 0;
    if (b < 0x80) {
        code = b;
        return 1;
    }
    // The lead byte gives the length: 110xxxxx is two bytes, 1110xxxx three and 11110xxx four. A
    // continuation byte (10xxxxxx) or 0xF8..0xFF in lead position falls to the else branch.
    if ((b & 0xE0) == 0xC0) {
        length = 2;
        code = b & 0x1Fu;
        min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        length = 3;
        code = b & 0x0Fu;
        min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        length = 4;
        code = b & 0x07u;
        min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the buffer counts as invalid, so the caller escapes its
    // bytes one by one.
    if (end - p < length)
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9, "é". The
        // min check then rejects overlong forms such as C0 80, which yields 0 but needs at least
        // 0x80.
        code = (code << 6) | (p[i] & 0x3Fu);
    }
    // Overlong forms, encoded surrogates and code points past U+10FFFF are not UTF-8.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

// Inverse of the decoder for one code point up to U+10FFFF. The caller never passes a surrogate
// here: pairs arrive combined, and lone surrogates take other branches.
void appendUtf8(QByteArray &out, char32_t c)
{
    if (c < 0x80) {
        out.append(static_cast<char>(c));
    } else if (c < 0x800) {
        out.append(static_cast<char>(0xC0 | (c >> 6)));
        out.append(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.append(static_cast<char>(0xE0 | (c >> 12)));
        out.append(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.append(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.append(static_cast<char>(0xF0 | (c >> 18)));
        out.append(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.append(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.append(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

} // namespace

QString pathFromNative(const QByteArray &bytes)
{
    QString path;
    // Each input byte yields at most one UTF-16 unit, and a 4-byte sequence yields two, so the
    // result never outgrows this reservation.
    path.reserve(bytes.size());
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const auto *end = p + bytes.size();
    while (p < end) {
        char32_t code = 0;
        const int length = utf8SequenceLength(p, end, code);
        // Only one byte is skipped, so a valid sequence right after a stray byte still decodes
        // normally.
        if (length == 0) {
            path.append(QChar(static_cast<char16_t>(kEscapeBase + *p)));
            ++p;
            continue;
        }
        if (code >= 0x10000) {
            path.append(QChar(QChar::highSurrogate(code)));
            path.append(QChar(QChar::lowSurrogate(code)));
        } else {
            path.append(QChar(static_cast<char16_t>(code)));
        }
        p += length;
    }
    return path;
}

QByteArray nativePath(const QString &path)
{
    QByteArray out;
    out.reserve(path.size());
    const qsizetype size = path.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t u = path.at(i).unicode();
        // The order of the tests matters: a proper pair is joined first, and the escape range
        // U+DC80..U+DCFF lies inside the low surrogates, so it must be checked before the
        // catch-all surrogate branch.
        if (QChar::isHighSurrogate(u) && i + 1 < size && path.at(i + 1).isLowSurrogate()) {
            appendUtf8(out, QChar::surrogateToUcs4(u, path.at(i + 1).unicode()));
            ++i;
        } else if (u >= kEscapeBase + 0x80 && u <= kEscapeBase + 0xFF) {
            out.append(static_cast<char>(u - kEscapeBase));
        } else if (QChar::isSurrogate(u)) {
            out.append('?'); // a lone surrogate no system name can hold
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

QString environmentPath(const char *name)
{
    const char *value = std::getenv(name);
    return value ? pathFromNative(QByteArray(value)) : QString();
}

// The loop starts at 1 so that the leading "/" of an absolute path is never tried as an empty
// name. For "/a/b" it makes "/a" at the separator, then "/a/b" when i reaches the size.
bool makeFolderPath(const QString &path)
{
    const QByteArray bytes = nativePath(path);
    struct stat st = {};
    for (qsizetype i = 1; i <= bytes.size(); ++i) {
        if (i < bytes.size() && bytes.at(i) != '/')
            continue;
        const QByteArray part = bytes.left(i);
        if (::mkdir(part.constData(), 0755) != 0 && errno != EEXIST)
            return false;
    }
    // EEXIST is also returned when a plain file stands in the way, so the final stat confirms that
    // the path really is a folder.
    return ::stat(bytes.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isReadableFolder(const QString &path)
{
    const QByteArray bytes = nativePath(path);
    struct stat st = {};
    // Listing a folder needs read permission, and reaching the entries inside it needs search
    // permission.
    return ::stat(bytes.constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           ::access(bytes.constData(), R_OK | X_OK) == 0;
}

QString parentFolder(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    // "/a/b" gives "/a". Both "/a" (slash at 0) and a name without any slash (-1) give "/".
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

QStringList listOrdinaryFiles(const QString &folder, const QString &suffix)
{
    QStringList names;
    const QByteArray where = nativePath(folder);
    DIR *dir = ::opendir(where.constData());
    // A folder that cannot be opened yields an empty list rather than an error.
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        // This also skips the "." and ".." entries.
        if (name.startsWith('.'))
            continue;
        struct stat st = {};
        // stat follows links, so a link to a regular file is kept, while a broken link or a link
        // to a folder is dropped.
        if (::stat((where + '/' + name).constData(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        const QString shown = pathFromNative(name);
        if (!suffix.isEmpty() && !shown.endsWith(suffix, Qt::CaseInsensitive))
            continue;
        names.append(shown);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return names;
}

} // namespace storage
