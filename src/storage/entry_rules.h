#pragma once

#include "storage/equation_record.h"

#include <QString>

// The rules every catalogue entry keeps, whoever writes it: the editor, an import. Plain
// functions, so that no window is needed to check an entry.
namespace storage {

inline constexpr int SlotCount = 15;

// Whether the record shows text in any of its four fields. Such a record is never overwritten by
// an add, even when its name is empty (a file written by another program may hold one); a slot
// whose record holds no text is free.
bool holdsText(const EquationRecord &record);

// Whether two records are the same entry: the same name and the same equation, as shown. The
// editor asks before it adds such an entry again; an import leaves it out.
bool sameEntry(const EquationRecord &a, const EquationRecord &b);

// An entry needs a name that is more than blanks: without a title it could never be found again.
bool nameGiven(const QString &name);

// The characters a field takes as typed: no control characters, and no DEL; the variables
// (`multiLine`) also take line feeds and tabs. The first character refused, or -1 when none is.
qsizetype firstRefusedCharacter(const QString &text, bool multiLine);

// Characters shown one by one, apart, so that a combining or a narrow one can be told apart
// ("a b c").
QString spacedCharacters(const QString &characters);

} // namespace storage
