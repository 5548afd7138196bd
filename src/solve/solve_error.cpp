#include "solve/solve_error.h"

namespace solve {

SolveError::SolveError(QString message)
    : m_message(std::move(message)), m_what(m_message.toStdString())
{
}

} // namespace solve
