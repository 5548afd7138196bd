// The stock Library, entry by entry: every equation reads with Solve's reader, defines exactly
// the variables it uses, follows the collection's rules, fits the catalogue's fields as stored,
// and for its check values, typed with their units, gives each variable back when solved from
// the others, its units checked. The search folds case and accents.
#include "solve/definitions.h"
#include "solve/expression.h"
#include "solve/library.h"
#include "solve/library_search.h"
#include "solve/solve_error.h"
#include "solve/solver.h"
#include "storage/equation_record.h"
#include "storage/fixed_text.h"

#include <QDebug>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <cmath>

using namespace solve;

namespace {

// Relative bound for close(): 1e-9 of the expected value. A check value of 8.314 may come back
// anywhere within about 8.3e-9 of it.
constexpr double RelativeTolerance = 1e-9;

// Compares a solved value with its check value relatively. The 1e-300 floor keeps the bound above
// zero when the expected value is zero, so only a tiny absolute error passes then.
bool close(double actual, double expected)
{
    return std::abs(actual - expected) <= RelativeTolerance * std::max(std::abs(expected), 1e-300);
}

// Writes solved quantities as "value unit" pairs joined by commas, at 17 significant digits, so a
// failure message shows the exact doubles that missed.
QString listed(const QList<Quantity> &values)
{
    QStringList texts;
    for (const Quantity &q : values)
        texts << QString::number(q.shownValue(), 'g', 17) + u' ' + q.unit.text;
    return texts.join(QStringLiteral(", "));
}

// No control character and no spaces around.
bool clean(const QString &text)
{
    // The trimmed() comparison rejects leading or trailing whitespace. The predicate rejects C0
    // controls and DEL, so a tab or line break inside a field fails too. An empty string passes.
    return text == text.trimmed() && std::none_of(text.begin(), text.end(), [](QChar c) {
               return c.unicode() < 0x20 || c.unicode() == 0x7F;
           });
}

// Whether a product is written after a "/" in the same term without its sign: "1/2 m v^2",
// "-b/2a". The operand after a "/" is one name or number (a function with its argument), or a
// bracket group, with its superscript powers.
bool productAfterDivision(const QString &equation)
{
    // Scans left to right. The lambdas below share i and advance it in place.
    qsizetype i = 0;
    // Reading past the end gives a null QChar, so any look-ahead may run off the string and simply
    // fails the character tests.
    const auto at = [&](qsizetype k) { return k < equation.size() ? equation[k] : QChar(); };
    const auto skipSpaces = [&] {
        while (at(i).isSpace())
            ++i;
    };
    // Called with i on "(". It counts depth until depth returns to zero at the matching ")", then
    // steps past it. Unbalanced brackets run i to the end, which at() tolerates.
    const auto skipGroup = [&] {
        for (int depth = 0; i < equation.size(); ++i) {
            depth += at(i) == u'(' ? 1 : at(i) == u')' ? -1 : 0;
            if (depth == 0)
                break;
        }
        ++i;
    };
    // Only "/" characters start a check; everything else is skipped.
    for (; i < equation.size(); ++i) {
        if (at(i) != u'/')
            continue;
        ++i;
        skipSpaces();
        // A number operand takes digits and dots. Otherwise a name takes letters, digits and
        // underscores, so "m1" or "sqrt" is read whole. In "-b/2a" the number stops at "a".
        if (at(i).isDigit() || at(i) == u'.')
            while (at(i).isDigit() || at(i) == u'.')
                ++i;
        else
            while (at(i).isLetterOrNumber() || at(i) == u'_')
                ++i;
        // A bracket right after the operand is a function's argument, as in "a/sqrt(b) c". It is
        // the operand itself when the "/" is followed directly by "(".
        if (at(i) == u'(')
            skipGroup();
        // Superscript two and three belong to the operand. "m2/r²" ends after "²", and at the end
        // of the text that is not a product.
        while (at(i) == QChar(0x00B2) || at(i) == QChar(0x00B3))
            ++i;
        skipSpaces();
        // Anything that could start another factor right after the operand is an unsigned product.
        // "1/2 m" reaches "m", while "1/2 * m" reaches "*" and "(a/b) c" reaches ")".
        if (at(i).isLetterOrNumber() || at(i) == u'.' || at(i) == u'(')
            return true;
        // Steps back one so the loop's ++i lands on the character just read. That character may
        // itself be the next "/", as in "a/b/c".
        --i;
    }
    return false;
}

// A check value as a user types it: with its definition's unit when it has one.
QString typed(const LibraryEntry &entry, const VariableRow &row)
{
    // entry.check is a list of name/value pairs. The first pair with the row's name gives the
    // text.
    for (const auto &[name, value] : entry.check)
        if (name == row.name) {
            // Seventeen significant digits parse back to the same double, so the solver gets
            // exactly the check value the equation was verified with.
            const QString number = QString::number(value, 'g', 17);
            return row.unitText.isEmpty() ? number : number + u' ' + row.unitText;
        }
    // Empty for a name without a check value, which the solver reads as an empty box.
    return QString();
}

// Finds the solver's row by name. Callers pass names from the entry's check values, and
// readsWithItsDefinitions proves these equal the solver's variables.
const VariableRow &rowOf(const Solver &solver, const QString &name)
{
    return *std::find_if(solver.rows().begin(), solver.rows().end(),
                         [&](const VariableRow &r) { return r.name == name; });
}

} // namespace

// Data-driven tests over every entry of the shared Library, plus checks of the raw JSON resource,
// the search and the case folding.
class TestLibrary : public QObject
{
    Q_OBJECT

    const Library &library() { return Library::shared(); }

private slots:
    // Only logs the count per subject, so coverage shows in the test output. value() gives 0 for a
    // subject without entries.
    void initTestCase()
    {
        QMap<QString, int> perSubject;
        for (const LibraryEntry &entry : library().entries())
            ++perSubject[entry.subject];
        qInfo() << library().entries().size() << "library entries, per subject:";
        for (const QString &subject : library().subjects())
            qInfo("  %s: %d", qPrintable(subject), perSubject.value(subject));
    }

    // The subjects the Library promises, each with equations.
    void everySubjectIsCovered()
    {
        // Compared in order, so a subject that is reordered or renamed fails as well as one that
        // is missing.
        const QStringList subjects{"Mechanics",      "Energy and work", "Fluids",
                                   "Heat and gases", "Waves and sound", "Optics",
                                   "Electricity",    "Magnetism",       "Circuits",
                                   "Geometry",       "Finance",         "Chemistry"};
        QCOMPARE(library().subjects(), subjects);
        QVERIFY(library().entries().size() >= 150);
        QMap<QString, int> perSubject;
        for (const LibraryEntry &entry : library().entries())
            ++perSubject[entry.subject];
        for (const QString &subject : subjects)
            QVERIFY2(perSubject.value(subject) >= 10, qPrintable(subject));
        // Names go into a set, whose size equals the entry count only when no name repeats.
        QSet<QString> names;
        for (const LibraryEntry &entry : library().entries())
            names.insert(entry.name);
        QCOMPARE(names.size(), library().entries().size()); // each is found by its name alone
    }

    // One row per entry, for each of the proofs below.
    static void entryRows()
    {
        // Each row carries just the entry's index. The row title "subject: name" identifies a
        // failing entry in the output.
        QTest::addColumn<int>("index");
        const QList<LibraryEntry> &entries = Library::shared().entries();
        for (qsizetype i = 0; i < entries.size(); ++i)
            QTest::addRow("%s: %s", qPrintable(entries.at(i).subject),
                          qPrintable(entries.at(i).name))
                << static_cast<int>(i);
    }

    // Every field fits as stored, in characters the data file holds.
    void fitsTheCatalogue_data() { entryRows(); }
    void fitsTheCatalogue()
    {
        QFETCH(int, index);
        const LibraryEntry &e = library().entries().at(index);
        // unstorableCharacters gives the empty string when every character can be stored.
        // Otherwise the comparison prints the offending characters.
        QCOMPARE(storage::unstorableCharacters(e.name + e.equation + e.variables + e.description),
                 QString());
        QVERIFY(storage::storedLength(e.name) <= qsizetype(storage::NameWidth));
        QVERIFY(storage::storedLength(e.equation) <= qsizetype(storage::EquationWidth));
        QVERIFY(storage::storedLength(e.variables) <= qsizetype(storage::VariablesWidth));
        QVERIFY(storage::storedLength(e.description) <= qsizetype(storage::DescriptionWidth));
        // A "\n" is accepted only when the text also holds "\r\n", since the stored form separates
        // definition lines with CRLF.
        QVERIFY(e.variables.contains(QStringLiteral("\r\n")) || !e.variables.contains(u'\n'));
        // Round trip through a record: each shown form must give its field back unchanged, so
        // nothing is cut at the width limits or altered in conversion.
        const auto record = storage::EquationRecord::fromTexts(
            e.name, e.equation, storage::fromStoredLineBreaks(e.variables), e.description);
        QCOMPARE(record.shownName(), e.name);
        QCOMPARE(record.shownEquation(), e.equation);
        QCOMPARE(record.shownVariables(), storage::fromStoredLineBreaks(e.variables));
        QCOMPARE(record.shownDescription(), e.description);
    }

    // It reads, and its variables are exactly the names its definitions list, one a line, each
    // with a meaning, a unit Solve knows, and a check value.
    void readsWithItsDefinitions_data() { entryRows(); }
    void readsWithItsDefinitions()
    {
        QFETCH(int, index);
        const LibraryEntry &e = library().entries().at(index);
        // An optional lets the Solver be built inside the try and used after it. A SolveError from
        // reading the equation or its definitions fails the row with its message.
        std::optional<Solver> solver;
        try {
            solver.emplace(e.equation, e.variables);
        } catch (const SolveError &error) {
            QFAIL(qPrintable(error.message()));
        }
        QStringList defined;
        const QList<Definition> definitions = readDefinitions(e.variables);
        for (const Definition &d : definitions) {
            defined << d.name;
            QVERIFY2(!d.meaning.isEmpty(), qPrintable(d.name));
        }
        // There must be one definition per CRLF-separated line. A blank or unread line would make
        // the counts differ.
        QCOMPARE(definitions.size(), e.variables.count(QStringLiteral("\r\n")) + 1);
        QStringList used = solver->equation().variables();
        QStringList checked;
        for (const auto &[name, value] : e.check)
            checked << name;
        // Sorted so the three name lists compare as sets: the names the equation uses, the names
        // defined, and the names given check values.
        defined.sort();
        used.sort();
        checked.sort();
        QCOMPARE(used, defined);
        QCOMPARE(checked, defined);
        // Any unit text must have parsed into a unit. An empty text stands for a unitless
        // variable.
        for (const VariableRow &row : solver->rows())
            QVERIFY2(row.unitText.isEmpty() || row.unit, qPrintable(row.unitText));
    }

    // The rules of the collection's own text: clean fields, one "name = meaning: unit" (or
    // "name = meaning") a line with nothing in the meaning a reader could take for a unit, no
    // name that is a function or constant in any case, check values that make the equation hold,
    // and no product written after a "/" without its sign ("1/2 m v^2" reads two ways).
    void followsTheLibraryRules_data() { entryRows(); }
    void followsTheLibraryRules()
    {
        QFETCH(int, index);
        const LibraryEntry &e = library().entries().at(index);
        // The variables field is checked line by line below, because its line breaks would fail
        // clean().
        for (const QString &field : {e.subject, e.name, e.equation, e.description})
            QVERIFY2(clean(field), qPrintable(field));
        // A name starts with a letter or µ, and the lazy meaning group holds no colon before an
        // optional ": unit". "v0 = start speed: m/s" gives v0, "start speed" and "m/s".
        static const QRegularExpression Line(
            QStringLiteral("^([A-Za-zµ][A-Za-z0-9_]*) = ([^:]+?)(?:: (.+))?$"));
        // Brackets, "=" or " in " inside the meaning could be read as a unit or an assignment, so
        // they are refused there.
        static const QRegularExpression Unitlike(QStringLiteral("[()=]| in "));
        QSet<QString> names;
        for (const QString &line : e.variables.split(QStringLiteral("\r\n"))) {
            QVERIFY2(clean(line), qPrintable(line));
            const QRegularExpressionMatch m = Line.match(line);
            QVERIFY2(m.hasMatch(), qPrintable(line));
            QVERIFY2(!m.captured(2).contains(Unitlike), qPrintable(line));
            const QString name = m.captured(1);
            QVERIFY2(!names.contains(name), qPrintable(name + QStringLiteral(" defined twice")));
            names.insert(name);
            // Names are lower-cased first, so "Sqrt" or "PI" are refused too. "e" is refused only
            // in lower case.
            QVERIFY2(!functionNamed(name.toLower()) && name.toLower() != QStringLiteral("pi") &&
                         name != QStringLiteral("e"),
                     qPrintable(name));
        }
        QVERIFY2(!productAfterDivision(e.equation), qPrintable(e.equation));

        const Solver solver(e.equation, e.variables);
        QVERIFY(solver.equation().hasEquals());
        // Values are pushed in the order of equation().variables(), the order in which run() takes
        // them.
        std::vector<double> values;
        for (const QString &name : solver.equation().variables()) {
            const auto it = std::find_if(e.check.begin(), e.check.end(),
                                         [&](const auto &c) { return c.first == name; });
            QVERIFY2(it != e.check.end(), qPrintable(name));
            // Zero, infinite and NaN check values are all refused.
            QVERIFY2(std::isfinite(it->second) && it->second != 0, qPrintable(name));
            values.push_back(it->second);
        }
        const double left = solver.equation().left().run(values);
        const double right = solver.equation().right().run(values);
        // The two sides must agree to a relative 1e-12. When both are zero the bound is zero, and
        // they must be exactly equal.
        QVERIFY2(
            std::abs(left - right) <= 1e-12 * std::max(std::abs(left), std::abs(right)),
            qPrintable(QStringLiteral("%1 = %2").arg(left, 0, 'g', 17).arg(right, 0, 'g', 17)));
    }

    // The rule on products after "/" catches what it is for.
    void productAfterDivisionIsFound_data()
    {
        QTest::addColumn<QString>("equation");
        QTest::addColumn<bool>("found");
        // Rows where a factor follows the operand directly: after a number, after a name, after a
        // bracket group, and after a function call.
        QTest::newRow("half m v squared") << "E = 1/2 m v^2" << true;
        QTest::newRow("written together") << "x = -b/2a" << true;
        QTest::newRow("after a bracket group") << "y = (a + b)/(c - d) e" << true;
        QTest::newRow("after a function") << "y = a/sqrt(b) c" << true;
        // Rows that must pass: a written sign, a trailing superscript power, a sum, and a bracket
        // closing the division.
        QTest::newRow("with its sign") << "E = 1/2 * m" << false;
        QTest::newRow("a power after the operand") << "F = G·m1·m2/r²" << false;
        QTest::newRow("a sum after it") << "y = a/b + c" << false;
        QTest::newRow("a bracket closing it") << "y = (a/b) c" << false;
    }
    void productAfterDivisionIsFound()
    {
        QFETCH(QString, equation);
        QFETCH(bool, found);
        QCOMPARE(productAfterDivision(equation), found);
    }

    // The file itself: each entry has exactly the six keys.
    void entriesHaveTheirKeys()
    {
        // Reads the JSON straight from the Qt resource rather than through Library, so the raw key
        // layout is what gets checked.
        QFile file(QStringLiteral(":/vontrel/library/library.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject top = QJsonDocument::fromJson(file.readAll()).object();
        // QJsonObject::keys() returns keys sorted, hence the alphabetical lists here. Equality
        // also rules out any extra key.
        QCOMPARE(top.keys(), (QStringList{"equations", "version"}));
        QVERIFY(top.value(QStringLiteral("version")).toInt() >= 1);
        const QStringList keys{"check", "description", "equation", "name", "subject", "variables"};
        for (const QJsonValue &entry : top.value(QStringLiteral("equations")).toArray())
            QCOMPARE(entry.toObject().keys(), keys);
    }

    // The definitions' units fit the equation, and each variable in turn, solved from the check
    // values of the others typed with their units ("8.314 J/(mol K)"), comes back within 1e-9 of
    // its own, in its own unit, with the units checked.
    void solvesEachVariableBack_data() { entryRows(); }
    void solvesEachVariableBack()
    {
        QFETCH(int, index);
        const LibraryEntry &e = library().entries().at(index);
        const Solver solver(e.equation, e.variables);
        // If the units fail, the solver's note is printed to explain which ones do not fit.
        QVERIFY2(solver.unitsChecked(), qPrintable(solver.unitsNote()));
        for (const auto &[target, value] : e.check) {
            const double expected = value;
            SolveRequest request;
            request.target = target;
            // Every row gets a box. The target's box is empty, so the solver solves for it; the
            // others hold their check value with its unit.
            for (const VariableRow &row : solver.rows())
                request.values.insert(row.name, row.name == target ? QString() : typed(e, row));
            Solution solution;
            try {
                solution = solver.solve(request);
            } catch (const SolveError &error) {
                QFAIL(qPrintable(target + QStringLiteral(": ") + error.message()));
            }
            // The units must have been checked, with no defined unit unfit for the result. The
            // notes are printed on failure and must be empty.
            QVERIFY2(solution.unitsChecked && !solution.definedUnitUnfit,
                     qPrintable(target + QStringLiteral(": ") + solution.notes.join(u';')));
            QCOMPARE(solution.notes, QStringList());
            QCOMPARE(solution.variable, target);
            // The solver may return several values. One of them must match the check value within
            // close() and carry the target's own unit text.
            const bool found =
                std::any_of(solution.values.begin(), solution.values.end(), [&](const Quantity &q) {
                    return close(q.shownValue(), expected) &&
                           q.unit.text == rowOf(solver, target).unitText;
                });
            QVERIFY2(found, qPrintable(QStringLiteral("%1 = %2 expected, got %3")
                                           .arg(target)
                                           .arg(expected, 0, 'g', 17)
                                           .arg(listed(solution.values))));
        }
    }

    void search_data()
    {
        QTest::addColumn<QString>("query");
        // Each row names one entry the query must match and one it must not.
        QTest::addColumn<QString>("found");    // an entry it finds
        QTest::addColumn<QString>("notFound"); // an entry it leaves out

        QTest::newRow("by name") << "newton"
                                 << "Newton's second law"
                                 << "Weight";
        QTest::newRow("by name, other case") << "WEIGHT"
                                             << "Weight"
                                             << "Newton's second law";
        QTest::newRow("by equation") << "v0 + a t"
                                     << "Speed under constant acceleration"
                                     << "Weight";
        QTest::newRow("by meaning") << "acceleration"
                                    << "Newton's second law"
                                    << "Weight";
        QTest::newRow("by unit") << "m/s^2"
                                 << "Weight"
                                 << "Momentum";
        QTest::newRow("accents dropped from the query") << "FÖRCE"
                                                        << "Newton's second law"
                                                        << "Weight";
        QTest::newRow("every word must occur") << "speed constant"
                                               << "Speed under constant acceleration"
                                               << "Momentum";
        // A blank query has no words, so every entry matches. The empty notFound skips the
        // negative check.
        QTest::newRow("empty finds all") << "  "
                                         << "Weight"
                                         << "";
    }

    void search()
    {
        QFETCH(QString, query);
        QFETCH(QString, found);
        QFETCH(QString, notFound);
        const QList<LibraryEntry> &entries = library().entries();
        // Gives the index of the entry with that name, or -1. The QVERIFYs below first prove that
        // the named entries exist.
        const auto indexOf = [&](const QString &name) {
            for (qsizetype i = 0; i < entries.size(); ++i)
                if (entries.at(i).name == name)
                    return i;
            return qsizetype(-1);
        };
        QVERIFY(indexOf(found) >= 0);
        // Matching is asked per entry index.
        const LibrarySearch search(library());
        QVERIFY(search.matches(indexOf(found), query));
        if (!notFound.isEmpty()) {
            QVERIFY(indexOf(notFound) >= 0);
            QVERIFY(!search.matches(indexOf(notFound), query));
        }
    }

    void foldingDropsCaseAndAccents_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folded");
        QTest::newRow("accents") << "Énergie cinétique"
                                 << "energie cinetique";
        // The combining acute after "e" is dropped, while the right single quote is not an accent
        // and stays.
        QTest::newRow("combining mark") << "Ohm’s law for e\u0301"
                                        << "ohm’s law for e";
        // The micro sign folds to the Greek small mu, so a query typed with either character finds
        // the other.
        QTest::newRow("micro sign") << "µF"
                                    << "μf";
    }

    void foldingDropsCaseAndAccents()
    {
        QFETCH(QString, text);
        QFETCH(QString, folded);
        QCOMPARE(Library::folded(text), folded);
    }

    void badJsonIsRefusedWithWhere()
    {
        // Three failures, each of which must throw SolveError: malformed JSON, a document without
        // "equations", and an entry whose name is not a string.
        QVERIFY_THROWS_EXCEPTION(SolveError, Library::fromJson("{\"equations\": [ }"));
        QVERIFY_THROWS_EXCEPTION(SolveError, Library::fromJson("{\"version\": 1}"));
        QVERIFY_THROWS_EXCEPTION(
            SolveError,
            Library::fromJson(R"({"equations": [{"subject": "Mechanics", "name": 3}]})"));
    }
};

QTEST_GUILESS_MAIN(TestLibrary)
#include "test_library.moc"
