// Draws the program's icons and pictures into a folder, when the program is built.
//   vontrel_artwork <folder>
// writes icons/<name>.svg, icons/<name>-<size>.png and, for the window's sizes,
// icons/<name>-<size>.argb for both icons, pictures/*.png, and screenshots/main-window.png,
// screenshots/solve-window.png, screenshots/solve-plot.png and screenshots/solve-together.png for
// the documentation.
#include "icons.h"
#include "pictures.h"

#include "shell/artwork.h"
#include "shell/chrome.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

// Reports the failing path and returns false instead of stopping, so main still writes every other
// file.
bool save(const QImage &image, const QString &path)
{
    if (image.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "vontrel_artwork: cannot write %s\n", qPrintable(path));
    return false;
}

// The window's icon as the program carries it: the PNG read back, so its pixels are exactly the
// ones the PNG gives, in the form a pixmap keeps them.
bool savePixels(const QString &pngPath, const QString &path)
{
    // Reads the PNG that main wrote in its earlier loop; if that file is absent the image is null
    // and this fails.
    const QImage image =
        QImage(pngPath, "PNG").convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QFile file(path);
    // Format_ARGB32_Premultiplied uses four bytes a pixel, so a 16-pixel icon writes 16 × 16 × 4 =
    // 1024 bytes.
    const qint64 bytes = image.sizeInBytes();
    if (image.isNull() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char *>(image.constBits()), bytes) != bytes) {
        std::fprintf(stderr, "vontrel_artwork: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

bool saveText(const QString &text, const QString &path)
{
    QFile file(path);
    // UTF-8, as the SVG's XML header declares.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0) {
        std::fprintf(stderr, "vontrel_artwork: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    // Without a display the offscreen platform still allows painting; a platform the caller
    // already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: vontrel_artwork <folder>\n");
        return 2;
    }
    // Called before any picture or screenshot is drawn.
    shell::substituteDesignFonts();

    const QDir out(QString::fromLocal8Bit(argv[1]));
    // A folder that cannot be made ends the run with status 1 before any file is written.
    for (const char *sub : {"icons", "pictures", "screenshots"})
        if (!out.mkpath(QString::fromLatin1(sub)))
            return 1;

    // &= does not short-circuit, so every save is tried even after a failure, and ok records
    // whether any of them failed.
    bool ok = true;
    const struct
    {
        const char *name;
        const char *title;
        artwork::IconDesign design;
    } icons[] = {
        {shell::Artwork::MainIconName, "Vontrel", artwork::mainIcon()},
        {shell::Artwork::AboutIconName, "About Vontrel", artwork::aboutIcon()},
    };
    for (const auto &icon : icons) {
        const QString name = QString::fromLatin1(icon.name);
        ok &= saveText(artwork::toSvg(icon.design, QString::fromLatin1(icon.title)),
                       out.filePath(QStringLiteral("icons/%1.svg").arg(name)));
        for (int size : shell::Artwork::IconSizes)
            ok &=
                save(artwork::toImage(icon.design, size),
                     out.filePath(QStringLiteral("icons/") + shell::Artwork::iconFile(name, size)));
        // Must follow the PNG loop, because savePixels reads the PNG named by iconFile for the
        // same name and size.
        for (int size : shell::Artwork::WindowIconSizes)
            ok &= savePixels(
                out.filePath(QStringLiteral("icons/") + shell::Artwork::iconFile(name, size)),
                out.filePath(QStringLiteral("icons/") +
                             shell::Artwork::windowIconFile(name, size)));
    }

    const QString pictures = QStringLiteral("pictures/");
    const struct
    {
        const char *file;
        QImage (*draw)(qreal scale);
    } drawings[] = {
        {shell::Artwork::AnnotatedMainWindowFile, artwork::annotatedMainWindow},
        {shell::Artwork::EditorFile, artwork::editorWithSample},
        {shell::Artwork::CloseButtonFile, artwork::closeButton},
        {shell::Artwork::SolveAndLibraryFile, artwork::solveAndLibrary},
        {shell::Artwork::SolvePlotFile, artwork::solveWithPlot},
    };
    // Each drawing is saved once for each scale, under the name pictureFile gives for that scale.
    for (const auto &drawing : drawings)
        for (double scale : shell::Artwork::PictureScales)
            ok &= save(drawing.draw(scale),
                       out.filePath(pictures + shell::Artwork::pictureFile(drawing.file, scale)));
    // Screenshots are drawn only at scale 1.
    ok &= save(artwork::mainWindowShot(1),
               out.filePath(QStringLiteral("screenshots/main-window.png")));
    ok &= save(artwork::solveWindowShot(1),
               out.filePath(QStringLiteral("screenshots/solve-window.png")));
    ok &=
        save(artwork::solvePlotShot(1), out.filePath(QStringLiteral("screenshots/solve-plot.png")));
    ok &= save(artwork::solveSetShot(1),
               out.filePath(QStringLiteral("screenshots/solve-together.png")));
    // Status 1 when any file failed; 2 is kept for a wrong argument count.
    return ok ? 0 : 1;
}
