#pragma once

#include <QImage>

// The pictures the Help and quick-start windows show, and the About window's Close button.
// The first two are taken from the real windows filled with a sample catalogue, so they always
// look like the program that carries them.
namespace artwork {

QImage mainWindowShot();      // the main window at its own size, a sample entry shown
QImage annotatedMainWindow(); // 400 x 214: the main window small, with its parts named
QImage editorWithSample();    // 250 x 183: the editor filled with the sample entry
QImage closeButton();         // 59 x 22: a small grey push button reading Close
QImage solveWindowShot();     // the Solve window at its own size, a sample entry solved

} // namespace artwork
