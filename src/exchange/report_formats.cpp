/*
 * Builds each report as one QString and returns it as UTF-8. The Markdown writers escape running
 * text with markdownText and set equations as code through base::markdownCode. The LaTeX writer
 * escapes text with latexText and passes each equation to latexMath, which also uses latexText for
 * whatever it sets as text. Both Markdown forms split the variables into their lines, while the
 * LaTeX table leaves the variables out.
 */
#include "exchange/report_formats.h"

#include "base/markdown.h"

#include <QSet>
#include <QStringList>

namespace exchange {

namespace {

// Characters that mean something to Markdown in running text.
QString markdownText(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        // Each listed character gets a backslash in front, so "a_b*c" gives "a\_b\*c". Line breaks
        // pass unchanged.
        if (QStringLiteral("\\`*_[]<>|~&#!").contains(c))
            out += u'\\';
        out += c;
    }
    return out;
}

// Text as a code span; blank text as it stands, as a span cannot hold it.
QString markdownCode(const QString &text)
{
    // A code span cannot hold empty or blank text, so such text is escaped as running text and
    // keeps its spaces.
    if (text.trimmed().isEmpty())
        return markdownText(text);
    return base::markdownCode(text);
}

// Code in a table cell: a pipe ends a cell even inside code, unless escaped.
QString codeCell(const QString &text)
{
    // The pipe is replaced after the span is built, so "a|b" gives a span holding a\|b.
    return markdownCode(text).replace(u'|', QStringLiteral("\\|"));
}

QStringList lines(const QString &variables)
{
    // Empty variables give no lines rather than one empty line. "a\nb" gives two lines, and "a\n"
    // gives "a" and "".
    return variables.isEmpty() ? QStringList() : variables.split(u'\n');
}

} // namespace

// Backslash, tilde and caret become text commands followed by {}, so a following letter does not
// join the command's name: "\x" gives "\textbackslash{}x". Tabs become spaces, and 0x80 to 0x9F
// become '?'.
QString latexText(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
            out += QStringLiteral("\\textbackslash{}");
            break;
        case u'~':
            out += QStringLiteral("\\textasciitilde{}");
            break;
        case u'^':
            out += QStringLiteral("\\textasciicircum{}");
            break;
        case u'{':
        case u'}':
        case u'$':
        case u'&':
        case u'#':
        case u'%':
        case u'_':
            out += u'\\' + QString(c);
            break;
        case u'\t':
            out += u' ';
            break;
        default:
            // The control characters the code page keeps have no glyph.
            out += (c.unicode() >= 0x80 && c.unicode() <= 0x9F) ? QChar(u'?') : c;
        }
    }
    return out;
}

QByteArray writeMarkdownTable(const Entries &entries)
{
    // The first column, the title, is aligned right.
    QString out = QStringLiteral("| Title | Name | Equation | Variables | Description |\n"
                                 "|---:|---|---|---|---|\n");
    for (const Entry &e : entries) {
        QStringList vars;
        for (const QString &line : lines(e.variables))
            vars << markdownText(line);
        // The variables' lines are each escaped and joined by <br>, so a row stays on one line,
        // and empty variables leave an empty cell. Here the name and description are not trimmed,
        // unlike in the list.
        out += QStringLiteral("| %1 | %2 | %3 | %4 | %5 |\n")
                   .arg(QString::number(e.slot), markdownText(e.name), codeCell(e.equation),
                        vars.join(QStringLiteral("<br>")), markdownText(e.description));
    }
    return out.toUtf8();
}

QByteArray writeMarkdownList(const Entries &entries)
{
    QString out;
    for (const Entry &e : entries) {
        // The bold name is always written, even when empty. The equation follows a colon and the
        // description an em dash, each only when it is not blank.
        out += QStringLiteral("- **%1**").arg(markdownText(e.name.trimmed()));
        if (!e.equation.trimmed().isEmpty())
            out += QStringLiteral(": ") + markdownCode(e.equation);
        if (!e.description.trimmed().isEmpty())
            out += QStringLiteral(" — ") + markdownText(e.description.trimmed());
        out += u'\n';
        // Blank variable lines are skipped. Each other line is trimmed and becomes an item nested
        // two spaces deep.
        for (const QString &line : lines(e.variables))
            if (!line.trimmed().isEmpty())
                out += QStringLiteral("  - ") + markdownText(line.trimmed()) + u'\n';
    }
    return out.toUtf8();
}

QByteArray writeLatex(const Entries &entries)
{
    QString out = QStringLiteral(
        "% The catalogue's entries; \\input this into a document that loads amsmath.\n"
        "\\begin{tabular}{p{0.25\\linewidth}p{0.4\\linewidth}p{0.25\\linewidth}}\n"
        "\\hline\n"
        "Name & Equation & Description \\\\\n"
        "\\hline\n");
    for (const Entry &e : entries) {
        // An empty result, as for a blank equation, leaves the cell empty instead of writing an
        // empty \(\).
        const QString math = latexMath(e.equation);
        out += QStringLiteral("%1 & %2 & %3 \\\\\n")
                   .arg(latexText(e.name.trimmed()),
                        math.isEmpty() ? QString()
                                       : QStringLiteral("\\(") + math + QStringLiteral("\\)"),
                        latexText(e.description.trimmed()));
    }
    out += QStringLiteral("\\hline\n\\end{tabular}\n");
    return out.toUtf8();
}

} // namespace exchange
