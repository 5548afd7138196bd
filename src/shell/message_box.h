#pragma once

#include <QString>

#include <functional>

namespace shell {

// Every message of the program: one OK button, no icon, the title "Plenwick". Modal.
void showMessage(const QString &text);

// Tests put their own recorder in place of the real box; an empty function restores it.
using MessageSeam = std::function<void(const QString &text)>;
void setMessageSeam(MessageSeam seam);

// A question in the same box with two buttons, `yes` and `no`; true when the user chose `yes`.
// Closing the box any other way answers `no`.
bool askQuestion(const QString &text, const QString &yes, const QString &no);

// Tests answer questions themselves; an empty function restores the real box.
using QuestionSeam = std::function<bool(const QString &text)>;
void setQuestionSeam(QuestionSeam seam);

inline constexpr auto MessageTitle = "Plenwick";

} // namespace shell
