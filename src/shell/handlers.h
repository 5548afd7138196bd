#pragma once

#include <QString>

#include <functional>

// Exceptions never cross the event loop: every event handler body runs inside one of these three
// policies, and the wrapper it calls says which.
namespace shell {

// Any failure ends the handler at once, without a message; what was done stays done.
void silently(const std::function<void()> &body);

// Any failure ends the handler and shows `message`.
void orShowMessage(const QString &message, const std::function<void()> &body);

// A failure is shown with its number and description, and the program then ends.
void orReportAndEnd(const std::function<void()> &body);

// Ends the program after a reported failure. Tests replace it to watch for the end.
using EndSeam = std::function<void(int exitCode)>;
void setEndSeam(EndSeam seam);
void endProgram(int exitCode);

} // namespace shell
