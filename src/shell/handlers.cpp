/*
 * Runs event-handler bodies under three failure policies and sends a fatal failure to endProgram.
 * endProgram either passes the exit code to a replaceable function or calls closeAllWindows and
 * exits the event loop. The replacement is held in one function-local static, which setEndSeam and
 * endProgram share.
 */
#include "shell/handlers.h"

#include "base/error.h"
#include "shell/message_box.h"
#include "shell/windows.h"

#include <QCoreApplication>

#include <exception>

namespace shell {

namespace {
EndSeam &endSeam()
{
    static EndSeam s;
    return s;
}
} // namespace

void setEndSeam(EndSeam s) { endSeam() = std::move(s); }

void endProgram(int exitCode)
{
    // An empty function means nothing is in place, so the real shutdown runs below.
    if (endSeam()) {
        endSeam()(exitCode);
        return;
    }
    closeAllWindows();
    QCoreApplication::exit(exitCode);
}

void silently(const std::function<void()> &body)
{
    try {
        body();
    } catch (const std::exception &) {
    }
}

void orShowMessage(const QString &message, const std::function<void()> &body)
{
    try {
        body();
    } catch (const std::exception &) {
        showMessage(message);
    }
}

void orReportAndEnd(const std::function<void()> &body)
{
    try {
        // A base::Error is caught before std::exception so that its number is shown.
        body();
    } catch (const base::Error &e) {
        showMessage(QStringLiteral("Error %1: %2").arg(e.number()).arg(e.description()));
        endProgram(1);
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error: %1").arg(QString::fromLocal8Bit(e.what())));
        endProgram(1);
    }
}

} // namespace shell
