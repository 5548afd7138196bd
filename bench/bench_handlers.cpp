// How long the catalogue's handlers take on the real windows (offscreen): a title click, an
// add's Continue with its flush to disk, a compaction and a confirmed deletion. Each runs 100
// times. The flush of one record (pwrite + fsync of the same file) is measured beside the
// Continue; run with TMPDIR on a tmpfs, where a flush costs nothing, the figures are the
// handlers' own time.
#include "catalogue/delete_confirmation.h"
#include "catalogue/editor.h"
#include "catalogue/main_window.h"
#include "shell/controls.h"
#include "shell/windows.h"
#include "support/test_support.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

using namespace testsupport;

namespace {

constexpr int kRuns = 100;

struct Figures
{
    double median, worst;
};

Figures summarise(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

template <typename F> Figures timeRuns(F &&run)
{
    std::vector<double> ms;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        run(i);
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return summarise(ms);
}

std::vector<Row> rows(int count)
{
    std::vector<Row> out;
    for (int i = 1; i <= count; ++i)
        out.push_back(
            {QStringLiteral("Entry %1").arg(i), "E = m c^2", "m = mass\nc = light", "energy"});
    return out;
}

void print(const char *what, Figures f)
{
    std::printf("%-34s median %8.3f ms   worst %8.3f ms\n", what, f.median, f.worst);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Sandbox sandbox;
    sandbox.writeCatalogue(rows(14));
    auto *main = shell::openWindow<catalogue::Form1>(QStringLiteral("Form1"));

    print("title click",
          timeRuns([&](int i) { click(main, QStringLiteral("lbl%1").arg(i % 14 + 1)); }));

    // The flush alone: one record written over the data file and synced.
    const QByteArray record = recordBytes(rows(1)[0]);
    const QByteArray path = QFile::encodeName(sandbox.dataFile());
    const Figures flush = timeRuns([&](int) {
        const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
        if (::pwrite(fd, record.constData(), record.size(), 14 * 212) != record.size() ||
            ::fsync(fd) != 0)
            std::perror("flush");
        ::close(fd);
    });

    // An add's Continue into slot 15; the entry is taken back out of the window between runs so
    // that every run adds.
    std::vector<double> continueMs;
    for (int i = 0; i < kRuns; ++i) {
        click(main, "newer");
        auto *editor = shell::findWindow<catalogue::Form2>(QStringLiteral("Form2"));
        editor->findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(QStringLiteral("Added"));
        QElapsedTimer t;
        t.start();
        click(editor, "cont1");
        continueMs.push_back(double(t.nsecsElapsed()) / 1e6);
        settle();
        main->titleLabel(15)->setCaption(QString());
        main->nextFreeSlotBox()->setText(QStringLiteral("15"));
    }
    const Figures cont = summarise(continueMs);
    print("add Continue (with flush)", cont);
    print("  flush of one record", flush);
    std::printf("%-34s median %8.3f ms\n", "  Continue beyond the flush",
                cont.median - flush.median);

    // A compaction (Delete on the main window) and the confirmed deletion, on a full catalogue.
    std::vector<double> compactMs, confirmMs;
    for (int i = 0; i < kRuns; ++i) {
        sandbox.writeCatalogue(rows(15));
        main = shell::openWindow<catalogue::Form1>(QStringLiteral("Form1"));
        click(main, "lbl3");
        QElapsedTimer t;
        t.start();
        click(main, "deleteme");
        compactMs.push_back(double(t.nsecsElapsed()) / 1e6);
        settle();
        auto *question = shell::findWindow<catalogue::Form3>(QStringLiteral("Form3"));
        t.restart();
        click(question, "Label1");
        confirmMs.push_back(double(t.nsecsElapsed()) / 1e6);
        settle();
        main = shell::findWindow<catalogue::Form1>(QStringLiteral("Form1"));
    }
    print("compaction (Delete)", summarise(compactMs));
    print("confirmed deletion (with reload)", summarise(confirmMs));
    return 0;
}
