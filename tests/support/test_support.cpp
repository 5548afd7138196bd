/*
 * Builds the isolated environment and helper functions the program's tests share. Sandbox points
 * the XDG data and config homes and the working directory into a temporary folder, swaps the
 * shell's message, question, end and last-window seams for recorders, and puts everything back in
 * its destructor. Free helpers turn Row values into raw record bytes, drive widgets with synthetic
 * mouse events, walk the Tab chain, read the README keyboard table and set up a one-screen
 * offscreen platform. Windows are reached by name through the shell's open and find functions.
 */
#include "support/test_support.h"

#include "app/startup.h"

#include "catalogue/delete_confirmation.h"
#include "catalogue/editor.h"
#include "catalogue/main_window.h"
#include "catalogue/solve_window.h"
#include "shell/about_window.h"
#include "shell/controls.h"
#include "shell/focus_frames.h"
#include "shell/handlers.h"
#include "shell/help_window.h"
#include "shell/message_box.h"
#include "shell/quick_start.h"
#include "shell/window_names.h"
#include "shell/windows.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QTest>

namespace testsupport {

Sandbox::Sandbox()
{
    Q_ASSERT(m_dir.isValid());
    m_oldData = qgetenv("XDG_DATA_HOME");
    m_oldConfig = qgetenv("XDG_CONFIG_HOME");
    m_oldCwd = QDir::currentPath();
    QDir(m_dir.path()).mkpath(QStringLiteral("local"));
    QDir(m_dir.path()).mkpath(QStringLiteral("roaming"));
    QDir(m_dir.path()).mkpath(QStringLiteral("cwd"));
    // Anything that resolves its folders through these variables now lands under the temporary
    // folder.
    qputenv("XDG_DATA_HOME", QFile::encodeName(localAppData()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(roamingAppData()));
    QDir::setCurrent(m_dir.filePath(QStringLiteral("cwd")));
    // A test may close every window, so the application must keep running; lastWindowClosed counts
    // those closings instead.
    QApplication::setQuitOnLastWindowClosed(false);
    shell::setMessageSeam([this](const QString &text) { messages << text; });
    shell::setQuestionSeam([this](const QString &text) {
        questions << text;
        // Answers are used up in order, and once the list is empty every further question gets
        // false.
        return answers.isEmpty() ? false : answers.takeFirst();
    });
    shell::setEndSeam([this](int code) { ended = code; });
    shell::setLastWindowSeam([this] { ++lastWindowClosed; });
    shell::installFocusFrames();
    app::registerWindows();
}

Sandbox::~Sandbox()
{
    // The no-op end seam means any end triggered while windows close during teardown leaves
    // `ended` untouched.
    shell::setEndSeam([](int) {});
    shell::closeAllWindows();
    // Deferred deletions run here, so the closed windows are gone before the seams are cleared.
    settle();
    shell::setMessageSeam({});
    shell::setQuestionSeam({});
    shell::setEndSeam({});
    shell::setLastWindowSeam({});
    QDir::setCurrent(m_oldCwd);
    qputenv("XDG_DATA_HOME", m_oldData);
    qputenv("XDG_CONFIG_HOME", m_oldConfig);
}

QString Sandbox::localAppData() const { return m_dir.filePath(QStringLiteral("local")); }
QString Sandbox::roamingAppData() const { return m_dir.filePath(QStringLiteral("roaming")); }
QString Sandbox::dataFolder() const { return localAppData() + QStringLiteral("/Vontrel"); }
QString Sandbox::dataFile() const { return dataFolder() + QStringLiteral("/evate.txt"); }
QString Sandbox::scratchFile() const { return dataFolder() + QStringLiteral("/evate2.txt"); }

void Sandbox::writeDataBytes(const QByteArray &bytes) const
{
    QDir().mkpath(dataFolder());
    // The marker is created empty only when it is missing, so an existing marker keeps its
    // content.
    QFile marker(dataFolder() + QStringLiteral("/Mox.txt"));
    if (!marker.exists()) {
        marker.open(QIODevice::WriteOnly);
        marker.close();
    }
    QFile f(dataFile());
    // Truncate leaves the file holding exactly `bytes`.
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}

void Sandbox::writeCatalogue(const std::vector<Row> &rows) const
{
    writeDataBytes(catalogueBytes(rows));
}

QByteArray Sandbox::dataBytes() const
{
    QFile f(dataFile());
    // A missing or unreadable file gives an empty array, the same as an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QByteArray recordBytes(const Row &row)
{
    const auto r =
        storage::EquationRecord::fromTexts(row.name, row.equation, row.variables, row.description);
    // The record's raw memory is copied, so each row adds exactly sizeof(EquationRecord) bytes in
    // the in-memory layout.
    return QByteArray(reinterpret_cast<const char *>(&r), sizeof r);
}

std::vector<Row> numberedRows(int count)
{
    std::vector<Row> out;
    // For example, count 2 gives the rows ("Name 1", "E1", "v1", "d1") and ("Name 2", "E2", "v2",
    // "d2"). A count of 0 or less gives no rows.
    for (int i = 1; i <= count; ++i)
        out.push_back({QStringLiteral("Name %1").arg(i), QStringLiteral("E%1").arg(i),
                       QStringLiteral("v%1").arg(i), QStringLiteral("d%1").arg(i)});
    return out;
}

QStringList titles(const catalogue::Form1 *main)
{
    QStringList out;
    for (int n = 1; n <= catalogue::SlotCount; ++n)
        out << main->titleLabel(n)->caption();
    return out;
}

QStringList readmeKeyRows(const QString &where)
{
    QFile file(QStringLiteral(README_FILE));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList rows;
    bool inside = false;
    for (const QByteArray &raw : file.readAll().split('\n')) {
        // For example, "| Solve | F5 | run |" splits into "", " Solve ", " F5 ", " run " and "",
        // so cells 1 and 2 are the first two table cells. Lines with fewer than four pieces are
        // skipped, and an empty first cell keeps the current part.
        const QStringList cells = QString::fromUtf8(raw).split(u'|');
        if (cells.size() < 4)
            continue;
        if (const QString first = cells.at(1).trimmed(); !first.isEmpty())
            inside = first == where;
        if (inside)
            rows << cells.at(2).trimmed();
    }
    return rows;
}

catalogue::Form1 *mainWindow()
{
    return shell::openWindow<catalogue::Form1>(QString::fromLatin1(shell::WindowName::Main));
}

catalogue::SolveWindow *solveWindow()
{
    return shell::findWindow<catalogue::SolveWindow>(QString::fromLatin1(shell::WindowName::Solve));
}

catalogue::SolveWindow *openSolveFor(int slot)
{
    // The title label is clicked first so that Solve acts on that slot.
    click(mainWindow(), QStringLiteral("lbl%1").arg(slot));
    click(mainWindow(), QStringLiteral("solveme"));
    return solveWindow();
}

QByteArray catalogueBytes(const std::vector<Row> &rows)
{
    QByteArray bytes;
    for (const Row &row : rows)
        bytes += recordBytes(row);
    return bytes;
}

void mouse(QWidget *w, QEvent::Type type, QPoint pos, Qt::MouseButton button,
           Qt::MouseButtons buttons)
{
    QMouseEvent e(type, pos, w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void moveOver(QWidget *w, QPoint pos)
{
    mouse(w, QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton);
}

void click(QWidget *window, const QString &controlName)
{
    QWidget *control = window->findChild<QWidget *>(controlName);
    // On failure QVERIFY2 returns from this function, so no click is sent and the test is marked
    // failed.
    QVERIFY2(control, qPrintable(QStringLiteral("no control %1").arg(controlName)));
    QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
}

QStringList tabChain(QWidget *first)
{
    QStringList names;
    QWidget *w = first;
    do {
        // `first` counts only if it qualifies itself. Top-level windows and widgets from other
        // windows are skipped, and the walk stops back at `first` or at a null link.
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && !w->isHidden() &&
            w->window() == first->window() && w != first->window())
            names << w->objectName();
        w = w->nextInFocusChain();
    } while (w && w != first);
    return names;
}

void settle()
{
    // Deletions posted by deleteLater are dispatched before the other pending events are
    // processed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

bool useDesktopScreen(const QTemporaryDir &folder, double devicePixelRatio)
{
    const QString config = folder.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    // The density is appended as the last JSON field. The platform variable is read when the
    // application is created, so this must run before that.
    const QByteArray screen =
        R"({"screens": [{"name": "desktop", "x": 0, "y": 0, "width": 1920, "height": 1080,
            "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": )" +
        QByteArray::number(devicePixelRatio) + "}]}";
    // An open failure or a short write returns false and leaves the platform variable unchanged.
    if (!file.open(QIODevice::WriteOnly) || file.write(screen) != screen.size())
        return false;
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    return true;
}

} // namespace testsupport
