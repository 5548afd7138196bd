#pragma once

#include <QList>
#include <QString>

namespace solve {

// One line of an entry's variable definitions: "m = mass: kilograms", "v = speed (m/s)",
// "T = temperature in K", "r = radius". The unit text is as written and may be empty.
struct Definition
{
    QString name;
    QString meaning;
    QString unitText;

    bool operator==(const Definition &) const = default;
};

// Every line of the variables text (lines end with CR LF or LF) that starts with a name
// followed by "=" or ":", in order; other lines (blank ones, remarks) are left out.
QList<Definition> readDefinitions(const QString &variablesText);

// The definition of `name`, or nullptr.
const Definition *findDefinition(const QList<Definition> &definitions, const QString &name);

} // namespace solve
