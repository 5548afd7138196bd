/*
 * Reads and writes the Solve window's significant digits in an INI file under the user's config
 * folder, opening a fresh QSettings on every call. A stored value that is not a number, or that
 * lies outside the solver's digit range, reads back as the usual count. A value to keep is clamped
 * into that range before it is written.
 */
#include "catalogue/solve_settings.h"

#include "shell/chrome.h"
#include "solve/result_text.h"

#include <QSettings>
#include <QStandardPaths>

#include <algorithm>

namespace catalogue {

namespace {

const QString kDigitsKey = QStringLiteral("Solve/significantDigits");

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

} // namespace catalogue
