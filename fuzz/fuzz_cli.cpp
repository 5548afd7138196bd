// The command line over any arguments: every list of options and NAME=VALUE is read or refused
// with exit status 2 and a message, every solve ends within its bound with status 0 or 1, the
// JSON is always one well-formed object, and the data file is only ever read.
#include "cli/input_error.h"
#include "cli/solve_arguments.h"
#include "cli/solve_command.h"
#include "fuzz_scratch.h"
#include "storage/equation_record.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <chrono>
#include <cstdlib>

using fuzzsupport::require;

namespace {

// Far more than any solve takes under the limits; a run that passes it is a hang.
constexpr auto RunBound = std::chrono::seconds(3);
// A catalogue of two entries in the fuzzer's own data folder, for --entry.
QByteArray catalogueBytes()
{
    const auto record = [](const char *name, const char *equation, const char *variables) {
        const storage::EquationRecord r = storage::EquationRecord::fromTexts(
            QLatin1String(name), QLatin1String(equation), QLatin1String(variables), QString());
        return QByteArray(reinterpret_cast<const char *>(&r), sizeof r);
    };
    return record("Kinetic", "E = 0.5 m v^2", "E = energy: J\nm = mass: kg\nv = speed: m/s") +
           record("Pendulum", "T = 2 pi sqrt(L/g)", "T = period: s\nL = length: m");
}

QString dataFile() { return fuzzsupport::scratchFolder() + QStringLiteral("/Vontrel/evate.txt"); }

void checkJson(const cli::Outcome &outcome)
{
    require(outcome.out.endsWith('\n') && outcome.out.count('\n') == 1);
    QJsonParseError error{};
    const QJsonObject o = QJsonDocument::fromJson(outcome.out, &error).object();
    require(error.error == QJsonParseError::NoError);
    if (outcome.status == cli::Unreadable) {
        require(o.size() == 1 && !o.value(QStringLiteral("error")).toString().isEmpty());
        return;
    }
    const qsizetype solutions = o.value(QStringLiteral("solutions")).toArray().size();
    require(outcome.status == cli::Solved ? solutions > 0 : solutions == 0);
    require(o.value(QStringLiteral("unknowns")).toArray().size() == 1);
    require(o.value(QStringLiteral("complete")).isBool() &&
            o.value(QStringLiteral("more")).isBool());
}

// Whether the run should answer in JSON: it asked for it, and asked for neither help nor the
// version; when the arguments cannot be read, any "--json" among them counts.
bool asksForJson(const QStringList &arguments)
{
    try {
        const cli::SolveArguments a = cli::readSolveArguments(arguments);
        return a.json && !a.help && !a.version;
    } catch (const cli::InputError &) {
        return cli::asksForJson(arguments);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Never the user's folders: the data file the runs may read is the fuzzer's own.
    ::setenv("XDG_DATA_HOME", QFile::encodeName(fuzzsupport::scratchFolder()).constData(), 1);
    ::setenv("XDG_CONFIG_HOME", QFile::encodeName(fuzzsupport::scratchFolder()).constData(), 1);
    QDir().mkpath(fuzzsupport::scratchFolder() + QStringLiteral("/Vontrel"));
    const QByteArray bytes = catalogueBytes();
    fuzzsupport::writeScratch("Vontrel/evate.txt",
                              reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                              static_cast<std::size_t>(bytes.size()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // One argument a line, as UTF-8 (what a shell hands the program).
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QStringList arguments = text.split(u'\n');

    const auto start = std::chrono::steady_clock::now();
    const cli::Outcome outcome = cli::runSolve(arguments);
    require(std::chrono::steady_clock::now() - start < RunBound);

    require(outcome.status == cli::Solved || outcome.status == cli::NoSolution ||
            outcome.status == cli::Unreadable);
    if (outcome.status != cli::Solved)
        require(outcome.err.startsWith("vontrel solve: ") && outcome.err.endsWith('\n'));
    if (asksForJson(arguments))
        checkJson(outcome);
    else if (outcome.status == cli::Solved)
        require(!outcome.out.isEmpty());
    require(fuzzsupport::readScratch(dataFile()) == catalogueBytes());
    return 0;
}
