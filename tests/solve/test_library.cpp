// The stock Library, entry by entry: every equation reads with Solve's reader, defines exactly
// the variables it uses, fits the catalogue's fields as stored, and for its check values gives
// each variable back when solved from the others, units included. The search folds case and
// accents.
#include "solve/definitions.h"
#include "solve/library.h"
#include "solve/library_search.h"
#include "solve/solve_error.h"
#include "solve/solver.h"
#include "storage/equation_record.h"
#include "storage/fixed_text.h"

#include <QDebug>
#include <QMap>
#include <QSet>
#include <QTest>

#include <cmath>

using namespace solve;

namespace {

constexpr double RelativeTolerance = 1e-9;

bool close(double actual, double expected)
{
    return std::abs(actual - expected) <= RelativeTolerance * std::max(std::abs(expected), 1e-300);
}

QString listed(const QList<Quantity> &values)
{
    QStringList texts;
    for (const Quantity &q : values)
        texts << QString::number(q.shownValue(), 'g', 17) + u' ' + q.unit.text;
    return texts.join(QStringLiteral(", "));
}

// How many characters a field holds as stored: one byte each in Windows-1252.
qsizetype storedLength(const QString &text)
{
    return text.normalized(QString::NormalizationForm_C).size();
}

} // namespace

class TestLibrary : public QObject
{
    Q_OBJECT

    const Library &library() { return Library::shared(); }

private slots:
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
        const QStringList subjects{"Mechanics",      "Energy and work", "Fluids",
                                   "Heat and gases", "Waves and sound", "Optics",
                                   "Electricity",    "Magnetism",       "Circuits",
                                   "Geometry",       "Finance",         "Chemistry"};
        QCOMPARE(library().subjects(), subjects);
        QVERIFY(library().entries().size() >= 150);
        QSet<QString> names;
        for (const LibraryEntry &entry : library().entries())
            names.insert(entry.name);
        QCOMPARE(names.size(), library().entries().size()); // each is found by its name alone
    }

    // One row per entry, for each of the proofs below.
    static void entryRows()
    {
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
        QCOMPARE(storage::unstorableCharacters(e.name + e.equation + e.variables + e.description),
                 QString());
        QVERIFY(storedLength(e.name) <= qsizetype(storage::NameWidth));
        QVERIFY(storedLength(e.equation) <= qsizetype(storage::EquationWidth));
        QVERIFY(storedLength(e.variables) <= qsizetype(storage::VariablesWidth));
        QVERIFY(storedLength(e.description) <= qsizetype(storage::DescriptionWidth));
        QVERIFY(e.variables.contains(QStringLiteral("\r\n")) || !e.variables.contains(u'\n'));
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
        QCOMPARE(definitions.size(), e.variables.count(QStringLiteral("\r\n")) + 1);
        QStringList used = solver->equation().variables();
        QStringList checked;
        for (const auto &[name, value] : e.check)
            checked << name;
        defined.sort();
        used.sort();
        checked.sort();
        QCOMPARE(used, defined);
        QCOMPARE(checked, defined);
        for (const VariableRow &row : solver->rows())
            QVERIFY2(row.unitText.isEmpty() || row.unit, qPrintable(row.unitText));
    }

    // Each variable in turn, solved from the check values of the others (bare numbers in the
    // units the definitions name), comes back within 1e-9 of its own, in its own unit.
    void solvesEachVariableBack_data() { entryRows(); }
    void solvesEachVariableBack()
    {
        QFETCH(int, index);
        const LibraryEntry &e = library().entries().at(index);
        const Solver solver(e.equation, e.variables);
        for (const auto &[target, value] : e.check) {
            const double expected = value;
            SolveRequest request;
            request.target = target;
            for (const auto &[name, known] : e.check)
                request.values.insert(name,
                                      name == target ? QString() : QString::number(known, 'g', 17));
            Solution solution;
            try {
                solution = solver.solve(request);
            } catch (const SolveError &error) {
                QFAIL(qPrintable(target + QStringLiteral(": ") + error.message()));
            }
            QVERIFY2(!solution.definedUnitUnfit, qPrintable(target));
            QCOMPARE(solution.variable, target);
            const bool found = std::any_of(
                solution.values.begin(), solution.values.end(),
                [expected](const Quantity &q) { return close(q.shownValue(), expected); });
            QVERIFY2(found, qPrintable(QStringLiteral("%1 = %2 expected, got %3")
                                           .arg(target)
                                           .arg(expected, 0, 'g', 17)
                                           .arg(listed(solution.values))));
        }
    }

    void search_data()
    {
        QTest::addColumn<QString>("query");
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
        const auto indexOf = [&](const QString &name) {
            for (qsizetype i = 0; i < entries.size(); ++i)
                if (entries.at(i).name == name)
                    return i;
            return qsizetype(-1);
        };
        QVERIFY(indexOf(found) >= 0);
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
        QTest::newRow("combining mark") << "Ohm’s law for e\u0301"
                                        << "ohm’s law for e";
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
        QVERIFY_THROWS_EXCEPTION(SolveError, Library::fromJson("{\"equations\": [ }"));
        QVERIFY_THROWS_EXCEPTION(SolveError, Library::fromJson("{\"version\": 1}"));
        QVERIFY_THROWS_EXCEPTION(
            SolveError,
            Library::fromJson(R"({"equations": [{"subject": "Mechanics", "name": 3}]})"));
    }
};

QTEST_GUILESS_MAIN(TestLibrary)
#include "test_library.moc"
