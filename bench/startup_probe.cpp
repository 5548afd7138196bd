// Starts either the program as its main() does ("vontrel"), or a bare Qt Widgets window of the
// main window's size, empty ("bare") or with one line of text ("bare-text"), and reports on
// standard output the moment the first window has painted its first frame, with the resident memory
// at that moment; then it ends.
#include "app/startup.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Reports once, after the first paint of any top-level window has been handled.
class FirstFrame : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_seen && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->isWindow()) {
            m_seen = true;
            QTimer::singleShot(0, [] {
                std::printf("frame rss_kib=%ld\n", residentKiB());
                std::fflush(stdout);
                ::_exit(0); // the harness measures up to here; tearing down is not start-up
            });
        }
        return false;
    }

private:
    bool m_seen = false;
};

} // namespace

int main(int argc, char *argv[])
{
    const char *mode = argc > 1 ? argv[1] : "vontrel";
    const bool bare = std::strcmp(mode, "bare") == 0 || std::strcmp(mode, "bare-text") == 0;
    QApplication app(argc, argv);
    FirstFrame probe;
    app.installEventFilter(&probe);
    if (bare) {
        QWidget window;
        window.setFixedSize(545, 361);
        // One line of text brings in the font system, which every window with text needs.
        if (std::strcmp(mode, "bare-text") == 0)
            (new QLabel(QStringLiteral("Vontrel"), &window))->move(10, 10);
        window.show();
        return QApplication::exec();
    }
    QApplication::setApplicationName(QStringLiteral("Vontrel"));
    return app::runProgram(app);
}
