#pragma once

#include <QString>

#include <functional>

namespace shell {

// Every message of the program: one OK button, no icon, the title "Plenwick". Modal.
void showMessage(const QString &text);

// Tests put their own recorder in place of the real box; an empty function restores it.
using MessageSeam = std::function<void(const QString &text)>;
void setMessageSeam(MessageSeam seam);

inline constexpr auto MessageTitle = "Plenwick";

} // namespace shell
