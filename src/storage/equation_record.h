#pragma once

#include "storage/fixed_text.h"

#include <array>
#include <cstddef>

namespace storage {

// Widths of the fields of one catalogue entry, in bytes.
inline constexpr std::size_t NameWidth = 50;
inline constexpr std::size_t EquationWidth = 50;
inline constexpr std::size_t VariablesWidth = 80;
inline constexpr std::size_t DescriptionWidth = 30;
inline constexpr std::size_t ReservedWidth = 2;
inline constexpr std::size_t EquationRecordLength = 212;

// One catalogue entry as it lies on disk. A field never given a value is all zero bytes, so a
// value-initialised record is the empty record.
struct EquationRecord
{
    std::array<char, NameWidth> name{};
    std::array<char, EquationWidth> equation{};
    std::array<char, VariablesWidth> variables{};
    std::array<char, DescriptionWidth> description{};
    std::array<char, ReservedWidth> reserved{}; // always zero; never read, copied or shown

    QString shownName() const { return shownFixedText(name); }
    QString shownEquation() const { return shownFixedText(equation); }
    QString shownVariables() const { return fromStoredLineBreaks(shownFixedText(variables)); }
    QString shownDescription() const { return shownFixedText(description); }

    // The record for four texts as the user typed them; line breaks of the variables are stored
    // as carriage return and line feed.
    static EquationRecord fromTexts(const QString &name, const QString &equation,
                                    const QString &variables, const QString &description)
    {
        EquationRecord r;
        storeFixedText(name, r.name);
        storeFixedText(equation, r.equation);
        storeFixedText(toStoredLineBreaks(variables), r.variables);
        storeFixedText(description, r.description);
        return r;
    }
};

static_assert(sizeof(EquationRecord) == EquationRecordLength);
static_assert(alignof(EquationRecord) == 1);

} // namespace storage
