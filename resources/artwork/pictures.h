#pragma once

#include <QImage>

// The pictures the Help and quick-start windows show, and the About window's Close button.
// The first two are taken from the real windows filled with a sample catalogue, so they always
// look like the program that carries them. Each is drawn at a scale, the pixels it has to a point
// (1, 1.5 or 2), so that it is as sharp as the text beside it on a screen of that density; its
// size is given in points.
namespace artwork {

QImage mainWindowShot(qreal scale);      // the main window at its own size, a sample entry shown
QImage annotatedMainWindow(qreal scale); // 400 x 214: the main window small, its parts named
QImage editorWithSample(qreal scale);    // 250 x 183: the editor filled with the sample entry
QImage closeButton(qreal scale);         // 59 x 22: a small grey push button reading Close
QImage solveWindowShot(qreal scale = 1); // the Solve window at its own size, a sample solved
QImage solveAndLibrary(qreal scale);     // 250 x 183: the Library searched, Solve beside it
QImage solvePlotShot(qreal scale = 1);   // the Solve window and its plot side by side, computed
QImage solveWithPlot(qreal scale);       // 250 x 140: the Solve window, its plot over it
QImage solveSetShot(qreal scale = 1);    // Solve together on the projectile pair, both angles found

} // namespace artwork
