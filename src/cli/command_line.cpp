/*
 * Decides from argv whether the program runs as a command line, and hands the arguments after the
 * program's name to the solve, export or import verb. Each verb returns an Outcome: an exit status
 * and the bytes meant for standard output and standard error. Nothing is printed while a verb
 * runs; run writes both streams once it returns, output first. Export and import write through
 * text streams, so exchanged wraps them to gather their text into an Outcome the same way the
 * solve does.
 */
#include "cli/command_line.h"

#include "cli/solve_command.h"
#include "exchange/command_line.h"

#include <QCoreApplication>
#include <QTextStream>

#include <clocale>
#include <cstdio>
#include <cstring>

namespace cli {

namespace {

// The words that send a start to the command line. isCommandLine compares argv[1] with each of
// them exactly, so "solve" counts and "Solve" or "--solve" does not.
constexpr const char *Commands[] = {"solve", "export", "import", "--version", "--help", "-h"};

QByteArray programUsage()
{
    return QByteArrayLiteral(
        "Usage: vontrel                open the catalogue's windows\n"
        "       vontrel solve [OPTIONS] [NAME=VALUE ...]\n"
        "                             solve an equation (vontrel solve --help)\n"
        "       vontrel export [--format json|csv|md|md-list|tex|pdf] [--entries 1,3-5] [FILE]\n"
        "                             write the catalogue's entries in another format\n"
        "       vontrel import FILE [--format json|csv] [--entries 1,3-5] [--dry-run]\n"
        "                      [--save-with-question-marks]\n"
        "                             add entries from a JSON or CSV file to free titles\n"
        "       vontrel --version     the program's version\n");
}

// Export and import write through text streams; their output is gathered as the solve's is.
Outcome exchanged(int (*verb)(const QStringList &, QTextStream &, QTextStream &),
                  const QStringList &arguments)
{
    // The two streams write into the Outcome's own byte arrays.
    Outcome o;
    QTextStream out(&o.out);
    QTextStream err(&o.err);
    o.status = verb(arguments, out, err);
    // Flushed before the return so that the buffered text is already in o when it is handed back,
    // rather than left to the streams' destruction.
    out.flush();
    err.flush();
    return o;
}

Outcome dispatch(const QStringList &arguments)
{
    // value(0) gives an empty string for an empty list, which falls through to the usage below.
    const QString first = arguments.value(0);
    if (first == QLatin1String("solve"))
        return runSolve(arguments.mid(1));
    if (first == QLatin1String("export"))
        return exchanged(&exchange::runExport, arguments.mid(1));
    if (first == QLatin1String("import"))
        return exchanged(&exchange::runImport, arguments.mid(1));
    if (first == QLatin1String("--version"))
        return {Solved, versionLine(), {}};
    // Anything else reaches here, "--help", "-h" and an empty list among them: the program's usage
    // with status Solved.
    return {Solved, programUsage(), {}};
}

void write(std::FILE *stream, const QByteArray &bytes)
{
    // Empty text writes nothing, but the stream is still flushed, so standard output is out before
    // standard error is written.
    if (!bytes.isEmpty())
        std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

bool isCommandLine(int argc, const char *const *argv)
{
    // No word after the program's name means the windows.
    if (argc < 2)
        return false;
    for (const char *command : Commands)
        if (std::strcmp(argv[1], command) == 0)
            return true;
    return false;
}

bool drawsPdf(int argc, const char *const *argv)
{
    // Only "export" as the first word can draw a PDF; the words after it are converted from the
    // local 8-bit encoding and judged by the exchange's own check.
    if (argc < 2 || std::strcmp(argv[1], "export") != 0)
        return false;
    QStringList arguments;
    for (int i = 2; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return exchange::exportNeedsPdf(arguments);
}

int run(const QStringList &arguments)
{
    // Numbers read and written by C libraries (the unit database's own files among them) keep
    // the point whatever the locale; what a person types is read by the program's own reader.
    std::setlocale(LC_NUMERIC, "C");
    // Output is written before errors, and the verb's status is returned unchanged as the exit
    // status.
    const Outcome outcome = dispatch(arguments);
    write(stdout, outcome.out);
    write(stderr, outcome.err);
    return outcome.status;
}

} // namespace cli
