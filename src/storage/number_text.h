#pragma once

#include <QString>

namespace storage {

// Whole numbers that windows hold as text ("7") are read back by their leading numeric part,
// rounded half to even: "12abc" is 12, "" and "x" are 0, "2.5" is 2.
int leadingWholeNumber(const QString &text);

// The text form the windows hold: decimal, no spaces.
inline QString wholeNumberText(int n) { return QString::number(n); }

} // namespace storage
