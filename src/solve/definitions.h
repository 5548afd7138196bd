#pragma once

#include <QList>
#include <QString>

namespace solve {

// One line of an entry's variable definitions: "m = mass: kilograms", "v = speed (m/s)",
// "T = temperature in K", "r = radius". The unit text is as written and may be empty: all that
// follows a colon ("R = gas constant: J/(mol K)"), else a closing bracket group or " in " and
// one word.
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

// Whether a variable stands for a change rather than a level, so that a temperature in it is a
// difference (10 degC is 10 K): its name starts with "Δ", or its meaning says change,
// difference, rise, drop or increase.
bool meansDifference(const QString &name, const QString &meaning);

// The definition of `name`, or nullptr.
const Definition *findDefinition(const QList<Definition> &definitions, const QString &name);

} // namespace solve
