/*
 * Runs `vontrel solve` and returns an Outcome whose status is Solved, NoSolution or Unreadable,
 * with text for standard output and standard error. After the arguments are read, one of three
 * paths is taken: a set of equations, a sweep, or one equation. For one equation, the source is
 * fetched and a Solver built. Each typed value then has its uncertainty taken off, is worked out
 * in its row's unit and is checked for readability, and the unknown is chosen. The solve follows,
 * and then, as asked, the formula, the propagated uncertainty and the conversion to a unit. The
 * Answer is printed as plain lines or as one JSON object. An InputError anywhere becomes
 * Unreadable.
 */
#include "cli/solve_command.h"

#include "base/error.h"
#include "cli/equation_source.h"
#include "cli/input_error.h"
#include "cli/solve_output.h"
#include "solve/constants.h"
#include "solve/dimension_check.h"
#include "solve/isolation.h"
#include "solve/quantity.h"
#include "solve/result_text.h"
#include "solve/set_solver.h"
#include "solve/solve_error.h"
#include "solve/solver.h"
#include "solve/sweep.h"
#include "solve/uncertain_text.h"
#include "solve/uncertainty.h"
#include "solve/units.h"
#include "solve/value_text.h"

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
    // values by name, target, and the range and guess, all as text already worked out in their
    // rows' units.
    solve::SolveRequest request;
    // Empty when an expression is evaluated rather than an equation solved.
    QString unknown;
    QStringList constants; // "G is the Newtonian constant of gravitation, …": rows filled so
    // Filled by take as each typed value passes through it, and read again after the solve to
    // propagate.
    solve::TypedUncertainties uncertainties; // "2.00 ± 0.02 mol": the uncertainty kept apart
};

EquationSource sourceOf(const SolveArguments &a)
{
    // Exactly one source is allowed. Definition lines go only with -e, since a catalogue or
    // Library entry brings its own.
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
    // Blank text is left alone here: it counts as a missing value, which unknownOf deals with.
    if (text.trimmed().isEmpty())
        return;
    try {
        // The quantity read is thrown away; only the refusal matters, and it is reported with the
        // variable's name or option as its label.
        solve::readQuantity(text, solve::Units::shared());
    } catch (const solve::SolveError &e) {
        throw InputError(label + QStringLiteral(": ") + e.message());
    }
}

// Points into solver.rows(), so it is valid only while that solver lives; nullptr when no row has
// the name.
const solve::VariableRow *rowOf(const solve::Solver &solver, const QString &name)
{
    for (const solve::VariableRow &r : solver.rows())
        if (r.name == name)
            return &r;
    return nullptr;
}

// A value as typed, with constants and arithmetic worked out in its row's unit ("2 c",
// "1/2 kohm"), as a value box takes it.
QString worked(const solve::Solver &solver, const QString &name, const QString &typed)
{
    // A variable without a row is worked out with no unit to go by.
    const solve::VariableRow *row = rowOf(solver, name);
    return solve::workedValueText(typed, solve::Units::shared(),
                                  row ? row->unit : std::optional<solve::Unit>());
}

QStringList missingValues(const solve::Solver &solver, const QHash<QString, QString> &given,
                          const QString &target)
{
    QStringList missing;
    // A variable counts as missing when it is not the target and its text is absent or blank;
    // QHash::value gives an empty string for an absent name.
    for (const QString &name : solver.equation().variables())
        if (name != target && given.value(name).trimmed().isEmpty())
            missing << name;
    return missing;
}

// Which variable is to be found: the one --for names, else the one without a value. A row whose
// meaning names a physical constant ("G = gravitational constant") takes the constant when it
// is given no value and is not the one to find; when it is the only row left empty, it is the
// one to find.
QString unknownOf(const SolveArguments &a, const solve::Solver &solver, Prepared &p)
{
    QStringList missing = missingValues(solver, p.request.values, a.target);
    // An expression (no '=') is evaluated, so naming an unknown or a search is refused; an
    // equation must have at least one variable.
    if (!solver.equation().hasEquals()) {
        if (!a.target.isEmpty() || a.range || a.guess)
            throw InputError(QStringLiteral("an expression is evaluated: --for, --range and "
                                            "--guess go with an equation"));
    } else if (solver.equation().variables().isEmpty()) {
        throw InputError(QStringLiteral("the equation has no variable to solve for"));
    }
    QStringList withConstant;
    for (const QString &name : missing)
        if (const solve::VariableRow *row = rowOf(solver, name); row && solve::constantOfRow(*row))
            withConstant << name;
    // Example: "F = G m1 m2 / r^2" with F, m1, m2 and r given, no --for, and G's row naming the
    // gravitational constant. G is the only one missing, so it is solved for. If m1 were also left
    // empty, G would take the constant and m1 would be the unknown.
    const bool constantIsTheUnknown = a.target.isEmpty() && solver.equation().hasEquals() &&
                                      withConstant.size() == 1 && missing.size() == 1;
    if (!constantIsTheUnknown)
        for (const QString &name : withConstant) {
            const solve::Constant *c = solve::constantOfRow(*rowOf(solver, name));
            // The constant's symbol stands in for a typed value and passes through take and worked
            // as typed text does; the note below tells which constant was used.
            p.request.values.insert(name,
                                    worked(solver, name, p.uncertainties.take(name, c->symbol)));
            p.constants << QStringLiteral("%1 is the %2, %3%4")
                               .arg(name, c->name, solve::constantValueText(*c),
                                    c->exact ? QStringLiteral(" (exact)")
                                             : QStringLiteral(" (CODATA 2022)"));
            // A filled row is no longer missing, so the counts below see only rows still without a
            // value.
            missing.removeOne(name);
        }
    // An expression needs every value and has no unknown.
    if (!solver.equation().hasEquals()) {
        if (!missing.isEmpty())
            throw InputError(
                QStringLiteral("a value is missing: %1").arg(missing.join(QStringLiteral(", "))));
        return QString();
    }
    // With --for, each of the other variables must have a value, either typed or taken from a
    // constant.
    if (!a.target.isEmpty()) {
        if (!missing.isEmpty())
            throw InputError(QStringLiteral("a value is missing: %1 (the one to find is %2)")
                                 .arg(missing.join(QStringLiteral(", ")), a.target));
        return a.target;
    }
    // Without --for, exactly one variable must be left empty: none is refused, and two or more are
    // named in the message.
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
    // A --for naming no variable of the equation is refused before anything is read.
    if (!a.target.isEmpty() && !names.contains(a.target))
        throw InputError(QStringLiteral("--for: the equation has no variable %1").arg(a.target));
    Prepared p;
    for (const auto &[name, value] : a.values) {
        if (!names.contains(name))
            throw InputError(QStringLiteral("the equation has no variable %1 (its variables: %2)")
                                 .arg(name, names.join(QStringLiteral(", "))));
        // The order matters: the uncertainty is taken off first ("2.00 ± 0.02 mol" keeps "2.00
        // mol"), then the rest is worked out and checked, so a value the solver would refuse is
        // reported under its own name.
        const QString text = worked(solver, name, p.uncertainties.take(name, value));
        checkReadable(name, text);
        p.request.values.insert(name, text);
    }
    // Chosen only after the typed values are in, since it decides by which are missing and may
    // fill constant rows into the request.
    p.unknown = unknownOf(a, solver, p);
    // Stays empty without --for; the solver then has to find the unknown itself, since p.unknown
    // is not passed.
    p.request.target = a.target;
    // The range and the guess are values of the one to find.
    if (a.range) {
        p.request.low = worked(solver, p.unknown, a.range->first);
        p.request.high = worked(solver, p.unknown, a.range->second);
        checkReadable(QStringLiteral("--range"), p.request.low);
        checkReadable(QStringLiteral("--range"), p.request.high);
    }
    if (a.guess) {
        p.request.guess = worked(solver, p.unknown, *a.guess);
        checkReadable(QStringLiteral("--guess"), p.request.guess);
    }
    return p;
}

std::optional<solve::Unit> unitAsked(const SolveArguments &a)
{
    if (!a.unit)
        return std::nullopt;
    try {
        // Names are trimmed before they are looked up; a unit the database does not know is
        // refused with "--unit:" in front.
        return solve::Units::shared().unit(a.unit->trimmed());
    } catch (const solve::SolveError &e) {
        throw InputError(QStringLiteral("--unit: ") + e.message());
    }
}

solve::Solution inUnit(const solve::Solution &solution, const solve::Unit &unit)
{
    // The kind is taken from the first value, so the caller must pass a solution with at least one
    // value. A unit of another kind, km/h for a pressure say, is refused with both kinds named.
    const solve::Dimension kind = solution.values.first().unit.dimension;
    if (!(unit.dimension == kind))
        throw InputError(
            QStringLiteral("--unit: the answer is %1, and %2 is %3")
                .arg(kind.kindPhrase(QString()), unit.text, unit.dimension.kindPhrase(unit.text)));
    return solution.inUnit(unit);
}

// The equation solved for the unknown, shown only where every branch gives one of the roots the
// search found at the values given.
std::optional<FormulaTexts> formulaOf(const solve::Solver &solver, const solve::Solution &found)
{
    const auto index = solver.equation().variables().indexOf(found.variable);
    // No formula for an expression (empty variable), a variable not in the list, or a solve
    // without values.
    if (found.variable.isEmpty() || index < 0 || found.values.isEmpty())
        return std::nullopt;
    std::optional<solve::Formula> formula =
        solve::isolate(solver.equation(), static_cast<int>(index));
    if (!formula)
        return std::nullopt;
    std::vector<double> roots;
    // The roots found are passed in SI with the known values, so that settle can keep the formula
    // only when its branches reproduce them.
    for (const solve::Quantity &q : found.values)
        roots.push_back(q.si);
    formula->check(found.siKnown, roots);
    if (!formula->settle())
        return std::nullopt;
    return FormulaTexts{formula->text(), formula->latex(), formula->syntax()};
}

Outcome answered(const SolveArguments &a, const Answer &answer, int status)
{
    Outcome o;
    o.status = status;
    // With JSON everything goes to standard output as one object; otherwise the solutions go there
    // and the remarks go to standard error.
    o.out = a.json ? jsonAnswer(answer) : plainSolutions(answer);
    if (!a.json)
        o.err = plainRemarks(answer);
    return o;
}

// "No solution" from a set or a sweep is exit 1; what else they refuse is input that cannot be
// used.
bool saysNoSolution(const QString &message)
{
    // Decided from the message text: a start of "No solution" or "The search stopped" in any case,
    // or "no real solution" anywhere in exactly that case. Any other message is rethrown as
    // InputError and ends as Unreadable.
    return message.startsWith(QStringLiteral("No solution"), Qt::CaseInsensitive) ||
           message.contains(QStringLiteral("no real solution")) ||
           message.startsWith(QStringLiteral("The search stopped"), Qt::CaseInsensitive);
}

Outcome failedOrUnreadable(const SolveArguments &a, const QStringList &unknowns,
                           const QString &message)
{
    if (!saysNoSolution(message))
        throw InputError(message);
    Answer none;
    none.unknowns = unknowns;
    none.notes << message;
    Outcome o = answered(a, none, NoSolution);
    // Replaces the remarks that answered put there with the single error line.
    o.err = errorLine(message);
    return o;
}

// Several equations solved together: -e and --entry given more than once, each --for with the
// --range and --guess that follow it.
Outcome solvedSet(const SolveArguments &a)
{
    // These options have meaning only for one equation, so a set refuses them before any entry is
    // read.
    if (a.library || a.sweep || a.formula || a.unit)
        throw InputError(QStringLiteral("a set of equations takes no --library, --sweep, "
                                        "--formula or --unit"));
    QList<solve::EntryText> entries;
    const QString definitions = a.definitions.join(u'\n');
    // The -e equations come first in the order given, followed by the catalogue entries. Each -e
    // is labelled by its own text and shares all the definition lines; each entry is labelled
    // "entry N" and keeps its own.
    QStringList equations = a.moreEquations;
    if (a.equation)
        equations.prepend(*a.equation);
    for (const QString &e : equations)
        entries.append({e, e, definitions});
    QList<int> numbers = a.moreEntries;
    if (a.entry)
        numbers.prepend(*a.entry);
    for (const int n : numbers) {
        const EquationSource source = catalogueEntry(n);
        entries.append({QStringLiteral("entry %1").arg(n), source.equation, source.variables});
    }
    solve::SetRequest request;
    // Values go in as typed: in this path no uncertainty is taken off and nothing is worked out
    // here.
    for (const auto &[name, value] : a.values)
        request.values.insert(name, value);
    if (!a.target.isEmpty()) {
        request.targets << a.target;
        // Each hint holds low, high and guess, with an empty string for any that was not given.
        request.hints.insert(a.target,
                             {a.range ? a.range->first : QString(),
                              a.range ? a.range->second : QString(), a.guess.value_or(QString())});
    }
    for (const SetTarget &t : a.moreTargets) {
        request.targets << t.name;
        request.hints.insert(t.name,
                             {t.range ? t.range->first : QString(),
                              t.range ? t.range->second : QString(), t.guess.value_or(QString())});
    }
    solve::SetSolution solution;
    try {
        solution = solve::solveSet(entries, request);
    } catch (const solve::SolveError &e) {
        return failedOrUnreadable(a, request.targets, e.message());
    }
    Answer answer = answerOf(solution);
    answer.digits = a.digits.value_or(solve::UsualDigits);
    // Exit status 1 when the set solve returned no set of values.
    return answered(a, answer, answer.sets.isEmpty() ? NoSolution : Solved);
}

// --sweep NAME FROM TO COUNT [--log]: the points as CSV on standard output.
Outcome swept(const SolveArguments &a, const solve::Solver &solver)
{
    const Sweep &sweep = *a.sweep;
    // --sweep is refused outright for a variable the equation lacks, and likewise with options
    // whose output does not fit CSV.
    if (!solver.equation().variables().contains(sweep.across))
        throw InputError(
            QStringLiteral("--sweep: the equation has no variable %1").arg(sweep.across));
    if (a.json || a.formula || a.unit)
        throw InputError(
            QStringLiteral("--sweep prints CSV: it takes no --json, --formula or --unit"));
    solve::SolveRequest request;
    // The swept variable's own typed value is left out, since the sweep supplies it at each point.
    for (const auto &[name, value] : a.values)
        if (name != sweep.across)
            request.values.insert(name, worked(solver, name, value));
    request.target = a.target;
    if (a.range) {
        // The range is worked out in the row unit of the --for variable.
        request.low = worked(solver, a.target, a.range->first);
        request.high = worked(solver, a.target, a.range->second);
    }
    try {
        const QString csv =
            solve::sweepCsv(solver, request, sweep.across, worked(solver, sweep.across, sweep.from),
                            worked(solver, sweep.across, sweep.to), sweep.count, sweep.logarithmic);
        return {Solved, csv.toUtf8(), {}};
    } catch (const solve::SolveError &e) {
        // A failure reports the --for variable as the unknown, empty when none was named.
        return failedOrUnreadable(a, {a.target}, e.message());
    }
}

Outcome solved(const SolveArguments &a)
{
    // Tested before sourceOf, which would refuse two equations as "give one equation".
    if (a.isSet())
        return solvedSet(a);
    const EquationSource source = sourceOf(a);
    std::optional<solve::Solver> solver;
    try {
        // Built inside the try, hence the optional; an equation or definition that cannot be read
        // is Unreadable, not "no solution".
        solver.emplace(source.equation, source.variables, solve::Units::shared());
    } catch (const solve::SolveError &e) {
        throw InputError(e.message());
    }
    // A sweep goes before prepare, so the one-missing-value rule of a single solve does not apply
    // to it.
    if (a.sweep)
        return swept(a, *solver);
    const Prepared prepared = prepare(a, *solver);
    // Read before the solve, so a unit the database does not know is refused before any search is
    // spent.
    const std::optional<solve::Unit> unit = unitAsked(a);
    solve::Solution solution;
    try {
        solution = solver->solve(prepared.request);
    } catch (const solve::UnitMismatch &e) {
        throw InputError(e.message());
    } catch (const solve::SolveError &e) {
        Answer none;
        none.unknowns << prepared.unknown;
        none.notes << prepared.constants << e.message();
        none.formulaAsked = a.formula;
        Outcome o = answered(a, none, NoSolution);
        o.err = errorLine(e.message());
        return o;
    }
    // Isolated from the solution in the solver's own terms, before any conversion to the unit
    // asked.
    const std::optional<FormulaTexts> formula =
        a.formula ? formulaOf(*solver, solution) : std::nullopt;
    QList<solve::UncertainValue> uncertain;
    // Propagated only when some value carried an uncertainty and the solve found values, and still
    // before the conversion below.
    if (prepared.uncertainties.any() && !solution.values.isEmpty()) {
        try {
            uncertain = solve::propagate(*solver, solution,
                                         prepared.uncertainties.inputs(*solver, solution))
                            .values;
        } catch (const solve::SolveError &e) {
            throw InputError(e.message());
        }
    }
    if (unit && !solution.values.isEmpty())
        solution = inUnit(solution, *unit);
    Answer answer = answerOf(solution);
    // The notes about constants come ahead of the solver's own notes.
    answer.notes = prepared.constants + answer.notes;
    answer.digits = a.digits.value_or(solve::UsualDigits);
    answer.unitAsked = unit.has_value();
    answer.formulaAsked = a.formula;
    answer.formula = formula;
    answer.uncertain = uncertain;
    // An answer without values is exit status 1 even though the solve raised no error.
    return answered(a, answer, answer.values.isEmpty() ? NoSolution : Solved);
}

Outcome unreadable(bool json, const QString &message)
{
    Outcome o;
    // Always an error line on standard error, and a JSON error object on standard output too when
    // JSON was asked for.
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
        "      --digits N        significant digits shown, 3 to 15 (6)\n"
        "      --formula         the equation solved for the unknown, where one is found\n"
        "      --sweep NAME FROM TO COUNT\n"
        "                        the unknown at COUNT points of NAME from FROM to TO, as CSV\n"
        "      --log             with --sweep: points spaced evenly on a logarithmic scale\n"
        "      --json            print one JSON object instead of lines\n"
        "  -h, --help            this help\n"
        "      --version         the program's version\n"
        "\n"
        "Several equations are solved together: give -e or --entry more than once, and\n"
        "--for for each unknown; --range and --guess apply to the --for they follow.\n"
        "A value may be a constant by symbol or name, or simple arithmetic with units:\n"
        "g=g_n, c=\"2 c\", R=\"1/2 kohm\". A row whose meaning names a constant takes it\n"
        "unless it is given a value or is the one to find.\n"
        "\n"
        "Exit status: 0 at least one solution, 1 no solution, 2 input that cannot be read.\n");
}

Outcome runSolve(const QStringList &arguments)
{
    SolveArguments a;
    try {
        // Arguments that cannot be read leave a.json unknown, so the raw words are scanned for
        // --json instead.
        a = readSolveArguments(arguments);
    } catch (const InputError &e) {
        return unreadable(asksForJson(arguments), e.message());
    }
    // Help and version are answered before any other check; the other options given with them are
    // ignored.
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
    // The name and version set on the QCoreApplication, separated by a space and followed by a
    // line feed.
    return (QCoreApplication::applicationName() + u' ' + QCoreApplication::applicationVersion())
               .toUtf8() +
           '\n';
}

} // namespace cli
