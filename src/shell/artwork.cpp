#include "shell/artwork.h"

#include <QImage>
#include <QResource>

#include <cstring>
#include <iterator>
#include <utility>

namespace shell::Artwork {

namespace {

const QString kIcons = QStringLiteral(":/vontrel/icons/");
const QString kPictures = QStringLiteral(":/vontrel/pictures/");

// The pixels are carried uncompressed, ready for a pixmap: reading the PNGs instead would look
// through every picture reader Qt has for one that knows the file, which costs the program more
// when it starts than building all its controls.
QIcon icon(const QString &name)
{
    QIcon icon;
    for (int size : WindowIconSizes) {
        const QResource pixels(kIcons + windowIconFile(name, size));
        const qsizetype bytesPerLine = qsizetype{size} * 4;
        if (!pixels.isValid() || pixels.compressionAlgorithm() != QResource::NoCompression ||
            pixels.size() != bytesPerLine * size)
            continue;
        // Copied into an image of its own: a resource's bytes need not lie on a word boundary.
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        if (image.bytesPerLine() != bytesPerLine)
            continue;
        std::memcpy(image.bits(), pixels.data(), static_cast<std::size_t>(pixels.size()));
        icon.addPixmap(QPixmap::fromImage(std::move(image)));
    }
    return icon;
}

} // namespace

QString iconFile(const QString &iconName, int size)
{
    return QStringLiteral("%1-%2.png").arg(iconName).arg(size);
}

QString windowIconFile(const QString &iconName, int size)
{
    return QStringLiteral("%1-%2.argb").arg(iconName).arg(size);
}

QIcon mainWindowIcon()
{
    // Built once and kept for the life of the process (never destroyed after the application).
    static const QIcon *main = new QIcon(icon(QString::fromLatin1(MainIconName)));
    return *main;
}
QIcon aboutWindowIcon()
{
    static const QIcon *about = new QIcon(icon(QString::fromLatin1(AboutIconName)));
    return *about;
}

QString pictureFile(const char *fileName, double scale)
{
    QString name = QString::fromLatin1(fileName);
    if (scale == 1)
        return name;
    const qsizetype dot = name.lastIndexOf(u'.');
    return name.left(dot) + QStringLiteral("@%1x").arg(scale) + name.mid(dot);
}

double pictureScale(double devicePixelRatio)
{
    for (double scale : PictureScales)
        if (scale >= devicePixelRatio - 0.01)
            return scale;
    return std::end(PictureScales)[-1];
}

QPixmap picture(const char *fileName, double devicePixelRatio)
{
    const double scale = pictureScale(devicePixelRatio);
    QPixmap pixmap(kPictures + pictureFile(fileName, scale));
    pixmap.setDevicePixelRatio(scale);
    return pixmap;
}

} // namespace shell::Artwork
