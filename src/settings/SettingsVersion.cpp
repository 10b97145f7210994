#include "settings/SettingsVersion.h"

#include "settings/ProfileFile.h"

namespace kca {

bool checkSettingsVersion(ProfileFile &file, QStringList &SL)
{
    const QString version = QString::fromLatin1(SettingsVersion);
    if (file.readString(QStringLiteral("Settings"), QStringLiteral("Version"), QString()) == version)
        return false;
    file.eraseSection(QStringLiteral("fMain.SL_Strings"));
    file.writeString(QStringLiteral("Settings"), QStringLiteral("Version"), version);
    SL.clear();
    return true;
}

} // namespace kca
