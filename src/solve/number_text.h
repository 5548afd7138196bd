#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace solve {

// A number as people type it: 1.5, .5, 1e-3, 2. ("1,5" is the number 1 and then a comma).
struct ScannedNumber
{
    double value = 0;
    qsizetype length = 0; // characters taken
    bool outOfRange = false;
};

// The number that starts at `from`, without a sign; nothing when no digit starts there.
std::optional<ScannedNumber> scanNumber(QStringView text, qsizetype from);

// Numbers for display: ten significant digits, no trailing zeros, the Unicode minus sign and a
// short exponent ("−3", "0.5", "6.674e-11", "1.2e15").
QString formatNumber(double value, int significantDigits = 10);

} // namespace solve
