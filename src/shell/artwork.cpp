#include "shell/artwork.h"

#include <QFile>

namespace shell::Artwork {

namespace {

const QString kIcons = QStringLiteral(":/vontrel/icons/");
const QString kPictures = QStringLiteral(":/vontrel/pictures/");

QIcon icon(const QString &name)
{
    QIcon icon;
    for (int size : IconSizes) {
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
    return icon(QString::fromLatin1(MainIconName));
}
QIcon aboutWindowIcon()
{
    return icon(QString::fromLatin1(AboutIconName));
}

QPixmap picture(const char *fileName)
{
    return QPixmap(kPictures + QString::fromLatin1(fileName));
}

} // namespace shell::Artwork
