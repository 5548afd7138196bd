#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

#include <optional>

// The small rules of text as people type it and as the program writes it back: superscript
// powers, minus and times signs, and the characters a variable's name may hold. Every reader
// and writer in solve takes them from here, so "m²", "x − 1" and "a·b" mean one thing everywhere.
namespace solve {

inline constexpr char16_t MinusSign = 0x2212;        // −, written in every number shown
inline constexpr char16_t EnDash = 0x2013;           // –, the minus of many word processors
inline constexpr char16_t TimesSign = 0x00D7;        // ×
inline constexpr char16_t MiddleDot = 0x00B7;        // ·
inline constexpr char16_t DotOperator = 0x22C5;      // ⋅
inline constexpr char16_t DivisionSign = 0x00F7;     // ÷
inline constexpr char16_t PlusMinusSign = 0x00B1;    // ±
inline constexpr char16_t DegreeSign = 0x00B0;       // °
inline constexpr char16_t SuperscriptMinus = 0x207B; // ⁻
inline constexpr char16_t SuperscriptPlus = 0x207A;  // ⁺
inline constexpr char16_t SuperscriptDigits[] = {0x2070, 0x00B9, 0x00B2, 0x00B3, 0x2074,
                                                 0x2075, 0x2076, 0x2077, 0x2078, 0x2079}; // ⁰…⁹

// The minus signs people type: '-', the Unicode minus and the en dash of Windows-1252.
bool isMinusSign(QChar c);

// The times signs a typed value takes: '*', '×', '·' and '⋅'.
bool isTimesSign(QChar c);

// A number's leading '-' as the minus sign shown ("-3" → "−3"); an exponent's sign stays as
// typed ("-1.5e-7" → "−1.5e-7").
QString withMinusSign(QString number);

// A variable's name starts with a letter or '_' and goes on with letters, '_' and the digits
// 0-9 ("m1", "v_0", "Δx"); other digits (such as '²') end it.
bool isNameStart(QChar c);
bool isNameCharacter(QChar c);

// A whole number in superscript digits, "⁻" before a negative one: 12 → "¹²", −3 → "⁻³".
QString superscriptOf(long long n);

// Plain digits and signs in superscript ("-07" → "⁻⁰⁷"); any other character stays as it is.
QString superscriptText(QStringView plain);

// The digit a superscript digit stands for ('²' → 2); -1 for any other character.
int superscriptDigit(QChar c);

// The plain character of a superscript digit or sign ('²' → '2', '⁻' → '-', '⁺' → '+').
std::optional<QChar> plainOfSuperscript(QChar c);

// Every superscript digit and sign as its plain character ("⁻¹" → "-1"); others stay.
QString plainFromSuperscripts(QStringView text);

// Where the run of superscript digits and signs that starts at `from` ends.
qsizetype superscriptRunEnd(QStringView text, qsizetype from);

} // namespace solve
