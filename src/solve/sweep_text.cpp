// A sweep from typed values, its CSV, and the ticks of the axes a plot of it reads by.
#include "solve/sweep.h"

#include "solve/difference.h"

#include "solve/row_value.h"
#include "solve/solve_error.h"
#include "solve/typed_text.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <cmath>

namespace solve {

namespace {

// Scans the rows in order and returns the first whose name matches exactly. When none matches it
// throws SolveError naming the variable, so callers use it both to fetch a row and to validate a
// name.
const VariableRow &rowNamed(const Solver &solver, const QString &name)
{
    for (const VariableRow &row : solver.rows())
        if (row.name == name)
            return row;
    throw SolveError(QStringLiteral("the equation has no variable %1").arg(name));
}

// With no "=" in the equation there is no unknown, so an empty name is returned. Otherwise the
// target is used if given, else the first empty box. Any other empty box throws. Example: rows a,
// b, c, sweeping a, no target, b and c empty: b is taken, c is left in `missing`, and the call
// throws "more than one value is missing (b, c)".
QString unknownOf(const Solver &solver, const SolveRequest &values, const QString &across)
{
    if (!solver.equation().hasEquals())
        return QString();
    QString unknown = values.target;
    // Only the throw matters here: a target that names no row fails before any box is read.
    if (!unknown.isEmpty())
        rowNamed(solver, unknown);
    // Collects every empty box except the swept row's and the chosen unknown's. A box holding only
    // spaces counts as empty.
    QStringList missing;
    for (const VariableRow &row : solver.rows())
        if (row.name != across && row.name != unknown &&
            values.values.value(row.name).trimmed().isEmpty())
            missing << row.name;
    if (unknown.isEmpty()) {
        if (missing.isEmpty())
            throw SolveError(QStringLiteral("every value is given: leave empty the one to plot"));
        unknown = missing.takeFirst();
    }
    // With a target given, any empty box is one too many. Without a target, only the first empty
    // box became the unknown, so any second one fails.
    if (!missing.isEmpty())
        throw SolveError(QStringLiteral("more than one value is missing (%1, %2): give all but one")
                             .arg(unknown, missing.join(QStringLiteral(", "))));
    return unknown;
}

// A blank text leaves that side of the unknown's range open. Otherwise the text is read in the
// row's unit and kept in SI, with units checked as `checked` says.
std::optional<double> bound(const VariableRow &row, const QString &text, bool checked)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return readRowValue(row, text, Units::shared(), checked).si;
}

// RFC 4180: a field with a comma, a quote or a line break is quoted, its quotes doubled.
QString csvField(const QString &text)
{
    // Example: the text a"b,c is written as "a""b,c" with its quote doubled and the whole field
    // quoted. Text with none of the four characters passes through unchanged.
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\r') &&
        !text.contains(u'\n'))
        return text;
    QString quoted = text;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

// A unit with empty text gives the bare name, so a plain number's column heading has no empty
// parentheses.
QString heading(const QString &name, const Unit &unit)
{
    return csvField(unit.text.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(name, unit.text));
}

// Seventeen significant digits are enough for a double to read back as the same value. The zero
// test turns −0 into 0, so no cell reads "-0".
QString csvNumber(double value) { return QString::number(value == 0 ? 0.0 : value, 'g', 17); }

// Units written without a prefix that take one: "Pa" becomes "kPa", "s" "ms".
bool takesPrefix(const QString &unit)
{
    // The unit's whole text is compared. Compound units such as "m/s" and already prefixed ones
    // such as "kPa" match nothing here, so they get a power of ten instead of a prefix.
    static const QStringList Units{
        QStringLiteral("s"),   QStringLiteral("m"),   QStringLiteral("g"),  QStringLiteral("A"),
        QStringLiteral("mol"), QStringLiteral("Hz"),  QStringLiteral("N"),  QStringLiteral("Pa"),
        QStringLiteral("J"),   QStringLiteral("W"),   QStringLiteral("C"),  QStringLiteral("V"),
        QStringLiteral("F"),   QStringLiteral("ohm"), QStringLiteral("Ω"),  QStringLiteral("S"),
        QStringLiteral("Wb"),  QStringLiteral("T"),   QStringLiteral("H"),  QStringLiteral("lx"),
        QStringLiteral("eV"),  QStringLiteral("L"),   QStringLiteral("Wh"), QStringLiteral("bar")};
    return Units.contains(unit);
}

// The prefix for 10^exponent, exponent a multiple of three from −15 to 15.
QString prefix(int exponent)
{
    // The exponent is divided by three and shifted by five. Example: −6 gives index 3, "µ"; 0
    // gives index 5, the empty prefix. Callers pass exponents from thousands, which keeps the
    // index within 0 to 10.
    static const std::array<const char *, 11> Prefixes{"f", "p", "n", "µ", "m", "",
                                                       "k", "M", "G", "T", "P"};
    const int index = exponent / 3 + 5;
    return QString::fromUtf8(Prefixes[static_cast<std::size_t>(index)]);
}

QString tickNumber(double value)
{
    // The C locale always gives "." as the decimal point, whatever the system's locale. Six
    // significant digits keep labels short. The hyphen is then replaced by MinusSign.
    QString text = QLocale::c().toString(value, 'g', 6);
    text.replace(u'-', QChar(MinusSign));
    return text;
}

// A multiple of three near the size of `magnitude`, for a prefix or a power of ten.
int thousands(double magnitude)
{
    // Example: 4200 gives log10 3.62, divided by three 1.21, floored 1, so 3 ("k"). 0.0042 gives
    // −2.38 / 3 = −0.79, floored −1, so −3 ("m"). The clamp matches the prefix table. `magnitude`
    // must be positive, because log10 of zero is −∞.
    const int e = static_cast<int>(std::floor(std::log10(magnitude) / 3)) * 3;
    return std::clamp(e, -15, 15);
}

AxisTicks linearTicks(double low, double high, const QString &unitText, int most)
{
    AxisTicks ticks;
    // The range is split into most − 1 gaps, and the step is the first of 1, 2 or 5 times the
    // decade that covers the gap, else 10. Example: 0 to 37 with most 8 gives a raw gap of 5.29
    // and decade 1; none of 1, 2, 5 reaches 5.29, so the step is 10 and the ticks are 0, 10, 20,
    // 30. The 1e-9 slack keeps a raw gap of exactly 2·decade from being rounded up to 5.
    const double raw = (high - low) / std::max(1, most - 1);
    const double decade = std::pow(10.0, std::floor(std::log10(raw)));
    double step = 10 * decade;
    for (double m : {1.0, 2.0, 5.0})
        if (m * decade >= raw * (1 - 1e-9)) {
            step = m * decade;
            break;
        }
    // The first tick is the lowest multiple of the step at or above `low`. The slack admits ends
    // that lie on a multiple despite rounding. A tick within a billionth of a step of zero is
    // stored as exactly 0, so the accumulated sum does not print as a tiny number.
    for (double t = std::ceil(low / step - 1e-9) * step; t <= high + step * 1e-9; t += step)
        ticks.at.push_back(std::abs(t) < step * 1e-9 ? 0.0 : t);

    // The scale comes from the larger end. Example: 0 to 37000 Pa gives exponent 3, so the unit is
    // "kPa" and the tick 10000 is labelled "10". For "m/s", 37000 is below 1e5, so the exponent is
    // reset and labels stay unscaled. 250000 m/s gives "10³ m/s" with the label 250.
    const double magnitude = std::max(std::abs(low), std::abs(high));
    int exponent = magnitude > 0 ? thousands(magnitude) : 0;
    ticks.unitText = unitText;
    if (exponent != 0 && takesPrefix(unitText)) {
        ticks.unitText = prefix(exponent) + unitText;
    } else if (magnitude >= 1e5 || (magnitude > 0 && magnitude < 1e-3)) {
        const QString power = QStringLiteral("10") + superscriptOf(exponent);
        ticks.unitText = unitText.isEmpty() ? power : power + u' ' + unitText;
    } else {
        exponent = 0;
    }
    for (double t : ticks.at)
        ticks.labels << tickNumber(t / std::pow(10.0, exponent));
    return ticks;
}

// Each label carries its own scale. With a prefixable unit, 2000 Pa is labelled "2k". Otherwise
// values from 1e-3 up to 1e5 are printed plainly, and beyond that a power of ten is used, with its
// rounded mantissa when that is not 1: 5e6 becomes "5×10⁶". `value` must be positive.
QString logLabel(double value, const QString &unitText)
{
    const int e = thousands(value);
    if (takesPrefix(unitText))
        return tickNumber(value / std::pow(10.0, e)) + prefix(e);
    if (value >= 1e-3 && value < 1e5)
        return tickNumber(value);
    const int power = static_cast<int>(std::floor(std::log10(value) + 1e-9));
    const double mantissa = std::round(value / std::pow(10.0, power));
    const QString ten = QStringLiteral("10") + superscriptOf(power);
    return mantissa == 1 ? ten : tickNumber(mantissa) + QStringLiteral("×") + ten;
}

AxisTicks logTicks(double low, double high, const QString &unitText, int most)
{
    AxisTicks ticks;
    ticks.unitText = unitText;
    // `first` and `last` are the decades enclosing the range. `every` thins the decades to about
    // `most`: 1e-3 to 1e9 with most 8 gives (12 + 7) / 8 = 2, so every second power. The multiples
    // 2 and 5 are added only within two decades: 1 to 50 gives 1, 2, 5, 10, 20, 50.
    const int first = static_cast<int>(std::floor(std::log10(low) + 1e-9));
    const int last = static_cast<int>(std::ceil(std::log10(high) - 1e-9));
    const int every = std::max(1, (last - first + most - 1) / most);
    const bool between = last - first <= 2;
    for (int e = first; e <= last; e += every)
        for (double m : {1.0, 2.0, 5.0}) {
            if (m != 1 && !between)
                continue;
            const double t = m * std::pow(10.0, e);
            // Candidates outside [low, high] are dropped. The relative slack of a billionth keeps
            // an end that sits exactly on a tick.
            if (t >= low * (1 - 1e-9) && t <= high * (1 + 1e-9))
                ticks.at.push_back(t);
        }
    for (double t : ticks.at)
        ticks.labels << logLabel(t, unitText);
    return ticks;
}

} // namespace

SweepRequest readSweepRequest(const Solver &solver, const SolveRequest &values,
                              const QString &across, const QString &from, const QString &to,
                              int count, bool logarithmic)
{
    // Looking up the swept row first makes an unknown variable name throw before any box is read.
    const VariableRow &acrossRow = rowNamed(solver, across);
    const bool checked = solver.unitsChecked();
    SweepRequest request;
    request.across = across;
    request.unknown = unknownOf(solver, values, across);
    request.count = count;
    request.logarithmic = logarithmic;
    // Every row except the swept one and the unknown is read from its box as given.
    for (const VariableRow &row : solver.rows())
        if (row.name != across && row.name != request.unknown)
            request.known.insert(row.name, readRowValue(row, values.values.value(row.name),
                                                        Units::shared(), checked));
    if (from.trimmed().isEmpty() || to.trimmed().isEmpty())
        throw SolveError(QStringLiteral("give both ends of the range of %1").arg(across));
    request.from = readRowValue(acrossRow, from, Units::shared(), checked);
    request.to = readRowValue(acrossRow, to, Units::shared(), checked);
    // When the swept row has a unit of its own, both ends take it as their unit in place of the
    // unit they were read with.
    if (const std::optional<Unit> unit = rowUnit(acrossRow)) {
        request.from.unit = *unit;
        request.to.unit = *unit;
    }
    // An expression without "=" has no unknown and so no range. Ends typed the wrong way round are
    // swapped, so 10 and 2 become 2 to 10. A blank end leaves that side open.
    if (!request.unknown.isEmpty()) {
        const VariableRow &unknownRow = rowNamed(solver, request.unknown);
        request.range.low = bound(unknownRow, values.low, checked);
        request.range.high = bound(unknownRow, values.high, checked);
        if (request.range.low && request.range.high && *request.range.low > *request.range.high)
            std::swap(request.range.low, request.range.high);
    }
    return request;
}

QString sweepCsv(const SweepResult &result)
{
    const QString crlf = QStringLiteral("\r\n");
    const QString unknown = result.unknown.isEmpty() ? QStringLiteral("value") : result.unknown;
    QString csv = heading(result.across, result.acrossUnit);
    // At least one unknown heading is always written, so a result with no branches still has two
    // columns. Each of its rows then gets a single empty cell to match.
    for (int c = 0; c < std::max(1, result.columnCount()); ++c)
        csv += u',' + heading(unknown, result.unknownUnit);
    csv += crlf;
    for (int i = 0; i < result.pointCount(); ++i) {
        // The stored values are in SI and are converted to the shown units cell by cell. A point
        // with no value on a branch leaves that cell empty.
        csv += csvNumber(result.acrossUnit.fromSi(result.xs[static_cast<std::size_t>(i)]));
        for (int c = 0; c < result.columnCount(); ++c) {
            csv += u',';
            if (result.hasValue(c, i))
                csv += csvNumber(result.unknownUnit.fromSi(result.value(c, i)));
        }
        if (result.columnCount() == 0)
            csv += u',';
        csv += crlf;
    }
    return csv;
}

// Same layout for a DifferenceResult: the unknown in the first column, then one "left − right"
// column per curve in the difference's unit. A non-finite value gives an empty cell. With no
// columns at all, rows hold only the first value.
QString differenceCsv(const DifferenceResult &result)
{
    const QString crlf = QStringLiteral("\r\n");
    QString csv = heading(result.unknown, result.unknownUnit);
    for (std::size_t c = 0; c < result.columns.size(); ++c)
        csv += u',' + heading(QStringLiteral("left − right"), result.differenceUnit);
    csv += crlf;
    for (std::size_t i = 0; i < result.xs.size(); ++i) {
        csv += csvNumber(result.unknownUnit.fromSi(result.xs[i]));
        for (const std::vector<double> &column : result.columns) {
            csv += u',';
            if (std::isfinite(column[i]))
                csv += csvNumber(result.differenceUnit.fromSi(column[i]));
        }
        csv += crlf;
    }
    return csv;
}

QString sweepCsv(const Solver &solver, const SolveRequest &values, const QString &across,
                 const QString &from, const QString &to, int count, bool logarithmic)
{
    const SweepResult result =
        sweep(solver, readSweepRequest(solver, values, across, from, to, count, logarithmic));
    // The sweep reports its failure through `error` rather than by throwing, so it is rethrown
    // here for the command line.
    if (!result.error.isEmpty())
        throw SolveError(result.error);
    return sweepCsv(result);
}

bool wantsLogAxis(double low, double high)
{
    // The order of the ends does not matter. Both ends must be positive, and the ratio must exceed
    // a thousand: 1 to 1000 gives false, 1 to 2000 gives true.
    const double a = std::min(low, high), b = std::max(low, high);
    return a > 0 && b / a > 1e3;
}

AxisTicks axisTicks(double low, double high, bool logarithmic, const QString &unitText, int most)
{
    if (low > high)
        std::swap(low, high);
    // An empty range is padded by a tenth of its size on each side, or by 1 around zero: 5..5
    // becomes 4.5..5.5, and 0..0 becomes −1..1. Raising `most` to at least 2 keeps linearTicks
    // dividing by at least one gap. A logarithmic axis is drawn only when `low` is positive;
    // otherwise the axis is linear.
    if (!(high > low)) {
        const double pad = low == 0 ? 1 : std::abs(low) / 10;
        low -= pad;
        high += pad;
    }
    most = std::max(2, most);
    if (logarithmic && low > 0)
        return logTicks(low, high, unitText, most);
    return linearTicks(low, high, unitText, most);
}

} // namespace solve
