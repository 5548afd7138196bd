#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// The program's icons and pictures. They are drawn when the program is built (the window pictures
// from the real windows) and carried as resources; a program built without them shows none.
namespace shell::Artwork {

// The sizes each icon is drawn at, beside its scalable form.
inline constexpr int IconSizes[] = {16, 22, 24, 32, 36, 48, 64, 128, 256};
// The sizes a window's icon carries: the small ones, for a title bar and a task bar at one, one
// and a half and twice the density (16, 24 and 32 points). The window system converts every size
// it is given when the window first shows; the large ones serve the menu entry, which takes them
// from the installed icon theme.
inline constexpr int WindowIconSizes[] = {16, 22, 24, 32, 36, 48, 64};

// File names inside the resources, also used by the drawing tool and the installation.
inline constexpr auto MainIconName = "vontrel";
inline constexpr auto AboutIconName = "vontrel-about";
inline constexpr auto AnnotatedMainWindowFile = "main-window-annotated.png"; // 400 x 214
inline constexpr auto EditorFile = "editor-sample.png";                      // 250 x 183
inline constexpr auto CloseButtonFile = "close-button.png";                  // 59 x 22
inline constexpr auto SolveAndLibraryFile = "solve-library.png";             // 250 x 183
inline constexpr auto SolvePlotFile = "solve-plot.png";                      // 250 x 140

// The scales each picture is drawn at: pixels to a point, for ordinary screens, screens at one and
// a half times and at twice the density.
inline constexpr double PictureScales[] = {1.0, 1.5, 2.0};

QString iconFile(const QString &iconName, int size); // "vontrel-32.png"
// A picture's file at a scale: "editor-sample.png", "editor-sample@1.5x.png",
// "editor-sample@2x.png".
QString pictureFile(const char *fileName, double scale);
// The same picture as the window's icon carries it: its pixels as they are in memory (32-bit
// premultiplied ARGB words in the byte order of the machine that builds the program, row by row),
// read back from the PNG when the program is built, so that showing a window decodes no file.
QString windowIconFile(const QString &iconName, int size); // "vontrel-32.argb"

// The main window's icon, which Help shares, and the About window's own.
QIcon mainWindowIcon();
QIcon aboutWindowIcon();

// The annotated main window, the editor with a sample entry and the Close button, drawn for a
// screen of the given density: the smallest drawn scale that is not coarser than the screen (the
// largest on a denser one). The pixmap carries its scale, so it covers the same points on every
// screen.
QPixmap picture(const char *fileName, double devicePixelRatio);
// The scale picture() takes for a screen of the given density.
double pictureScale(double devicePixelRatio);

} // namespace shell::Artwork
