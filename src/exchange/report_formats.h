#pragma once

#include "exchange/entry.h"

#include <QByteArray>

// The catalogue for reports, to read and to print rather than to import again.
namespace exchange {

// A Markdown table (GitHub's tables): title, name, equation, variables, description. Equations
// are code, the variables' lines are kept apart by <br>.
QByteArray writeMarkdownTable(const Entries &entries);
// A Markdown list: each entry's name, equation and description, and its variables as a list
// beneath.
QByteArray writeMarkdownList(const Entries &entries);
// A LaTeX tabular of name, equation (typeset in math) and description, for \input in a document
// that loads amsmath.
QByteArray writeLatex(const Entries &entries);

// One equation typeset as LaTeX math (without the math delimiters): "F = m*a" is
// "F = m \cdot a". Whatever the equation holds, the result compiles: what is not read as math is
// set as text.
QString latexMath(const QString &equation);
// Text as LaTeX text: its special characters escaped.
QString latexText(const QString &text);

} // namespace exchange
