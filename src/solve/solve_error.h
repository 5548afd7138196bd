#pragma once

#include <QString>

#include <exception>
#include <optional>
#include <string>

namespace solve {

// A part of the text given to a reader, in QString indices; a length of 0 marks the place where
// something is missing.
struct TextSpan
{
    qsizetype start = 0;
    qsizetype length = 0;

    bool operator==(const TextSpan &) const = default;
};

// Why an equation could not be read, a value not taken or a solve not done: one sentence for
// the user, shown as it stands in the Solve window ("cannot read the equation after 'm *'").
// The equation reader also says where in the equation it went wrong, for the window to mark.
class SolveError : public std::exception
{
public:
    explicit SolveError(QString message);
    SolveError(QString message, TextSpan where);

    const QString &message() const { return m_message; }
    const std::optional<TextSpan> &where() const { return m_where; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    QString m_message;
    std::string m_what;
    std::optional<TextSpan> m_where;
};

} // namespace solve
