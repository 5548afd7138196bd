/*
 * Builds compact JSON text by appending to one byte array. m_first says whether the next item in
 * the innermost object or array needs ", " before it. Every value and every container start calls
 * separate() first. beginObject and beginArray set m_first so that their first member takes no
 * comma, the end methods clear it so that a following sibling takes one, and key sets it so that
 * its value follows ": " directly.
 */
#include "cli/json_writer.h"

#include <array>
#include <charconv>

namespace cli {

QByteArray jsonString(const QString &text)
{
    QByteArray out = "\"";
    for (const char c : text.toUtf8()) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            out += QByteArrayLiteral("\\u00");
            out += "0123456789abcdef"[byte >> 4];
            out += "0123456789abcdef"[byte & 0xf];
        } else {
            out += c;
        }
    }
    return out + '"';
}

QByteArray jsonNumber(double number)
{
    // The shortest form that reads back as the same double; never the locale's comma.
    std::array<char, 32> buffer{};
    // Without a format argument, to_chars writes the shortest text that reads back as the same
    // double, in the C locale, so 0.1 gives "0.1" and never "0,1".
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number);
    return QByteArray(buffer.data(), result.ptr - buffer.data());
}

void JsonWriter::separate()
{
    if (!m_first)
        m_text += ", ";
    m_first = false;
}

void JsonWriter::beginObject()
{
    separate();
    m_text += '{';
    m_first = true;
}

void JsonWriter::endObject()
{
    m_text += '}';
    m_first = false;
}

void JsonWriter::beginArray()
{
    separate();
    m_text += '[';
    m_first = true;
}

void JsonWriter::endArray()
{
    m_text += ']';
    m_first = false;
}

void JsonWriter::key(const QString &name)
{
    separate();
    m_text += jsonString(name) + ": ";
    m_first = true; // the value that follows takes no separator
}

void JsonWriter::value(const QString &text)
{
    separate();
    m_text += jsonString(text);
}

void JsonWriter::value(double number)
{
    separate();
    m_text += jsonNumber(number);
}

void JsonWriter::value(bool truth)
{
    separate();
    m_text += truth ? "true" : "false";
}

void JsonWriter::null()
{
    separate();
    m_text += "null";
}

void JsonWriter::value(const QStringList &texts)
{
    beginArray();
    for (const QString &t : texts)
        value(t);
    endArray();
}

} // namespace cli
