/*
 * Holds the rules for catalogue entries as plain functions: whether a record holds text, whether
 * two records match, whether a name is usable, and which typed character a field refuses first,
 * plus a helper that spaces characters apart for showing.
 */
#include "storage/entry_rules.h"

#include <QStringList>

namespace storage {

bool holdsText(const EquationRecord &record)
{
    return !record.shownName().isEmpty() || !record.shownEquation().isEmpty() ||
           !record.shownVariables().isEmpty() || !record.shownDescription().isEmpty();
}

bool sameEntry(const EquationRecord &a, const EquationRecord &b)
{
    return a.shownName() == b.shownName() && a.shownEquation() == b.shownEquation();
}

bool nameGiven(const QString &name) { return !name.trimmed().isEmpty(); }

qsizetype firstRefusedCharacter(const QString &text, bool multiLine)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        const bool control = c < 0x20 || c == 0x7F;
        // In the variables field "a\tb" passes and gives -1; elsewhere the tab at index 1 is
        // refused and 1 is returned.
        if (control && !(multiLine && (c == u'\n' || c == u'\t')))
            return i;
    }
    return -1;
}

QString spacedCharacters(const QString &characters)
{
    QStringList each;
    for (qsizetype i = 0; i < characters.size(); ++i) {
        // A high surrogate and the unit after it stay together, so a character outside the basic
        // plane is shown whole; a high surrogate at the end stands alone.
        const bool pair = characters.at(i).isHighSurrogate() && i + 1 < characters.size();
        each << characters.mid(i, pair ? 2 : 1);
        i += pair ? 1 : 0;
    }
    return each.join(u' ');
}

} // namespace storage
