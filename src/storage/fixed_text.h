#pragma once

#include <QByteArray>
#include <QString>

#include <span>

namespace storage {

// Fixed-width text: one byte per character in Windows-1252, left-aligned, padded with spaces.
//
// store(): the text, composed (NFC), cut to its first `width` characters, or padded with spaces
// to `width` bytes. A character the code page cannot hold becomes "?".
// shown(): the bytes up to the first zero byte, with leading and trailing spaces removed
// (only the space character; tabs and line breaks stay).
QByteArray storeFixedText(const QString &text, qsizetype width);
void storeFixedText(const QString &text, std::span<char> field);
QString shownFixedText(std::span<const char> field);

// The characters of `text` that Windows-1252 cannot hold, each once, in order of appearance
// (after composing: "e" with a combining accent is "é", which it holds). Empty when all fit.
QString unstorableCharacters(const QString &text);

// The field's characters as stored (trailing spaces kept, a zero byte is a zero character).
QString decodeFixedText(std::span<const char> field);

// Windows-1252 for one character and one byte.
char encodeAnsiChar(char32_t c);
char16_t decodeAnsiByte(unsigned char b);

// Multi-line text is stored with carriage return and line feed between lines; the windows use a
// line feed alone.
QString toStoredLineBreaks(const QString &text);
QString fromStoredLineBreaks(const QString &text);

} // namespace storage

namespace storage {

// How many characters `text` takes in a field once stored: one byte per character after
// composing, a character outside the basic plane being one "?" (the count storeFixedText() cuts
// at). Line breaks count as they are given; the variables store theirs as two characters.
qsizetype storedLength(const QString &text);

// The text composed as the data file stores it ("e" and a combining accent are "é"), character
// by character, so that it takes time in step with the text's length.
QString composedText(const QString &text);

} // namespace storage
