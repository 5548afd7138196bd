#include "cli/solve_arguments.h"

#include "cli/input_error.h"
#include "solve/result_text.h"

#include <array>

namespace cli {

namespace {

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
    Help,
    Version
};

struct OptionName
{
    Option option;
    const char *shortName; // "" when there is none
    const char *longName;
    int valueCount;
};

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
    OptionName{Option::Help, "-h", "--help", 0},
    OptionName{Option::Version, "", "--version", 0},
};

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

// Sets what one option says; `values` holds as many texts as it takes.
void apply(SolveArguments &a, const OptionName &o, const QStringList &values)
{
    const auto once = [&o](bool given) {
        if (given)
            throw InputError(QStringLiteral("%1 is given twice").arg(QLatin1String(o.longName)));
    };
    switch (o.option) {
    case Option::Equation:
        once(a.equation.has_value());
        a.equation = values[0];
        break;
    case Option::Define:
        a.definitions << values[0];
        break;
    case Option::Entry:
        once(a.entry.has_value());
        a.entry = entryNumber(values[0]);
        break;
    case Option::Library:
        once(a.library.has_value());
        a.library = values[0];
        break;
    case Option::For:
        once(!a.target.isEmpty());
        a.target = values[0].trimmed();
        if (a.target.isEmpty())
            throw InputError(QStringLiteral("--for needs the name of a variable"));
        break;
    case Option::Range:
        once(a.range.has_value());
        a.range = qMakePair(values[0], values[1]);
        break;
    case Option::Guess:
        once(a.guess.has_value());
        a.guess = values[0];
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
    const qsizetype equals = argument.indexOf(u'=');
    const QString name = argument.left(equals).trimmed();
    if (equals < 0 || name.isEmpty())
        throw InputError(QStringLiteral("'%1' is neither an option nor NAME=VALUE").arg(argument));
    for (const auto &[given, value] : a.values)
        if (given == name)
            throw InputError(QStringLiteral("%1 is given twice").arg(name));
    a.values.append(qMakePair(name, argument.mid(equals + 1)));
}

} // namespace

SolveArguments readSolveArguments(const QStringList &arguments)
{
    SolveArguments a;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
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
            if (o->valueCount != 1)
                throw InputError(QStringLiteral("%1 takes %2")
                                     .arg(name, o->valueCount == 0 ? QStringLiteral("no value")
                                                                   : QStringLiteral("two values")));
            values << argument.mid(equals + 1);
        }
        for (int k = static_cast<int>(values.size()); k < o->valueCount; ++k) {
            if (++i >= arguments.size())
                throw InputError(o->valueCount == 2
                                     ? QStringLiteral("%1 needs two values, LOW and HIGH").arg(name)
                                     : QStringLiteral("%1 needs a value").arg(name));
            values << arguments[i];
        }
        apply(a, *o, values);
    }
    return a;
}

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
