#include "shell/artwork.h"

#include <QFile>

namespace shell::Artwork {

namespace {

const QString kIcons = QStringLiteral(":/vontrel/icons/");
const QString kPictures = QStringLiteral(":/vontrel/pictures/");

// A window's icon carries the small sizes only: the window system converts every size it is
// given when the window first shows, and the large ones serve the menu entry, which takes them
// from the installed icon theme.
constexpr int kWindowIconLargest = 64;

QIcon icon(const QString &name)
{
    QIcon icon;
    for (int size : IconSizes) {
        if (size > kWindowIconLargest)
            continue;
        const QString path = kIcons + iconFile(name, size);
        if (QFile::exists(path))
            icon.addFile(path, QSize(size, size));
    }
    return icon;
}

} // namespace

QString iconFile(const QString &iconName, int size)
{
    return QStringLiteral("%1-%2.png").arg(iconName).arg(size);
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

QPixmap picture(const char *fileName) { return QPixmap(kPictures + QString::fromLatin1(fileName)); }

} // namespace shell::Artwork
