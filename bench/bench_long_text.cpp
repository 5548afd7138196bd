// Long texts, each beside the one pass over the text it cannot do without, measured in the same
// run: fitting a label's line against measuring the text once, the Library's search against
// folding the query once, a paste into a field box against a plain box, the main window showing
// an entry and the Library window searching as the user types. Texts of 1,000 to 32,000
// characters; Google Benchmark fits each to a growth (O(N) is linear). The fitting the labels did
// before is measured beside it up to 4,000 characters, for the square it grew with.
#include "catalogue/library_window.h"
#include "catalogue/main_window.h"
#include "shell/chrome.h"
#include "shell/controls.h"
#include "shell/windows.h"
#include "solve/library.h"
#include "solve/library_search.h"
#include "support/test_support.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>

#include <benchmark/benchmark.h>

namespace {

// The side-bar's title: Arial 8.25 in 1695 twips.
QFont titleFont() { return shell::designFont(QStringLiteral("Arial"), 8.25); }
constexpr int kTitleWidth = 113;

QString noSpaces(qsizetype n) { return QString(n, u'x'); }
QString words(qsizetype n)
{
    QString text;
    while (text.size() < n)
        text += QStringLiteral("speed ");
    return text.left(n);
}

// The fitting as it was: every longer line measured anew, and a word too wide cut one letter at a
// time from the whole text.
QString fittedBefore(const QString &text, const QFontMetrics &metrics, int width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    QString line;
    for (const QString &word : text.split(u' ')) {
        const QString longer = line.isEmpty() ? word : line + u' ' + word;
        if (metrics.horizontalAdvance(longer) > width)
            break;
        line = longer;
    }
    if (!line.trimmed().isEmpty())
        return line;
    qsizetype n = text.size();
    while (n > 1 && metrics.horizontalAdvance(text.left(n)) > width)
        --n;
    return text.left(n);
}

void Fit(benchmark::State &state, QString (*make)(qsizetype))
{
    const QString text = make(state.range(0));
    const QFont font = titleFont();
    for (auto _ : state)
        benchmark::DoNotOptimize(shell::fittedLine(text, font, kTitleWidth));
    state.SetComplexityN(state.range(0));
}
void FitNoSpaces(benchmark::State &state) { Fit(state, noSpaces); }
void FitWords(benchmark::State &state) { Fit(state, words); }

void MeasureOnce(benchmark::State &state)
{
    const QString text = noSpaces(state.range(0));
    const QFontMetrics metrics(titleFont());
    for (auto _ : state)
        benchmark::DoNotOptimize(metrics.horizontalAdvance(text));
    state.SetComplexityN(state.range(0));
}

void FitBefore(benchmark::State &state)
{
    const QString text = noSpaces(state.range(0));
    const QFontMetrics metrics(titleFont());
    for (auto _ : state)
        benchmark::DoNotOptimize(fittedBefore(text, metrics, kTitleWidth));
    state.SetComplexityN(state.range(0));
}

QString accents(qsizetype n) { return QString(n, u'é'); }

void Search(benchmark::State &state)
{
    const solve::LibrarySearch search(solve::Library::shared());
    const QString query = accents(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(search.find(query));
    state.SetComplexityN(state.range(0));
}

void FoldOnce(benchmark::State &state)
{
    const QString query = accents(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(solve::Library::folded(query));
    state.SetComplexityN(state.range(0));
}

// A paste of the whole text into the editor's name box, which keeps its first 50 characters.
void PasteIntoFieldBox(benchmark::State &state)
{
    shell::FieldBox box(nullptr, QStringLiteral("Text1"), 50);
    const QString text = accents(state.range(0));
    for (auto _ : state) {
        box.clear();
        box.insert(text);
    }
    state.SetComplexityN(state.range(0));
}

// The same text with each accent typed as a mark of its own, which the box composes.
void PasteDecomposedIntoFieldBox(benchmark::State &state)
{
    shell::FieldBox box(nullptr, QStringLiteral("Text1"), 50);
    QString text;
    for (qsizetype i = 0; i < state.range(0) / 2; ++i)
        text += QStringLiteral("e\u0301");
    for (auto _ : state) {
        box.clear();
        box.insert(text);
    }
    state.SetComplexityN(state.range(0));
}

void PasteIntoPlainBox(benchmark::State &state)
{
    QLineEdit box;
    const QString text = accents(state.range(0));
    for (auto _ : state) {
        box.clear();
        box.insert(text);
    }
    state.SetComplexityN(state.range(0));
}

// The main window showing an entry whose name and equation are that long (typed into the
// equation box, or read from a file another program wrote).
void ShowEntry(benchmark::State &state)
{
    auto *main = shell::openWindow<catalogue::Form1>(QStringLiteral("Form1"));
    const QString text = noSpaces(state.range(0));
    for (auto _ : state)
        main->showEntry(text, text, QString(), QString());
    state.SetComplexityN(state.range(0));
}

// The Library window: the search box given the whole text, then one key more, list and all.
void LibraryWindowSearch(benchmark::State &state)
{
    auto *library = shell::openWindow<catalogue::LibraryWindow>(QStringLiteral("Library"));
    auto *box = library->findChild<QLineEdit *>(QStringLiteral("libSearch"));
    const QString text = accents(state.range(0));
    for (auto _ : state) {
        box->setText(text);
        box->insert(QStringLiteral("e"));
    }
    state.SetComplexityN(state.range(0));
}

// F9 on the main window with an equation that long typed into its equation box: the Solve window
// opens with it (read, its variables listed, its title fitted) and is closed again.
void SolveKey(benchmark::State &state)
{
    auto *main = shell::openWindow<catalogue::Form1>(QStringLiteral("Form1"));
    main->findChild<QLineEdit *>(QStringLiteral("bormula"))->setText(noSpaces(state.range(0)));
    for (auto _ : state) {
        testsupport::click(main, QStringLiteral("solveme"));
        if (QWidget *solve = shell::findWindow(QStringLiteral("Solve")))
            solve->close();
        testsupport::settle();
    }
    state.SetComplexityN(state.range(0));
}

// Edit and Continue with a name that long pasted into the name box, which keeps 50 characters:
// the record written back and shown.
void ContinueWithLongName(benchmark::State &state)
{
    auto *main = shell::openWindow<catalogue::Form1>(QStringLiteral("Form1"));
    const QString name = noSpaces(state.range(0));
    for (auto _ : state) {
        testsupport::click(main, QStringLiteral("lbl1"));
        testsupport::click(main, QStringLiteral("Label3"));
        QWidget *editor = shell::findWindow(QStringLiteral("Form2"));
        auto *box = editor->findChild<QLineEdit *>(QStringLiteral("Text1"));
        box->selectAll();
        box->insert(name);
        testsupport::click(editor, QStringLiteral("cont2"));
        testsupport::settle();
    }
    state.SetComplexityN(state.range(0));
}

constexpr int kFrom = 1000;
constexpr int kTo = 32000;

} // namespace

BENCHMARK(MeasureOnce)->RangeMultiplier(2)->Range(kFrom, kTo)->Complexity(benchmark::oN);
BENCHMARK(FitNoSpaces)->RangeMultiplier(2)->Range(kFrom, kTo)->Complexity(benchmark::oN);
BENCHMARK(FitWords)->RangeMultiplier(2)->Range(kFrom, kTo)->Complexity(benchmark::oN);
BENCHMARK(FitBefore)->RangeMultiplier(2)->Range(500, 4000)->Complexity(benchmark::oNSquared);
BENCHMARK(FoldOnce)->RangeMultiplier(2)->Range(kFrom, kTo)->Complexity(benchmark::oN);
BENCHMARK(Search)->RangeMultiplier(2)->Range(kFrom, kTo)->Complexity(benchmark::oN);
BENCHMARK(PasteIntoPlainBox)->RangeMultiplier(2)->Range(kFrom, kTo)->Complexity(benchmark::oN);
BENCHMARK(PasteIntoFieldBox)->RangeMultiplier(2)->Range(kFrom, kTo)->Complexity(benchmark::oN);
BENCHMARK(PasteDecomposedIntoFieldBox)
    ->RangeMultiplier(2)
    ->Range(kFrom, kTo)
    ->Complexity(benchmark::oN);
BENCHMARK(ShowEntry)->RangeMultiplier(2)->Range(kFrom, kTo)->Complexity(benchmark::oN);
BENCHMARK(SolveKey)->RangeMultiplier(2)->Range(kFrom, kTo)->Complexity(benchmark::oN);
BENCHMARK(ContinueWithLongName)->RangeMultiplier(2)->Range(kFrom, kTo)->Complexity(benchmark::oN);
BENCHMARK(LibraryWindowSearch)->RangeMultiplier(2)->Range(kFrom, kTo)->Complexity(benchmark::oN);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testsupport::Sandbox sandbox; // folders of its own, the windows registered
    sandbox.writeCatalogue({{"Ohm's law", "V = I R", "V = voltage", "d"}});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
