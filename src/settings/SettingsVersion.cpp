/*
 * Drops the stored list before stamping the new version, so a failure between the two file writes
 * leaves the reset to be repeated next time.
 */
#include "settings/SettingsVersion.h"

#include "settings/ProfileFile.h"

namespace kca {

bool resetOutdatedSettings(ProfileFile &file)
{
    const QString version = QString::fromLatin1(SettingsVersion);
    if (file.readString(QStringLiteral("Settings"), QStringLiteral("Version"), QString()) == version)
        return false;
    file.eraseSection(QStringLiteral("fMain.SL_Strings"));
    file.writeString(QStringLiteral("Settings"), QStringLiteral("Version"), version);
    return true;
}

} // namespace kca
