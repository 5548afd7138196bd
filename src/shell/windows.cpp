/*
 * Keeps one open window per name in a function-local registry that holds a name-to-factory table,
 * filled at start-up, and a name-to-open-window table. openWindow looks in the open table first
 * and builds from the factory only when nothing is found there. It registers the new window before
 * its load step and removes it again if load throws or calls failLoad. A window leaves the open
 * table when its close is accepted or when it is destroyed, whichever comes first. Emptying the
 * table calls the last-window seam or quits the application.
 */
#include "shell/windows.h"

#include "base/error.h"
#include "shell/accessibility.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHash>
#include <QPointer>

#include <memory>

namespace shell {

namespace {

struct Registry
{
    QHash<QString, WindowFactory> factories;
    // QPointer entries turn null once their window is deleted, so a stale entry never hands back a
    // dangling pointer.
    QHash<QString, QPointer<Window>> open;
    LastWindowSeam lastWindowSeam;
};

Registry &registry()
{
    static Registry r;
    return r;
}

void forget(Window *w)
{
    auto &open = registry().open;
    const QString name = w->objectName();
    const auto it = open.find(name);
    // Called from both closeEvent and the destructor; the identity test makes the second call a
    // no-op and leaves alone an entry that belongs to another window.
    if (it == open.end() || it.value() != w)
        return;
    open.erase(it);
    if (open.isEmpty()) {
        if (registry().lastWindowSeam)
            registry().lastWindowSeam();
        else
            QCoreApplication::quit();
    }
}

} // namespace

Window::Window(const QString &name, Qt::WindowFlags flags) : QWidget(nullptr, flags)
{
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose);
    // A plain widget would be a filler to assistive technology; each of these is a window, unless
    // it names another role (an alert).
    setAccessibleRole(this, QAccessible::Window);
}

Window::~Window() { forget(this); }

void Window::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    if (!event->isAccepted() || m_closed)
        return;
    m_closed = true;
    closing();
    forget(this);
}

void registerWindow(const QString &name, const WindowFactory &factory)
{
    registry().factories.insert(name, factory);
}

Window *findWindow(const QString &name)
{
    const auto it = registry().open.constFind(name);
    return it == registry().open.cend() ? nullptr : it.value().data();
}

Window *openWindow(const QString &name)
{
    if (Window *w = findWindow(name)) {
        bringForward(w);
        return w;
    }
    const auto factory = registry().factories.value(name);
    if (!factory)
        throw base::Error(base::ErrorNumber::ObjectUnloaded, name,
                          QStringLiteral("No window is named %1").arg(name));

    std::unique_ptr<Window> fresh(factory());
    // Registered before load so that findWindow, or a nested openWindow of the same name, finds
    // this window during its load instead of building a second one.
    registry().open.insert(name, fresh.get());
    // A window whose load fails was never shown: discarding it is not the last window closing,
    // so the program lives on to tell the user why.
    const auto discard = [&] {
        registry().open.remove(name);
        fresh->m_closed = true;
        fresh.reset();
    };
    try {
        fresh->load();
    } catch (...) {
        discard();
        throw;
    }
    if (fresh->m_loadFailed) {
        discard();
        throw base::Error(base::ErrorNumber::ObjectUnloaded, name,
                          QStringLiteral("Object was unloaded"));
    }
    Window *w = fresh.release();
    bringForward(w);
    return w;
}

void bringForward(QWidget *window)
{
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

int openWindowCount() { return static_cast<int>(registry().open.size()); }

void closeAllWindows()
{
    // Copied first, because each close erases its own entry from the hash being walked.
    const auto open = registry().open.values();
    for (const QPointer<Window> &w : open)
        if (w)
            w->close();
}

void setLastWindowSeam(LastWindowSeam seam) { registry().lastWindowSeam = std::move(seam); }

} // namespace shell
