/*
 * Turns a solve into report text, as LaTeX with siunitx and as Markdown. markdownSolve builds the
 * Markdown block from a SolveReport, and each list line goes through markdownResult, which escapes
 * both sides with markdownEscaped. givenWithUnit prepares the text of a given value, and
 * siunitxQuantity builds the LaTeX form on its own.
 */
#include "solve/report_text.h"

#include "base/markdown.h"
#include "solve/uncertain_text.h"

#include <QLocale>

namespace solve {

QString siunitxQuantity(double value, int digits, const QString &unitText)
{
    // The 'g' format picks plain or exponent form by size. With three digits, 1.5e10 comes out as
    // "1.5e+10", and the next line turns it into "1.5e10".
    QString number = QString::number(value, 'g', digits);
    number.replace(QStringLiteral("e+"), QStringLiteral("e"));
    // A unit that is empty or only whitespace gives \num with no unit argument.
    if (unitText.trimmed().isEmpty())
        return QStringLiteral("\\num{") + number + u'}';
    return QStringLiteral("\\qty{") + number + QStringLiteral("}{") + siunitxUnit(unitText) + u'}';
}

QString markdownEscaped(const QString &text)
{
    // Only what is special inside a line: each line starts with text of this program's own.
    static const QString special = QStringLiteral("\\`*_[]<>|~");
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // Each special character gets one backslash before it: "a_b" becomes "a\_b".
        if (special.contains(c))
            out += u'\\';
        out += c;
    }
    return out;
}

QString markdownResult(const QString &variable, const QString &valueText)
{
    // Without a variable there is no italic part, so the line starts with "= ".
    if (variable.isEmpty())
        return QStringLiteral("= ") + markdownEscaped(valueText);
    return u'*' + markdownEscaped(variable) + QStringLiteral("* = ") + markdownEscaped(valueText);
}

QString givenWithUnit(const QString &typed, const QString &unitText)
{
    QString value = typed.trimmed();
    bool number = false;
    // The C locale is tried first, so "2.5" counts as a number in any locale. The user's locale
    // follows, so a comma decimal such as "2,5" also counts where that locale uses one.
    QLocale::c().toDouble(value, &number);
    if (!number)
        QLocale().toDouble(value, &number);
    // Text that fails both parses, such as "2000 g", keeps no unit added. So does a number whose
    // unit is blank.
    if (!number || unitText.trimmed().isEmpty())
        return value;
    return value + u' ' + unitText.trimmed();
}

QString markdownSolve(const SolveReport &report)
{
    QString block;
    if (!report.name.trimmed().isEmpty())
        block += QStringLiteral("**") + markdownEscaped(report.name.trimmed()) +
                 QStringLiteral("**\n\n");
    // The equation is always written, even when it is empty, while the name line and the Given
    // section appear only when there is content.
    block += base::markdownCode(report.equation.trimmed()) + QStringLiteral("\n\n");
    if (!report.given.isEmpty()) {
        block += QStringLiteral("Given:\n\n");
        for (const auto &[variable, value] : report.given)
            block += QStringLiteral("- ") + markdownResult(variable, value) + u'\n';
        block += u'\n';
    }
    block += QStringLiteral("Result:\n\n");
    // Every result line uses the same report.variable. An empty results list still writes the
    // "Result:" heading.
    for (const QString &result : report.results)
        block += QStringLiteral("- ") + markdownResult(report.variable, result) + u'\n';
    return block;
}

} // namespace solve
