#pragma once

#include "import/answer_window.h"

#include <QString>

#include <functional>

class QWidget;

namespace imports {

// What the open-file dialog is asked for: an existing file, starting in `startFolder`.
struct OpenFileRequest
{
    QWidget *parent;
    QString title;
    QString filter; // shown as it stands; its pattern matches regardless of case
    QString startFolder;
};

// Shows the open-file dialog and returns the chosen file's full path, or the empty text when the
// user cancels. Tests put their own chooser in place of the real dialog; an empty function
// restores it.
using OpenFileSeam = std::function<QString(const OpenFileRequest &request)>;
void setOpenFileSeam(OpenFileSeam seam);

// The import window of the ZR edition. Its load step does everything before the window is seen:
// it checks that the ZR edition keeps files at all, lets the user pick one answer file in the
// open-file dialog and reads it. The window is shown only after a successful read; every failure
// shows one message and the window closes.
class Form4zr : public AnswerWindow
{
    Q_OBJECT
public:
    Form4zr();
    void load() override;

private:
    void chooseAndRead();
};

} // namespace imports
