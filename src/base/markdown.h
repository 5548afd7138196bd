#pragma once

#include <QString>

// Markdown that both the catalogue's exports and Solve's copies write.
namespace base {

// Text as a code span: fenced by more backticks than the text holds in a row, with a space inside
// the fences when the text starts or ends with a backtick.
QString markdownCode(const QString &text);

} // namespace base
