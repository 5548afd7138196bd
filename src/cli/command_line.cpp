#include "cli/command_line.h"

#include "cli/solve_command.h"

#include <QCoreApplication>

#include <clocale>
#include <cstdio>
#include <cstring>

namespace cli {

namespace {

constexpr const char *Commands[] = {"solve", "--version", "--help", "-h"};

QByteArray programUsage()
{
    return QByteArrayLiteral(
        "Usage: vontrel                open the catalogue's windows\n"
        "       vontrel solve [OPTIONS] [NAME=VALUE ...]\n"
        "                             solve an equation (vontrel solve --help)\n"
        "       vontrel --version     the program's version\n");
}

Outcome dispatch(const QStringList &arguments)
{
    const QString first = arguments.value(0);
    if (first == QLatin1String("solve"))
        return runSolve(arguments.mid(1));
    if (first == QLatin1String("--version"))
        return {Solved, versionLine(), {}};
    return {Solved, programUsage(), {}};
}

void write(std::FILE *stream, const QByteArray &bytes)
{
    if (!bytes.isEmpty())
        std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

bool isCommandLine(int argc, const char *const *argv)
{
    if (argc < 2)
        return false;
    for (const char *command : Commands)
        if (std::strcmp(argv[1], command) == 0)
            return true;
    return false;
}

int run(const QStringList &arguments)
{
    // Numbers read and written by C libraries (the unit database's own files among them) keep
    // the point whatever the locale; what a person types is read by the program's own reader.
    std::setlocale(LC_NUMERIC, "C");
    const Outcome outcome = dispatch(arguments);
    write(stdout, outcome.out);
    write(stderr, outcome.err);
    return outcome.status;
}

} // namespace cli
