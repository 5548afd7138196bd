// Fixed-width text over arbitrary bytes: decoding any field, and storing any text.
#include "fuzz_scratch.h"
#include "storage/equation_record.h"
#include "storage/fixed_text.h"

#include <cstring>
#include <span>

using namespace storage;
using fuzzsupport::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::span<const char> field(reinterpret_cast<const char *>(data), size);

    // Every byte is one character, and storing the characters gives the same bytes again.
    const QString stored = decodeFixedText(field);
    require(stored.size() == static_cast<qsizetype>(size));
    const QByteArray again = storeFixedText(stored, static_cast<qsizetype>(size));
    require(again.size() == static_cast<qsizetype>(size) &&
            std::memcmp(again.constData(), data, size) == 0);

    // The shown value ends before the first zero byte, has no space at either end, and shows
    // itself again once stored in a field of the same width.
    const QString shown = shownFixedText(field);
    require(!shown.contains(QChar(0)));
    require(shown.isEmpty() || (shown.front() != u' ' && shown.back() != u' '));
    require(stored.contains(shown));
    const QByteArray restored = storeFixedText(shown, static_cast<qsizetype>(size));
    require(shownFixedText(std::span<const char>(restored.constData(), size)) == shown);

    // The same bytes read as text that the user typed (UTF-16, lone surrogates and all), stored
    // into a field of a width taken from the input: always exactly that wide.
    if (size >= 1) {
        const qsizetype width = data[0] % 90;
        const QString typed(reinterpret_cast<const QChar *>(data + 1),
                            static_cast<qsizetype>((size - 1) / 2));
        const QByteArray cut = storeFixedText(typed, width);
        require(cut.size() == width);
        const QString lines = toStoredLineBreaks(typed);
        require(fromStoredLineBreaks(lines) == fromStoredLineBreaks(typed));
    }

    // A whole record: its four shown values.
    if (size >= EquationRecordLength) {
        EquationRecord r;
        std::memcpy(&r, data, sizeof r);
        const QString all =
            r.shownName() + r.shownEquation() + r.shownVariables() + r.shownDescription();
        require(all.size() <= static_cast<qsizetype>(EquationRecordLength));
    }
    return 0;
}
