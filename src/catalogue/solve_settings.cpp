#include "catalogue/solve_settings.h"

#include "shell/chrome.h"
#include "solve/result_text.h"

#include <QSettings>
#include <QStandardPaths>
#include <QWidget>

#include <algorithm>

namespace catalogue {

namespace {

const QString kDigitsKey = QStringLiteral("Solve/significantDigits");

std::optional<QPoint> &place()
{
    static std::optional<QPoint> kept;
    return kept;
}

} // namespace

QString settingsFilePath()
{
    // Asked afresh each time: the folder follows $XDG_CONFIG_HOME.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Vontrel/Vontrel.conf");
}

int significantDigits()
{
    const QSettings settings(settingsFilePath(), QSettings::IniFormat);
    bool ok = false;
    const int digits = settings.value(kDigitsKey).toInt(&ok);
    if (!ok || digits < solve::FewestDigits || digits > solve::MostDigits)
        return solve::UsualDigits;
    return digits;
}

void keepSignificantDigits(int digits)
{
    QSettings settings(settingsFilePath(), QSettings::IniFormat);
    settings.setValue(kDigitsKey, std::clamp(digits, solve::FewestDigits, solve::MostDigits));
    settings.sync();
}

QRect keepClear(const QWidget *opener)
{
    QRect clear;
    if (!opener)
        return clear;
    for (const char *name : {"Picture1", "libSearch", "libList"})
        if (const auto *part = opener->findChild<QWidget *>(QString::fromLatin1(name));
            part && part->isVisible())
            clear |= QRect(part->mapToGlobal(QPoint(0, 0)), part->size());
    return clear;
}

QPoint placeBesideOpener(const QSize &size, const QRect &opener, const QRect &clear,
                         const QRect &area)
{
    const int gap = shell::px(120);
    const auto clampX = [&](int x) {
        return std::clamp(x, area.left(), std::max(area.left(), area.right() + 1 - size.width()));
    };
    const auto clampY = [&](int y) {
        return std::clamp(y, area.top(), std::max(area.top(), area.bottom() + 1 - size.height()));
    };
    const int y = clampY(opener.top());
    if (opener.right() + 1 + gap + size.width() <= area.right() + 1)
        return {opener.right() + 1 + gap, y};
    if (opener.left() - gap - size.width() >= area.left())
        return {opener.left() - gap - size.width(), y};
    if (opener.bottom() + 1 + gap + size.height() <= area.bottom() + 1)
        return {clampX(opener.left()), opener.bottom() + 1 + gap};
    // No side has room: over the opener, clear of the part that chooses what is solved.
    const QPoint right(clampX(clear.right() + 1 + gap), y);
    if (clear.isEmpty() || !QRect(right, size).intersects(clear))
        return right;
    const QPoint left(clampX(clear.left() - gap - size.width()), y);
    if (!QRect(left, size).intersects(clear))
        return left;
    const QPoint below(clampX(opener.left()), clampY(clear.bottom() + 1 + gap));
    return QRect(below, size).intersects(clear) ? right : below;
}

std::optional<QPoint> lastSolvePlace() { return place(); }

void keepSolvePlace(const QPoint &where) { place() = where; }

} // namespace catalogue
