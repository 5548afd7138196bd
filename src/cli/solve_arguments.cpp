/*
 * Reads the words that follow "solve" into a SolveArguments, without reading any number or unit. A
 * table pairs each option with its short and long spelling and the number of values it takes.
 * readSolveArguments walks the words, gathers each option's values and hands them to apply, which
 * records them and passes --for, --range, --guess, --sweep and --log on to applyWhatToFind. A word
 * that is not an option becomes a NAME=VALUE pair. Checks that span several options run after the
 * walk: --log needs --sweep, and several --for need several equations.
 */
#include "cli/solve_arguments.h"

#include "cli/input_error.h"
#include "solve/result_text.h"

#include <array>

namespace cli {

namespace {

// The catalogue's entries are numbered 1 to 15; entryNumber refuses any number outside this range.
constexpr int FirstEntry = 1;
constexpr int LastEntry = 15;

enum class Option {
    Equation,
    Define,
    Entry,
    Library,
    For,
    Range,
    Guess,
    Unit,
    Digits,
    Json,
    Formula,
    Sweep,
    Log,
    Help,
    Version
};

struct OptionName
{
    Option option;
    // Checked by its first character in findOption, so an empty short name never matches.
    const char *shortName; // "" when there is none
    const char *longName;
    int valueCount;
};

// valueCount is how many of the following arguments the option takes as its values: 2 for --range
// (LOW HIGH), 4 for --sweep (NAME FROM TO COUNT), and 0 for a flag.
constexpr std::array Options{
    OptionName{Option::Equation, "-e", "--equation", 1},
    OptionName{Option::Define, "-d", "--define", 1},
    OptionName{Option::Entry, "", "--entry", 1},
    OptionName{Option::Library, "", "--library", 1},
    OptionName{Option::For, "", "--for", 1},
    OptionName{Option::Range, "", "--range", 2},
    OptionName{Option::Guess, "", "--guess", 1},
    OptionName{Option::Unit, "", "--unit", 1},
    OptionName{Option::Digits, "", "--digits", 1},
    OptionName{Option::Json, "", "--json", 0},
    OptionName{Option::Formula, "", "--formula", 0},
    OptionName{Option::Sweep, "", "--sweep", 4},
    OptionName{Option::Log, "", "--log", 0},
    OptionName{Option::Help, "-h", "--help", 0},
    OptionName{Option::Version, "", "--version", 0},
};

// A word matches an option by its long name or by its non-empty short name; a word that matches
// neither gives nullptr, and the caller reports it as unknown.
const OptionName *findOption(const QString &name)
{
    for (const OptionName &o : Options)
        if (name == QLatin1String(o.longName) ||
            (*o.shortName != '\0' && name == QLatin1String(o.shortName)))
            return &o;
    return nullptr;
}

int entryNumber(const QString &text)
{
    bool ok = false;
    // The text is trimmed first, so " 3 " is read as 3, while "0", "16" and "x" are refused with
    // the range in the message.
    const int n = text.trimmed().toInt(&ok);
    if (!ok || n < FirstEntry || n > LastEntry)
        throw InputError(QStringLiteral("--entry takes a number from %1 to %2, not '%3'")
                             .arg(FirstEntry)
                             .arg(LastEntry)
                             .arg(text));
    return n;
}

int digitCount(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok || n < solve::FewestDigits || n > solve::MostDigits)
        throw InputError(QStringLiteral("--digits takes a number from %1 to %2, not '%3'")
                             .arg(solve::FewestDigits)
                             .arg(solve::MostDigits)
                             .arg(text));
    return n;
}

// --for, the --range and --guess that belong to the --for they follow, and --sweep.
void applyWhatToFind(SolveArguments &a, const OptionName &o, const QStringList &values)
{
    // Refuses a second occurrence of an option that may be given only once, naming it by its long
    // spelling.
    const auto once = [&o](bool given) {
        if (given)
            throw InputError(QStringLiteral("%1 is given twice").arg(QLatin1String(o.longName)));
    };
    switch (o.option) {
    case Option::For:
        if (values[0].trimmed().isEmpty())
            throw InputError(QStringLiteral("--for needs the name of a variable"));
        // The first --for sets the main target; each later one starts a SetTarget with no range or
        // guess yet, so that the --range and --guess after it land there.
        if (a.target.isEmpty())
            a.target = values[0].trimmed();
        else
            a.moreTargets.append({values[0].trimmed(), {}, {}});
        break;
    case Option::Range:
        // A range belongs to the --for it follows.
        if (!a.moreTargets.isEmpty()) {
            once(a.moreTargets.last().range.has_value());
            a.moreTargets.last().range = qMakePair(values[0], values[1]);
        } else {
            once(a.range.has_value());
            a.range = qMakePair(values[0], values[1]);
        }
        break;
    case Option::Guess:
        if (!a.moreTargets.isEmpty()) {
            once(a.moreTargets.last().guess.has_value());
            a.moreTargets.last().guess = values[0];
        } else {
            once(a.guess.has_value());
            a.guess = values[0];
        }
        break;
    case Option::Sweep: {
        once(a.sweep.has_value());
        bool ok = false;
        // Only COUNT is read as a number here; NAME is trimmed and FROM and TO stay as typed, to
        // be read against the equation later. logarithmic is settled after the walk, since --log
        // may come before --sweep.
        const int count = values[3].trimmed().toInt(&ok);
        if (!ok)
            throw InputError(
                QStringLiteral("--sweep: COUNT is a whole number, not '%1'").arg(values[3]));
        a.sweep = Sweep{values[0].trimmed(), values[1], values[2], count, false};
        break;
    }
    case Option::Log:
        a.logarithmic = true;
        break;
    default:
        break;
    }
}

// Sets what one option says; `values` holds as many texts as it takes.
void apply(SolveArguments &a, const OptionName &o, const QStringList &values)
{
    const auto once = [&o](bool given) {
        if (given)
            throw InputError(QStringLiteral("%1 is given twice").arg(QLatin1String(o.longName)));
    };
    switch (o.option) {
    case Option::Equation:
        // The first -e fills equation and each later one goes to moreEquations; --entry works the
        // same way, and every entry number is checked for its range.
        if (a.equation)
            a.moreEquations << values[0];
        else
            a.equation = values[0];
        break;
    case Option::Define:
        // Definitions may be repeated and are kept in the order given.
        a.definitions << values[0];
        break;
    case Option::Entry:
        if (a.entry)
            a.moreEntries << entryNumber(values[0]);
        else
            a.entry = entryNumber(values[0]);
        break;
    case Option::Library:
        once(a.library.has_value());
        a.library = values[0];
        break;
    case Option::For:
    case Option::Range:
    case Option::Guess:
    case Option::Sweep:
    case Option::Log:
        applyWhatToFind(a, o, values);
        break;
    case Option::Unit:
        once(a.unit.has_value());
        a.unit = values[0];
        break;
    case Option::Digits:
        once(a.digits.has_value());
        a.digits = digitCount(values[0]);
        break;
    case Option::Json:
        a.json = true;
        break;
    case Option::Formula:
        a.formula = true;
        break;
    case Option::Help:
        a.help = true;
        break;
    case Option::Version:
        a.version = true;
        break;
    }
}

void addValue(SolveArguments &a, const QString &argument)
{
    // With no '=' indexOf gives -1 and left(-1) returns the whole word, so the test on equals is
    // what refuses it; "=5" is refused for its empty name. The name is trimmed while the value is
    // kept exactly as typed: "x = 3" gives "x" and " 3".
    const qsizetype equals = argument.indexOf(u'=');
    const QString name = argument.left(equals).trimmed();
    if (equals < 0 || name.isEmpty())
        throw InputError(QStringLiteral("'%1' is neither an option nor NAME=VALUE").arg(argument));
    // A name may be given only once, and is compared after trimming.
    for (const auto &[given, value] : a.values)
        if (given == name)
            throw InputError(QStringLiteral("%1 is given twice").arg(name));
    a.values.append(qMakePair(name, argument.mid(equals + 1)));
}

} // namespace

SolveArguments readSolveArguments(const QStringList &arguments)
{
    SolveArguments a;
    // Set by a lone "--": every word after it is read as NAME=VALUE, even one that starts with
    // '-'.
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        // A word that does not start with '-' is a value. One that does, such as "-5", is looked
        // up as an option unless it is taken as the value of the option before it.
        if (optionsEnded || !argument.startsWith(u'-')) {
            addValue(a, argument);
            continue;
        }
        if (argument == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        // "--unit=km/h": the value joined to a long option.
        const qsizetype equals =
            argument.startsWith(QLatin1String("--")) ? argument.indexOf(u'=') : -1;
        const QString name = equals < 0 ? argument : argument.left(equals);
        const OptionName *o = findOption(name);
        if (!o)
            throw InputError(QStringLiteral("unknown option '%1'").arg(name));
        QStringList values;
        if (equals >= 0) {
            // The joined form supplies one value only, so it is refused for flags, for --range and
            // for --sweep, with the right count in the message.
            if (o->valueCount != 1)
                throw InputError(QStringLiteral("%1 takes %2")
                                     .arg(name, o->valueCount == 0 ? QStringLiteral("no value")
                                                : o->valueCount == 2
                                                    ? QStringLiteral("two values")
                                                    : QStringLiteral("four values")));
            values << argument.mid(equals + 1);
        }
        // Starts at the number of values already taken, so "--unit=km/h" takes no more words,
        // while "--range 0 5" takes the next two; i moves past each one taken.
        for (int k = static_cast<int>(values.size()); k < o->valueCount; ++k) {
            // Running out of words before all values are taken names what the option needed.
            if (++i >= arguments.size())
                throw InputError(o->valueCount == 2
                                     ? QStringLiteral("%1 needs two values, LOW and HIGH").arg(name)
                                 : o->valueCount == 4
                                     ? QStringLiteral("%1 needs NAME FROM TO COUNT").arg(name)
                                     : QStringLiteral("%1 needs a value").arg(name));
            values << arguments[i];
        }
        apply(a, *o, values);
    }
    // --log is kept as its own flag while reading and is copied into the sweep only here, once
    // both are known.
    if (a.logarithmic && !a.sweep)
        throw InputError(QStringLiteral("--log goes with --sweep"));
    if (a.sweep)
        a.sweep->logarithmic = a.logarithmic;
    // Several unknowns need a set: two or more equations from -e and --entry combined.
    if (!a.moreTargets.isEmpty() && !a.isSet())
        throw InputError(QStringLiteral("one equation has one unknown: several --for go with "
                                        "several equations (-e or --entry, given more than once)"));
    return a;
}

// Scans only up to a lone "--" and judges no other word, so that an error from arguments which
// cannot be read as a whole still goes out as JSON when it was asked for.
bool asksForJson(const QStringList &arguments)
{
    for (const QString &argument : arguments) {
        if (argument == QLatin1String("--"))
            return false;
        if (argument == QLatin1String("--json"))
            return true;
    }
    return false;
}

} // namespace cli
