#pragma once

#include <QString>
#include <QWidget>

#include <functional>

// The program's windows: each exists at most once, by name. Showing a window that is open only
// brings it to the front; showing a closed one builds it fresh from its design and runs its load
// step first. The program ends when its last window of any kind closes.
namespace shell {

class Window : public QWidget
{
    Q_OBJECT
public:
    Window(const QString &name, Qt::WindowFlags flags);
    ~Window() override;

    // Runs once, after the design is built and before the window is first shown. It may throw
    // (the caller's handler policy decides what the user sees) or give up with failLoad().
    virtual void load() {}

protected:
    // The load step closes its own window: the show fails for the caller.
    void failLoad() { m_loadFailed = true; }

    // Called when the window is about to close for any reason, before it is discarded.
    virtual void closing() {}

    void closeEvent(QCloseEvent *event) override;

private:
    friend Window *openWindow(const QString &name);
    bool m_loadFailed = false;
    bool m_closed = false;
};

using WindowFactory = std::function<Window *()>;

// Who builds the window of a name. Every window the program opens is registered once at start-up.
void registerWindow(const QString &name, const WindowFactory &factory);

// Shows the window of `name` (see above) and returns it. A load step that fails raises error 364
// ("Object was unloaded") after the window is gone; a load step that throws passes its error on.
Window *openWindow(const QString &name);

template <typename W> W *openWindow(const QString &name)
{
    return qobject_cast<W *>(openWindow(name));
}

// Shows a window above the program's others, restored if it was minimised, with the keyboard.
void bringForward(QWidget *window);

// The open window of `name`, or nullptr.
Window *findWindow(const QString &name);

template <typename W> W *findWindow(const QString &name)
{
    return qobject_cast<W *>(findWindow(name));
}

int openWindowCount();
void closeAllWindows();

// What happens when the last window closes: the program ends. Tests watch it instead.
using LastWindowSeam = std::function<void()>;
void setLastWindowSeam(LastWindowSeam seam);

} // namespace shell
