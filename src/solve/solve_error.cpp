/*
 * Builds SolveError, keeping the message also as a std::string so what() can return a pointer that
 * lives as long as the error.
 */
#include "solve/solve_error.h"

namespace solve {

SolveError::SolveError(QString message)
    : m_message(std::move(message)), m_what(m_message.toStdString())
{
}

SolveError::SolveError(QString message, TextSpan where) : SolveError(std::move(message))
{
    // Set in the body because a delegating constructor may initialize no other member.
    m_where = where;
}

} // namespace solve
