// The equation reader and the solver over any text of an equation box and any values: every
// input is read or refused with a message, and every solve ends within its bound. The same text,
// cut at each ";" into the equations of a set (with a second equation when it holds one), goes
// to the set solver too.
#include "fuzz_scratch.h"
#include "solve/definitions.h"
#include "solve/equation.h"
#include "solve/quantity.h"
#include "solve/set_solver.h"
#include "solve/solve_error.h"
#include "solve/solver.h"
#include "storage/fixed_text.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <span>

using namespace solve;
using fuzzsupport::require;

namespace {

// What people type into value boxes, good and bad.
const char *const ValueTexts[] = {
    "2 kg",     "3 m/s",       "-4",    "0",   "1e300", "-1e-300", "9",
    "5 inches", "20 degC",     "",      "1,5", "2 foo", "0.5",     "1 m",
    "1 s",      "2 J/(mol K)", "1e-30", "3 A", "x",     "100 %",   "7 mph",
};
constexpr std::size_t ValueCount = sizeof ValueTexts / sizeof *ValueTexts;
// Far more than any solve takes under the limits; a solve that passes it is a hang.
constexpr auto SolveBound = std::chrono::seconds(3);

const char *ValueByte(std::span<const char> bytes, qsizetype i)
{
    const auto at = static_cast<std::size_t>(i);
    const auto b = static_cast<unsigned char>(at < bytes.size() ? bytes[at] : 0);
    return ValueTexts[b % ValueCount];
}

// The set: every solution gives each unknown a finite value, every failure says why.
void solveAsSet(const QString &text, std::span<const char> valueBytes, std::uint8_t choice,
                std::uint8_t hintChoice)
{
    QList<EntryText> entries;
    const QStringList parts = text.split(u';');
    for (qsizetype i = 0; i < parts.size() && i < 4; ++i)
        entries << EntryText{QString(), parts[i],
                             QStringLiteral("m = mass: kg\r\nv = speed (m/s)\r\ne = charge: C")};
    if (entries.size() == 1)
        entries << EntryText{QStringLiteral("momentum"), QStringLiteral("p = m v"),
                             QStringLiteral("p = momentum: kg m/s")};
    try {
        const SetSolver solver(entries);
        SetRequest request;
        const auto &rows = solver.set().rows();
        for (qsizetype i = 0; i < rows.size(); ++i) {
            // A byte's top bit leaves the row empty: an unknown.
            const auto at = static_cast<std::size_t>(i);
            if (at < valueBytes.size() && (static_cast<unsigned char>(valueBytes[at]) & 0x80))
                continue;
            request.values.insert(rows[i].row.name, QLatin1String(ValueByte(valueBytes, i)));
        }
        if (!rows.isEmpty() && (choice & 2))
            request.targets << rows[choice % rows.size()].row.name;
        if (!rows.isEmpty() && (hintChoice & 8))
            request.hints.insert(rows[hintChoice % rows.size()].row.name,
                                 {QLatin1String(ValueTexts[(hintChoice >> 1) % ValueCount]),
                                  QLatin1String(ValueTexts[(hintChoice >> 3) % ValueCount]),
                                  QLatin1String(ValueTexts[(hintChoice >> 2) % ValueCount])});
        const auto start = std::chrono::steady_clock::now();
        try {
            const SetSolution solution = solver.solve(request);
            require(!solution.solutions.isEmpty());
            for (const QList<Quantity> &values : solution.solutions) {
                require(values.size() == solution.unknowns.size());
                for (const Quantity &q : values)
                    require(std::isfinite(q.si));
            }
            require(!solution.lines().isEmpty());
        } catch (const SolveError &e) {
            require(!e.message().isEmpty());
        }
        require(std::chrono::steady_clock::now() - start < SolveBound);
    } catch (const SolveError &e) {
        require(!e.message().isEmpty());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::uint8_t choice = data[0];
    const std::uint8_t hintChoice = data[1];
    // The rest: the equation (Windows-1252, as the data file holds it) up to a zero byte, then
    // one byte per value.
    const std::span<const char> rest(reinterpret_cast<const char *>(data + 2), size - 2);
    std::size_t split = 0;
    while (split < rest.size() && rest[split] != 0)
        ++split;
    const QString text = storage::decodeFixedText(rest.first(split));
    const std::span<const char> valueBytes =
        split < rest.size() ? rest.subspan(split + 1) : std::span<const char>();

    try {
        const Solver solver(text,
                            QStringLiteral("m = mass: kg\r\nv = speed (m/s)\r\ne = charge: C"));
        const QStringList &names = solver.equation().variables();
        require(QStringList(names).removeDuplicates() == 0);
        require(!names.isEmpty() || solver.rows().isEmpty());

        SolveRequest request;
        for (qsizetype i = 0; i < names.size(); ++i) {
            const auto b = static_cast<std::size_t>(
                static_cast<unsigned char>(static_cast<std::size_t>(i) < valueBytes.size()
                                               ? valueBytes[static_cast<std::size_t>(i)]
                                               : 0));
            request.values.insert(names[i], QLatin1String(ValueTexts[b % ValueCount]));
        }
        if (!names.isEmpty() && (choice & 1))
            request.target = names[choice % names.size()];
        if (hintChoice & 1)
            request.low = QLatin1String(ValueTexts[(hintChoice >> 1) % ValueCount]);
        if (hintChoice & 2)
            request.high = QLatin1String(ValueTexts[(hintChoice >> 3) % ValueCount]);
        if (hintChoice & 4)
            request.guess = QLatin1String(ValueTexts[(hintChoice >> 2) % ValueCount]);

        const auto start = std::chrono::steady_clock::now();
        try {
            const Solution solution = solver.solve(request);
            require(!solution.values.isEmpty());
            for (const Quantity &q : solution.values)
                require(std::isfinite(q.si));
            require(!solution.text().isEmpty());
        } catch (const SolveError &e) {
            require(!e.message().isEmpty());
        }
        require(std::chrono::steady_clock::now() - start < SolveBound);
    } catch (const SolveError &e) {
        require(!e.message().isEmpty());
    }

    solveAsSet(text, valueBytes, choice, hintChoice);

    // The same bytes as a value box and as a definitions text.
    try {
        const Quantity q = readQuantity(text, Units::shared());
        require(std::isfinite(q.si));
    } catch (const SolveError &e) {
        require(!e.message().isEmpty());
    }
    for (const Definition &d : readDefinitions(text))
        require(!d.name.isEmpty());
    return 0;
}
