#pragma once

#include <QString>

#include <exception>
#include <string>

namespace solve {

// Why an equation could not be read, a value not taken or a solve not done: one sentence for
// the user, shown as it stands in the Solve window ("cannot read the equation after 'm *'").
class SolveError : public std::exception
{
public:
    explicit SolveError(QString message);

    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    QString m_message;
    std::string m_what;
};

} // namespace solve
