#pragma once
#include <QStringList>

namespace kca {

class ProfileFile;

inline constexpr char SettingsVersion[] = "1.1";

// Start-up check of Settings/Version. Anything but exactly "1.1" (absent included) erases the stored marked files
// list (section fMain.SL_Strings), writes Version = "1.1" and empties SL. Returns whether it reset.
// Write failures throw ProfileError.
bool checkSettingsVersion(ProfileFile &file, QStringList &SL);

} // namespace kca
