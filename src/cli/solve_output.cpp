/*
 * Turns a solver's answer into what the command line prints: lines for standard output, remarks
 * for standard error, or one JSON object with a line feed. answerOf copies a Solution or
 * SetSolution into an Answer and fills only the solver's part; digits, unitAsked, uncertain and
 * formula keep their defaults unless set afterwards. plainSolutions and jsonAnswer both list
 * single-unknown values and set solutions, in opposite orders, and share plainText, so a JSON
 * "text" matches an unprefixed plain value. writeQuantity nests the dimension and, for
 * single-unknown values, the uncertainty inside each JSON value.
 */
#include "cli/solve_output.h"

#include "cli/json_writer.h"
#include "solve/dimension.h"
#include "solve/result_text.h"
#include "solve/uncertain_text.h"
#include "solve/units.h"

#include <array>
#include <cmath>

namespace cli {

namespace {

// The base units as "dimension" names them, in the order of Dimension::Base.
constexpr std::array<const char *, solve::Dimension::BaseCount> BaseSymbols{"m", "kg",  "s", "A",
                                                                            "K", "mol", "cd"};
// Powers closer than this to a whole number or a simple fraction are that number: sqrt(L)²
// carries rounding.
constexpr double PowerResolution = 1e9;

// In the unit shown, with the digits asked for: "3 m/s".
QString plainText(const solve::Quantity &q, int digits)
{
    // shownValue is the value in q.unit rather than SI; an empty unit text leaves the bare number.
    const QString number = solve::readableNumber(q.shownValue(), digits);
    return q.unit.text.isEmpty() ? number : number + u' ' + q.unit.text;
}

// As the Solve window lists it: with a prefix where one reads better ("2.55 mA"), unless a unit
// was asked for.
QString line(const QString &variable, const solve::Quantity &q, const Answer &answer)
{
    // With --unit the value stays in that unit. Otherwise readableQuantity may choose a prefix
    // from the SI value. A value with no unit text has nothing to prefix.
    const QString value =
        answer.unitAsked || q.unit.text.isEmpty()
            ? plainText(q, answer.digits)
            : solve::readableQuantity(q.si, q.unit, answer.digits, solve::Units::shared());
    // An expression's value has an empty variable, so only the value is printed.
    return variable.isEmpty() ? value : variable + QStringLiteral(" = ") + value;
}

// Writes each base unit's power as a JSON object and leaves out zero powers, so a dimensionless
// value gives {}.
void writeDimension(JsonWriter &json, const solve::Dimension &dimension)
{
    json.beginObject();
    for (int b = 0; b < solve::Dimension::BaseCount; ++b) {
        // Rounding to a billionth snaps rounding noise: a power of 0.4999999999997 becomes
        // round(499999999.9997) / 1e9 = 0.5.
        const double power =
            std::round(dimension.power(static_cast<solve::Dimension::Base>(b)) * PowerResolution) /
            PowerResolution;
        // After rounding, a residue such as 1e-12 is exactly 0 and is dropped.
        if (power == 0)
            continue;
        json.key(QLatin1String(BaseSymbols[static_cast<std::size_t>(b)]));
        json.value(power);
    }
    json.endObject();
}

// In the unit with a prefix where one reads better, as the window shows it: "p = 99.8 ± 1.4 kPa".
QString uncertainLine(const QString &variable, const solve::Quantity &q,
                      const solve::UncertainValue &u, const Answer &answer)
{
    // The prefixed text readableQuantity returns is discarded; the call only writes its chosen
    // unit into `shown`, so the uncertain line uses the prefix the plain line would.
    solve::Unit shown = q.unit;
    if (!answer.unitAsked && !q.unit.text.isEmpty())
        solve::readableQuantity(q.si, q.unit, answer.digits, solve::Units::shared(), &shown);
    return solve::uncertainValueText(variable, u, shown, answer.digits);
}

// "uncertainty" in the value's unit; where first order cannot be trusted, null and the
// interval from the inputs' extremes as "low" and "high".
void writeUncertainty(JsonWriter &json, const solve::Quantity &q, const solve::UncertainValue &u)
{
    // The uncertainty is in SI, and dividing by the unit's scale gives it in the shown unit: with
    // a scale of 1000, 1400 becomes 1.4. A zero scale falls back to 1 so nothing is divided by
    // zero.
    const double scale = std::abs(q.unit.scale) > 0 ? std::abs(q.unit.scale) : 1.0;
    json.key(QStringLiteral("uncertainty"));
    if (u.firstOrder) {
        json.value(u.uncertainty / scale);
        return;
    }
    // The bounds go through fromSi, the same conversion used for other values shown in a unit.
    json.null();
    json.key(QStringLiteral("low"));
    json.value(q.unit.fromSi(u.low));
    json.key(QStringLiteral("high"));
    json.value(q.unit.fromSi(u.high));
}

// "value" and "text" are in the shown unit and "si" in coherent SI; "text" never takes the
// readable prefix the plain lines may use.
void writeQuantity(JsonWriter &json, const solve::Quantity &q, int digits,
                   const solve::UncertainValue *uncertain = nullptr)
{
    json.beginObject();
    json.key(QStringLiteral("value"));
    json.value(q.shownValue());
    json.key(QStringLiteral("unit"));
    json.value(q.unit.text);
    json.key(QStringLiteral("text"));
    json.value(plainText(q, digits));
    json.key(QStringLiteral("si"));
    json.value(q.si);
    json.key(QStringLiteral("dimension"));
    writeDimension(json, q.unit.dimension);
    if (uncertain)
        writeUncertainty(json, q, *uncertain);
    json.endObject();
}

// Called only when a formula was asked for; asked but none found gives "formula": null.
void writeFormula(JsonWriter &json, const std::optional<FormulaTexts> &formula)
{
    json.key(QStringLiteral("formula"));
    if (!formula) {
        json.null();
        return;
    }
    json.beginObject();
    json.key(QStringLiteral("text"));
    json.value(formula->text);
    json.key(QStringLiteral("latex"));
    json.value(formula->latex);
    json.key(QStringLiteral("syntax"));
    json.value(formula->syntax);
    json.endObject();
}

} // namespace

Answer answerOf(const solve::Solution &solution)
{
    Answer answer;
    answer.unknowns << solution.variable;
    answer.values = solution.values;
    answer.more = solution.moreValues;
    // The solver reports a stopped search; the Answer keeps the opposite, "complete".
    answer.complete = !solution.searchStopped;
    answer.unitsChecked = solution.unitsChecked;
    answer.notes = solution.notes;
    return answer;
}

Answer answerOf(const solve::SetSolution &solution)
{
    Answer answer;
    // Each set lists a value for every unknown, in the order of `unknowns`.
    answer.unknowns = solution.unknowns;
    answer.sets = solution.solutions;
    answer.more = solution.moreSolutions;
    answer.complete = !solution.searchStopped;
    answer.unitsChecked = solution.unitsChecked;
    answer.notes = solution.notes;
    return answer;
}

QByteArray plainSolutions(const Answer &answer)
{
    QByteArray out;
    // A set: "t = 2.30231 s, θ = 0.6 rad", one solution a line.
    for (const QList<solve::Quantity> &set : answer.sets) {
        QStringList parts;
        // Pairs stop at the shorter of the set and `unknowns`, so extra items on either side are
        // not printed.
        for (qsizetype i = 0; i < set.size() && i < answer.unknowns.size(); ++i)
            parts << line(answer.unknowns[i], set[i], answer);
        out += parts.join(QStringLiteral(", ")).toUtf8() + '\n';
    }
    // value(0) returns an empty string when there is no unknown, so an expression's values print
    // alone.
    const QString variable = answer.unknowns.value(0);
    for (qsizetype i = 0; i < answer.values.size(); ++i) {
        const solve::Quantity &q = answer.values[i];
        // "p = 99.8 ± 1.4 kPa": the uncertainty with two digits, the value to the same place.
        out +=
            (i < answer.uncertain.size() ? uncertainLine(variable, q, answer.uncertain[i], answer)
                                         : line(variable, q, answer))
                .toUtf8() +
            '\n';
    }
    // When a formula was asked for but none was found, the line reads "numeric only".
    if (answer.formulaAsked)
        out += QStringLiteral("formula: %1\n")
                   .arg(answer.formula ? answer.formula->text : QStringLiteral("numeric only"))
                   .toUtf8();
    return out;
}

QByteArray plainRemarks(const Answer &answer)
{
    QStringList remarks = answer.notes;
    // The "and more" note points at --range, the way to list the other roots of a periodic
    // equation.
    if (answer.more)
        remarks << QStringLiteral("and more: give a range (--range LOW HIGH) to list others");
    // The solver's notes already say when units were not checked or the search was cut short.
    if (!answer.complete && !remarks.join(u' ').contains(QStringLiteral("stopped")))
        remarks << QStringLiteral("the search stopped at its limits: there may be more");
    if (!answer.unitsChecked && !remarks.join(u' ').contains(QStringLiteral("not checked")))
        remarks << QStringLiteral("units not checked");
    QByteArray out;
    for (const QString &r : remarks)
        out += r.toUtf8() + '\n';
    return out;
}

// Single-unknown values come first, each an object keyed by the first unknown (an empty key for an
// expression's value); set solutions follow, keyed by each unknown.
QByteArray jsonAnswer(const Answer &answer)
{
    JsonWriter json;
    json.beginObject();
    json.key(QStringLiteral("unknowns"));
    json.value(answer.unknowns);
    json.key(QStringLiteral("solutions"));
    json.beginArray();
    for (qsizetype i = 0; i < answer.values.size(); ++i) {
        json.beginObject();
        json.key(answer.unknowns.value(0));
        writeQuantity(json, answer.values[i], answer.digits,
                      i < answer.uncertain.size() ? &answer.uncertain[i] : nullptr);
        json.endObject();
    }
    for (const QList<solve::Quantity> &set : answer.sets) {
        json.beginObject();
        for (qsizetype i = 0; i < set.size() && i < answer.unknowns.size(); ++i) {
            json.key(answer.unknowns[i]);
            writeQuantity(json, set[i], answer.digits);
        }
        json.endObject();
    }
    json.endArray();
    json.key(QStringLiteral("more"));
    json.value(answer.more);
    json.key(QStringLiteral("complete"));
    json.value(answer.complete);
    json.key(QStringLiteral("units_checked"));
    json.value(answer.unitsChecked);
    json.key(QStringLiteral("notes"));
    json.value(answer.notes);
    // The "formula" key is present only when asked for.
    if (answer.formulaAsked)
        writeFormula(json, answer.formula);
    json.endObject();
    return json.text() + '\n';
}

QByteArray jsonError(const QString &message)
{
    JsonWriter json;
    json.beginObject();
    json.key(QStringLiteral("error"));
    json.value(message);
    json.endObject();
    return json.text() + '\n';
}

} // namespace cli
