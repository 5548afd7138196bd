/*
 * Wraps text as a Markdown code span that its own backticks cannot close early.
 */
#include "base/markdown.h"

#include <algorithm>

namespace base {

QString markdownCode(const QString &text)
{
    qsizetype longest = 0, run = 0;
    for (const QChar c : text) {
        // The run resets on any other character, so "a``b`" gives longest 2 and a fence of three
        // backticks.
        run = c == u'`' ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    const QString fence(longest + 1, u'`');
    const bool pad = text.startsWith(u'`') || text.endsWith(u'`');
    const QString space = pad ? QStringLiteral(" ") : QString();
    return fence + space + text + space + fence;
}

} // namespace base
