#pragma once

#include <QAccessible>

class QWidget;

// What assistive technology is told about the program's own controls: every label that acts on a
// click is a push button, a link or a menu item with a press action and its key; a window may
// name the role it plays (an alert, a dialog). Qt's accessibility reaches AT-SPI on Linux.
namespace shell {

// Installs the program's accessible interfaces once; the label-buttons call it as they are made.
void installAccessibility();

// The role a window or control plays for assistive technology, where Qt's own would be wrong.
void setAccessibleRole(QWidget *widget, QAccessible::Role role);

} // namespace shell
