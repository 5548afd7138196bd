#pragma once

#include <QString>

#include <exception>
#include <string>
#include <utility>

namespace cli {

// Input the command line cannot read: an unknown or incomplete option, an equation or a value
// that cannot be read, an entry that does not exist. One sentence for standard error.
class InputError : public std::exception
{
public:
    explicit InputError(QString message)
        : m_message(std::move(message)), m_what(m_message.toStdString())
    {
    }

    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    QString m_message;
    std::string m_what;
};

} // namespace cli
