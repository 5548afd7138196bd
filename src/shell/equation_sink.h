#pragma once

#include <QString>

namespace shell {

// The editor as the import windows see it: they put a chosen equation into its equation box.
class EquationSink
{
public:
    virtual ~EquationSink() = default;
    virtual void setEquationText(const QString &equation) = 0;
};

} // namespace shell
