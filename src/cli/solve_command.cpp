#include "cli/solve_command.h"

#include "base/error.h"
#include "cli/equation_source.h"
#include "cli/input_error.h"
#include "cli/solve_output.h"
#include "solve/dimension_check.h"
#include "solve/quantity.h"
#include "solve/solve_error.h"
#include "solve/solver.h"
#include "solve/units.h"

#include <QCoreApplication>

#include <algorithm>
#include <optional>

namespace cli {

namespace {

// A message on standard error: "vontrel solve: there is no real solution".
QByteArray errorLine(const QString &message)
{
    return QByteArrayLiteral("vontrel solve: ") + message.toUtf8() + '\n';
}

// A request ready for the solver, and the variable it finds ("" for an expression's value).
struct Prepared
{
    solve::SolveRequest request;
    QString unknown;
};

EquationSource sourceOf(const SolveArguments &a)
{
    const int given =
        int{a.equation.has_value()} + int{a.entry.has_value()} + int{a.library.has_value()};
    if (given == 0)
        throw InputError(
            QStringLiteral("give the equation: -e EQUATION, --entry N or --library NAME"));
    if (given > 1)
        throw InputError(
            QStringLiteral("give one equation: -e, --entry and --library exclude each other"));
    if (!a.definitions.isEmpty() && !a.equation)
        throw InputError(
            QStringLiteral("--define goes with --equation: an entry has its own definitions"));
    if (a.equation)
        return {*a.equation, a.definitions.join(u'\n')};
    if (a.entry)
        return catalogueEntry(*a.entry);
    return libraryEntry(*a.library);
}

// A value the solver would refuse is refused here, before any solve, so that it is told apart
// from an equation without a solution.
void checkReadable(const QString &label, const QString &text)
{
    if (text.trimmed().isEmpty())
        return;
    try {
        solve::readQuantity(text, solve::Units::shared());
    } catch (const solve::SolveError &e) {
        throw InputError(label + QStringLiteral(": ") + e.message());
    }
}

// Which variable is to be found: the one --for names, else the one without a value.
QString unknownOf(const SolveArguments &a, const solve::Solver &solver)
{
    const QStringList &names = solver.equation().variables();
    QStringList missing;
    for (const QString &name : names) {
        const auto given = std::find_if(a.values.cbegin(), a.values.cend(),
                                        [&](const auto &v) { return v.first == name; });
        if (name != a.target && (given == a.values.cend() || given->second.trimmed().isEmpty()))
            missing << name;
    }
    if (!solver.equation().hasEquals()) {
        if (!a.target.isEmpty() || a.range || a.guess)
            throw InputError(QStringLiteral("an expression is evaluated: --for, --range and "
                                            "--guess go with an equation"));
        if (!missing.isEmpty())
            throw InputError(
                QStringLiteral("a value is missing: %1").arg(missing.join(QStringLiteral(", "))));
        return QString();
    }
    if (names.isEmpty())
        throw InputError(QStringLiteral("the equation has no variable to solve for"));
    if (!a.target.isEmpty()) {
        if (!missing.isEmpty())
            throw InputError(QStringLiteral("a value is missing: %1 (the one to find is %2)")
                                 .arg(missing.join(QStringLiteral(", ")), a.target));
        return a.target;
    }
    if (missing.isEmpty())
        throw InputError(QStringLiteral("every value is given: leave out the one to find, or "
                                        "name it with --for"));
    if (missing.size() > 1)
        throw InputError(QStringLiteral("more than one value is missing (%1): give all but one")
                             .arg(missing.join(QStringLiteral(", "))));
    return missing.first();
}

Prepared prepare(const SolveArguments &a, const solve::Solver &solver)
{
    const QStringList &names = solver.equation().variables();
    if (!a.target.isEmpty() && !names.contains(a.target))
        throw InputError(QStringLiteral("--for: the equation has no variable %1").arg(a.target));
    Prepared p;
    for (const auto &[name, value] : a.values) {
        if (!names.contains(name))
            throw InputError(QStringLiteral("the equation has no variable %1 (its variables: %2)")
                                 .arg(name, names.join(QStringLiteral(", "))));
        checkReadable(name, value);
        p.request.values.insert(name, value);
    }
    if (a.range) {
        checkReadable(QStringLiteral("--range"), a.range->first);
        checkReadable(QStringLiteral("--range"), a.range->second);
        p.request.low = a.range->first;
        p.request.high = a.range->second;
    }
    if (a.guess) {
        checkReadable(QStringLiteral("--guess"), *a.guess);
        p.request.guess = *a.guess;
    }
    p.unknown = unknownOf(a, solver);
    p.request.target = a.target;
    return p;
}

std::optional<solve::Unit> unitAsked(const SolveArguments &a)
{
    if (!a.unit)
        return std::nullopt;
    try {
        return solve::Units::shared().unit(a.unit->trimmed());
    } catch (const solve::SolveError &e) {
        throw InputError(QStringLiteral("--unit: ") + e.message());
    }
}

solve::Solution inUnit(const solve::Solution &solution, const solve::Unit &unit)
{
    const solve::Dimension kind = solution.values.first().unit.dimension;
    if (!(unit.dimension == kind))
        throw InputError(
            QStringLiteral("--unit: the answer is %1, and %2 is %3")
                .arg(kind.kindPhrase(QString()), unit.text, unit.dimension.kindPhrase(unit.text)));
    return solution.inUnit(unit);
}

Outcome answered(const SolveArguments &a, const Answer &answer, int status)
{
    Outcome o;
    o.status = status;
    o.out = a.json ? jsonAnswer(answer) : plainSolutions(answer);
    if (!a.json)
        o.err = plainRemarks(answer);
    return o;
}

Outcome solved(const SolveArguments &a)
{
    const EquationSource source = sourceOf(a);
    std::optional<solve::Solver> solver;
    try {
        solver.emplace(source.equation, source.variables, solve::Units::shared());
    } catch (const solve::SolveError &e) {
        throw InputError(e.message());
    }
    const Prepared prepared = prepare(a, *solver);
    const std::optional<solve::Unit> unit = unitAsked(a);
    solve::Solution solution;
    try {
        solution = solver->solve(prepared.request);
    } catch (const solve::UnitMismatch &e) {
        throw InputError(e.message());
    } catch (const solve::SolveError &e) {
        Answer none;
        none.unknowns << prepared.unknown;
        none.notes << e.message();
        Outcome o = answered(a, none, NoSolution);
        o.err = errorLine(e.message());
        return o;
    }
    if (unit && !solution.values.isEmpty())
        solution = inUnit(solution, *unit);
    const Answer answer = answerOf(solution);
    return answered(a, answer, answer.values.isEmpty() ? NoSolution : Solved);
}

Outcome unreadable(bool json, const QString &message)
{
    Outcome o;
    o.status = Unreadable;
    o.err = errorLine(message);
    if (json)
        o.out = jsonError(message);
    return o;
}

} // namespace

QByteArray solveUsage()
{
    return QByteArrayLiteral(
        "Usage: vontrel solve [OPTIONS] [NAME=VALUE ...]\n"
        "  -e, --equation TEXT   the equation\n"
        "  -d, --define LINE     a definition line, \"v = speed: m/s\" (repeatable)\n"
        "      --entry N         the catalogue's entry N (1-15), read only\n"
        "      --library NAME    a Library entry by its name\n"
        "      --for NAME        the variable to find (else the one without a value)\n"
        "      --range LOW HIGH  search only between LOW and HIGH (numbers with units)\n"
        "      --guess VALUE     a first guess\n"
        "      --unit UNIT       show the answers in UNIT\n"
        "      --json            print one JSON object instead of lines\n"
        "  -h, --help            this help\n"
        "      --version         the program's version\n"
        "\n"
        "Exit status: 0 at least one solution, 1 no solution, 2 input that cannot be read.\n");
}

Outcome runSolve(const QStringList &arguments)
{
    SolveArguments a;
    try {
        a = readSolveArguments(arguments);
    } catch (const InputError &e) {
        return unreadable(asksForJson(arguments), e.message());
    }
    if (a.help)
        return {Solved, solveUsage(), {}};
    if (a.version)
        return {Solved, versionLine(), {}};
    try {
        return solved(a);
    } catch (const InputError &e) {
        return unreadable(a.json, e.message());
    } catch (const solve::SolveError &e) { // the unit database or the Library cannot be read
        return unreadable(a.json, e.message());
    } catch (const base::Error &e) {
        return unreadable(a.json, e.description());
    }
}

QByteArray versionLine()
{
    return (QCoreApplication::applicationName() + u' ' + QCoreApplication::applicationVersion())
               .toUtf8() +
           '\n';
}

} // namespace cli
